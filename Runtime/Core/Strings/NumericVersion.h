// Packs an engine version text (major.minor.patch, release letter, build number) into one
// 32-bit value of four-bit decimal digits, so versions compare as integers.
#pragma once

#include <cstdint>

/// "3.2.1f7" gives 0x03218007; "3.2" gives 0x03208000 (release type "r", build 0); "" gives 0.
uint32_t ParseNumericVersion(const char* text);
