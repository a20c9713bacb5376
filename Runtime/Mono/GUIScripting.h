// The script side of the GUI core: the conversion of a managed content into the one temporary
// native content, and the services of GUI windows (their callbacks run through
// "GUI"."CallWindowDelegate", their references are pinned handles). The internal calls of the
// managed GUI classes are in Runtime/ScriptBindings.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

class GUIWindow;
class GUIStyle;
struct GUIContent;
struct GUIState;

/// The shared temporary content filled from the managed one; its texts borrow the managed
/// strings, so it is valid only during the call that filled it, and each conversion overwrites
/// it. A null content is reported ("GUIContent is null. Use GUIContent.none.") and gives an
/// empty one.
GUIContent& ManagedGUIContentToTempNative(ScriptingObjectPtr content);

/// The window services of the GUI core.
void CallGUIWindowFunction(GUIWindow& window, GUIState& state);
void ReleaseGUIScriptReference(uint32_t handle);
const GUIStyle* GUIStyleOfScriptReference(uint32_t handle);
