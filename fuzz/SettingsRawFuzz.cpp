// The settings loader on raw bytes: whatever a damaged disk or a hand edit leaves in the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/SettingsProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CheckSettingsFile(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
