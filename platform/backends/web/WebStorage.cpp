#include "platform/backends/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/backends/web/WebSaveOwner.h"

namespace {

// Each call catches what the storage throws: local storage can be missing or forbidden (some
// private modes, blocked site data), and then every file is simply absent and no write succeeds.

// -1 absent, -2 storage unavailable, -3 longer than maxBytes (in UTF-8); otherwise its UTF-8
// length, and *out holds a malloc'd copy (which the caller frees).
EM_JS(int, dimroll_storage_read, (const char* key, double maxBytes, char** out), {
  var text;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return -2;
  }
  if (text === null) return -1;
  var size = lengthBytesUTF8(text);
  if (size > maxBytes) return -3;
  var buffer = _malloc(size + 1);
  if (!buffer) return -3;
  stringToUTF8(text, buffer, size + 1);
  HEAPU32[out >> 2] = buffer;
  return size;
});

// 1 written, 0 not UTF-8, 2 no room even after removing the damaged copies beside it, 3 storage
// unavailable.
EM_JS(int, dimroll_storage_write, (const char* key, const char* data, int size), {
  var text;
  try {
    text = new TextDecoder("utf-8", {fatal : true}).decode(HEAPU8.subarray(data, data + size));
  } catch (e) {
    return 0;  // not UTF-8: refused, see the header
  }
  var name = UTF8ToString(key);
  var storage;
  try {
    storage = window.localStorage;
    storage.setItem(name, text);
    return 1;
  } catch (e) {
    if (!storage) return 3;
  }
  // Progress comes before evidence: the damaged copies kept beside the save make room for it.
  try {
    var aside = [];
    for (var i = 0; i < storage.length; ++i) {
      var k = storage.key(i);
      if (k !== null && k.indexOf(name + ".corrupt-") === 0) aside.push(k);
    }
    if (aside.length === 0) return 2;
    for (var j = 0; j < aside.length; ++j) storage.removeItem(aside[j]);
    console.warn("dimroll: removed " + aside.length + " damaged copies of " + name + " to make room for the save");
    storage.setItem(name, text);
    return 1;
  } catch (e) {
    return 2;
  }
});

// 1 moved whole, 2 moved cut short, 3 freed with no copy kept, 0 not there or storage unavailable.
EM_JS(int, dimroll_storage_rename, (const char* from, const char* to), {
  try {
    var storage = window.localStorage;
    var source = UTF8ToString(from);
    var target = UTF8ToString(to);
    var text = storage.getItem(source);
    if (text === null) return 0;
    // Removed first, so that the copy needs no more room than the item itself took.
    storage.removeItem(source);
    try {
      storage.setItem(target, text);
      return 1;
    } catch (e) {
    }
    var kept = 65536;
    try {
      storage.setItem(target, text.substring(0, kept) + String.fromCharCode(10) + "[cut: the whole item was " +
                                  text.length + " characters, more than the storage had room for]");
      return 2;
    } catch (e) {
    }
    console.warn("dimroll: no room to keep a copy of " + source + " (" + text.length + " characters)");
    return 3;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, dimroll_storage_exists, (const char* key), {
  try {
    return window.localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

}  // namespace

namespace platform::web {

FileRead WebStorage::ReadFile(const std::string& path, std::size_t maxBytes) {
  char* buffer = nullptr;
  FileRead read;
  const int size = dimroll_storage_read(path.c_str(), static_cast<double>(maxBytes), &buffer);
  if (size == -1) return read;
  if (size == -2) {
    read.result = FileRead::Result::Failed;
    read.error = "the browser does not let this page keep data";
    return read;
  }
  if (size == -3) {
    read.result = FileRead::Result::TooLarge;
    read.error = "more than the " + std::to_string(maxBytes) + " bytes it may hold";
    return read;
  }
  read.result = FileRead::Result::Read;
  read.bytes.assign(buffer, static_cast<std::size_t>(size));
  std::free(buffer);
  return read;
}

FileResult WebStorage::WriteFileAtomic(const std::string& path, const std::string& data) {
  switch (dimroll_storage_write(path.c_str(), data.data(), static_cast<int>(data.size()))) {
    case 1: return FileResult::Done();
    case 0: return FileResult::Failed("the text is not UTF-8");
    case 2: return FileResult::Failed("the browser's storage for this site is full");
    default: return FileResult::Failed("the browser does not let this page keep data");
  }
}

FileResult WebStorage::Rename(const std::string& from, const std::string& to) {
  return dimroll_storage_rename(from.c_str(), to.c_str()) != 0 ? FileResult::Done()
                                                               : FileResult::Failed("it could not be moved");
}

bool WebStorage::Exists(const std::string& path) { return dimroll_storage_exists(path.c_str()) == 1; }

FileResult WebStorage::MakeDirectories(const std::string& path) {
  return path.empty() ? FileResult::Failed("no folder was named") : FileResult::Done();
}

std::unique_ptr<FolderClaim> WebStorage::ClaimFolder(const std::string& folder) { return ClaimSaves(folder); }

}  // namespace platform::web
