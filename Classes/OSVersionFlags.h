// Process-wide flags of the running system's version, set once at process entry and read by
// the shell's version-dependent choices (GL API order, launch images, orientation handling).
#pragma once

#include <string>

extern bool gIOS42OrLater;
extern bool gIOS50OrLater;
extern bool gIOS60OrLater;
extern bool gIOS70OrLater;
extern bool gIOS80OrLater;

/// Sets the five flags from a system version, comparing numerically ("10.0" is above "8.0").
void SetOSVersionFlags(const std::string& systemVersion);

/// Negative, 0 or positive as `a` sorts before, with or after `b` when runs of digits compare
/// as numbers and everything else character by character.
int CompareVersionsNumerically(const std::string& a, const std::string& b);
