#include "platform/backends/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Each call catches what the storage throws: local storage can be missing or forbidden (some
// private modes, blocked site data), and then every file is simply absent and no write succeeds.

// -1 when the item is absent or storage is unavailable; otherwise its UTF-8 length, and *out
// holds a malloc'd copy (which the caller frees).
EM_JS(int, dimroll_storage_read, (const char* key, char** out), {
  var text;
  try {
    text = window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return -1;
  }
  if (text === null) return -1;
  var size = lengthBytesUTF8(text);
  var buffer = _malloc(size + 1);
  if (!buffer) return -1;
  stringToUTF8(text, buffer, size + 1);
  HEAPU32[out >> 2] = buffer;
  return size;
});

EM_JS(int, dimroll_storage_write, (const char* key, const char* data, int size), {
  var text;
  try {
    text = new TextDecoder("utf-8", {fatal : true}).decode(HEAPU8.subarray(data, data + size));
  } catch (e) {
    return 0;  // not UTF-8: refused, see the header
  }
  try {
    window.localStorage.setItem(UTF8ToString(key), text);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, dimroll_storage_rename, (const char* from, const char* to), {
  try {
    var storage = window.localStorage;
    var text = storage.getItem(UTF8ToString(from));
    if (text === null) return 0;
    storage.setItem(UTF8ToString(to), text);
    storage.removeItem(UTF8ToString(from));
    return 1;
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

std::optional<std::string> WebStorage::ReadFile(const std::string& path) {
  char* buffer = nullptr;
  const int size = dimroll_storage_read(path.c_str(), &buffer);
  if (size < 0) return std::nullopt;
  std::string contents(buffer, static_cast<std::size_t>(size));
  std::free(buffer);
  return contents;
}

bool WebStorage::WriteFileAtomic(const std::string& path, const std::string& data) {
  return dimroll_storage_write(path.c_str(), data.data(), static_cast<int>(data.size())) == 1;
}

bool WebStorage::Rename(const std::string& from, const std::string& to) {
  return dimroll_storage_rename(from.c_str(), to.c_str()) == 1;
}

bool WebStorage::Exists(const std::string& path) { return dimroll_storage_exists(path.c_str()) == 1; }

bool WebStorage::MakeDirectories(const std::string& path) { return !path.empty(); }

}  // namespace platform::web
