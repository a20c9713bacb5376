// One engine frame. Minimal form until the player subsystem fills in its passes: the frame
// clears the render target and presents it through the graphics device.
#pragma once

void PlayerLoop();
/// Frames run so far.
unsigned GetPlayerLoopFrameCount();
