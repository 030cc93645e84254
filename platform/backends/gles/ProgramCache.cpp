#include "platform/backends/gles/ProgramCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/services/FileSystem.h"

namespace platform::gles {

namespace {

ProgramCache* gInUse = nullptr;

// A file: this header, then the driver's bytes. The host's own byte order: the files never leave
// the machine that wrote them.
constexpr char kMagic[8] = {'D', 'R', 'P', 'R', 'O', 'G', '1', '\n'};
// Far above any driver's binary of the game's programs (tens of kilobytes); a longer file at a
// program's name is passed over unread.
constexpr std::size_t kMaxKeptProgramBytes = 16u << 20;
struct Header {
  char magic[8];
  std::uint64_t key;       // of the sources and the driver
  std::uint32_t format;    // the driver's name for the binary's kind
  std::uint32_t length;    // of the bytes after the header
  std::uint64_t checksum;  // of those bytes
};

// FNV-1a, 64 bits: quick, and more than enough to tell one set of sources from another and a
// damaged file from a sound one.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string GlString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

ProgramCache::ProgramCache(FileSystem& files, std::string folder, std::function<void(const std::string&)> log,
                           const std::string& machine)
    : files_(files), folder_(std::move(folder)), log_(std::move(log)) {
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  usable_ = formats > 0 && !folder_.empty();
  driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n' + machine;
}

std::uint64_t ProgramCache::Key(std::string_view vertexSource, std::string_view fragmentSource) const {
  // Lengths between the parts, so that no two different triples run together into one text.
  std::uint64_t hash = Fnv1a(driver_);
  for (std::string_view part : {vertexSource, fragmentSource}) {
    hash = Fnv1a(std::to_string(part.size()) + ':', hash);
    hash = Fnv1a(part, hash);
  }
  return hash;
}

std::string ProgramCache::FileFor(std::string_view vertexSource, std::string_view fragmentSource) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin",
                static_cast<unsigned long long>(Key(vertexSource, fragmentSource)));
  return folder_ + "/" + name;
}

void ProgramCache::PassOver(const std::string& file, const std::string& why) const {
  if (log_) log_("kept program " + file + " passed over (" + why + "); built from its sources");
}

GlProgramName ProgramCache::Load(std::string_view vertexSource, std::string_view fragmentSource) {
  if (!usable_) return {};
  const std::string file = FileFor(vertexSource, fragmentSource);
  const FileRead read = files_.ReadFile(file, kMaxKeptProgramBytes);
  if (read.result == FileRead::Result::Missing) return {};  // none kept yet
  if (!read.ok()) {
    PassOver(file, read.error);
    return {};
  }
  const std::string& bytes = read.bytes;
  Header header{};
  if (bytes.size() < sizeof header) {
    PassOver(file, "cut short");
    return {};
  }
  std::memcpy(&header, bytes.data(), sizeof header);
  const std::string_view body = std::string_view(bytes).substr(sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
    PassOver(file, "not a kept program");
    return {};
  }
  if (header.key != Key(vertexSource, fragmentSource)) {
    PassOver(file, "made for other sources or another driver");
    return {};
  }
  if (header.length != body.size() || header.checksum != Checksum(body)) {
    PassOver(file, "damaged");
    return {};
  }
  GLint formatCount = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formatCount);
  std::vector<GLint> formats(static_cast<std::size_t>(std::max(formatCount, 0)));
  if (!formats.empty()) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  if (std::find(formats.begin(), formats.end(), static_cast<GLint>(header.format)) == formats.end()) {
    PassOver(file, "a kind of binary this driver does not take");
    return {};
  }
  GlProgramName program(glCreateProgram());
  glProgramBinary(program.get(), header.format, body.data(), static_cast<GLsizei>(body.size()));
  GLint linked = GL_FALSE;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    PassOver(file, "refused by the driver");
    return {};
  }
  return program;
}

void ProgramCache::Keep(std::string_view vertexSource, std::string_view fragmentSource, GLuint program) {
  if (!usable_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return;
  std::string bytes(sizeof(Header) + static_cast<std::size_t>(length), '\0');
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(program, length, &written, &format, bytes.data() + sizeof(Header));
  if (written <= 0) return;
  bytes.resize(sizeof(Header) + static_cast<std::size_t>(written));
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.key = Key(vertexSource, fragmentSource);
  header.format = format;
  header.length = static_cast<std::uint32_t>(written);
  header.checksum = Checksum(std::string_view(bytes).substr(sizeof header));
  std::memcpy(bytes.data(), &header, sizeof header);
  if (!folderMade_) folderMade_ = files_.MakeDirectories(folder_).ok();
  const std::string file = FileFor(vertexSource, fragmentSource);
  // A program not kept is only built again next time.
  if (const FileResult kept = files_.WriteFileAtomic(file, bytes); !kept.ok() && log_)
    log_("could not keep program " + file + " (" + kept.error + ")");
}

std::uint64_t ProgramCache::Checksum(std::string_view bytes) { return Fnv1a(bytes); }

ProgramCache::Scope::Scope(ProgramCache* cache) : outer_(gInUse) { gInUse = cache; }
ProgramCache::Scope::~Scope() { gInUse = outer_; }
ProgramCache* ProgramCache::InUse() { return gInUse; }

}  // namespace platform::gles
