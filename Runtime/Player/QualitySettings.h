// The quality settings' anti-aliasing value as the shell's surface set-up reads it.
#pragma once

/// The current quality level's anti-aliasing, clamped to 0..4; with no quality settings
/// loaded, `defaultValue` clamped likewise.
int GetCurrentAntiAliasing(int defaultValue);
