// The settings loader on entry lines behind a valid header and seal: the input is taken as the
// lines between the header and the end line, and the end line is made to match them, so that
// fuzzing gets past the checksum to the rules about the entries themselves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/SettingsProperty.h"

namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string lines(reinterpret_cast<const char*>(data), size);
  if (!lines.empty() && lines.back() != '\n') lines += '\n';
  std::size_t count = 0;
  for (const char c : lines) count += c == '\n';
  const std::string body = "dimroll-settings 1\n" + lines;
  char seal[64];
  std::snprintf(seal, sizeof seal, "end entries=%zu crc32=%08x\n", count, static_cast<unsigned>(Crc32(body)));
  fuzz::CheckSettingsFile(body + seal);
  return 0;
}
