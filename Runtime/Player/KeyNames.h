// The table between key codes (0-569: keys, mouse buttons 323 + n, joystick buttons
// 330 + 20 x joystick + button) and their 478 case-sensitive names. Built once at start-up by
// the input manager's initialisation hook, freed by its clean-up hook.
#pragma once

#include <string>

enum { kKeyCodeCount = 570, kMouseButtonKeyCodeBase = 323, kJoystickButtonKeyCodeBase = 330 };

/// Builds both maps; later calls do nothing until CleanupKeyNames.
void InitializeKeyNames();
void CleanupKeyNames();
/// 0 when the name is not in the table (or the table is not built).
int KeyNameToCode(const std::string& name);
/// Empty when the code has no name.
std::string KeyCodeToName(int code);
/// The number of names in the table.
int GetKeyNameCount();
