// The internal calls of the managed GUIStyle, GUIStyleState and RectOffset fields, the default
// font, line height, and the built-in skins of GUIUtility (construction and clean-up of the
// records are the native-backed classes').
#pragma once

/// Registers them; at scripting start, before the assemblies load.
void RegisterGUIStyleInternalCalls();
