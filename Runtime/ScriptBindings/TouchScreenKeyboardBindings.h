// The internal calls of the on-screen keyboard (TouchScreenKeyboard, and the Destroy of its old
// name iPhoneKeyboard): the shell's keyboard.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterTouchScreenKeyboardBindings();
