// What the player calls of the application shell. The shell defines these entry points; the
// player library is linked together with it.
#pragma once

/// The target frame rate changed to `fps` (the raw value).
void NotifyShellFrameRateChange(int fps);
