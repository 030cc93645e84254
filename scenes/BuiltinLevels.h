#pragma once
// The level files shipped inside the binary, index = level index; null where none was shipped.
inline constexpr int kBuiltinLevelCount = 30;
extern const char* const kBuiltinLevelTexts[kBuiltinLevelCount];
