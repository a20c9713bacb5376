// The built-in controls drawn natively: the label, and the button and toggle that share one
// event handling (a press inside takes the hot control, the release gives it back and clicks
// when inside, space acts for the keyboard control, repaint draws). They act on the GUI state's
// current event, in the coordinates of the innermost clip. Main thread only.
#pragma once

#include "Runtime/Core/Math/Rectf.h"

class GUIStyle;
struct GUIContent;
struct GUIState;

/// The hint of the button's control id.
constexpr int kGUIButtonHint = 2001146706;

namespace GUI {
/// Draws on repaint only, and records the tooltip while the pointer is over the label.
void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
/// True when the button was clicked.
bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
/// The new value.
bool DoToggle(GUIState& state, const Rectf& rect, int id, bool value, const GUIContent& content,
              const GUIStyle& style);
}
