// The end of the shell's input frame: the touch slots, the touch-to-mouse emulation over them
// and the game controllers, in that order. Main thread only.
#pragma once

/// Settles the slots for the next engine frame, then runs the touch-to-mouse emulation and
/// polls the game controllers.
void EndTouchFrame();
