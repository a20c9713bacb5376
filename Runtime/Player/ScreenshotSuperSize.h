// What a super-sized screenshot renders again: the player's screen cameras and GUI, with the
// capture's texture sampling. Main thread only.
#pragma once

/// Hands the super-size rendering to the screenshot capture.
void InstallScreenshotSuperSize();
