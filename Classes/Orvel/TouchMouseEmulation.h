// An emulated mouse derived from the touches once per frame, after the touch slots settled:
// button key states and the mouse position and delta in the input manager, and mouse events
// for the GUI's event queue. Main thread only.
#pragma once

struct ShellMouseEvent;

void UpdateTouchMouseEmulation();
/// Tests: the state kept between frames back to no touches, position (0, 0), buttons up.
void ResetTouchMouseEmulation();
