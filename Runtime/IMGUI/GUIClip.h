// The clip stack of the script GUI call that is running: nested group, scroll-view and window
// rectangles in local coordinates, with the GUI matrix and its inverse. Every change of the top
// converts the current event's pointer position and delta into the new local coordinates, decides
// whether the pointer lies inside the visible part and, while repainting, loads the projection
// that maps local coordinates onto the screen. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"

struct InputEvent;

struct GUIClipEntry {
    /// The visible part in absolute GUI coordinates: the pushed rectangle cut to the parent's.
    Rectf absoluteRect;
    /// As pushed, in the parent's local coordinates.
    Rectf rect;
    /// Offset of the content inside the clip, corrected for the part cut away left and top.
    Vector2f scrollOffset;
    /// This entry's scroll offset plus those of every entry below it.
    Vector2f globalScrollOffset;
    /// Subtracted from screen positions when rendering into a target that starts elsewhere.
    Vector2f renderOffset;
};

struct GUIClipState {
    dynamic_array<GUIClipEntry> entries{kMemDynamicArray};
    Matrix4x4f matrix;
    Matrix4x4f inverseMatrix;
    Vector2f absoluteMousePosition;
    Vector2f previousAbsoluteMousePosition;
    /// The top entry's visible part in its own local coordinates.
    Rectf visibleRect;
    /// 0, or all bits set when the pointer lies inside the top entry's visible part.
    int32_t mouseInsideClip = 0;
};

namespace GUIClip {
void Push(const Rectf& rect, const Vector2f& scrollOffset, const Vector2f& renderOffset, bool resetOffset);
/// The root entry is never popped.
void Pop();
/// Local coordinates of the top entry to absolute GUI coordinates; (0, 0) on an empty stack.
Vector2f Unclip(const Vector2f& point);
/// Absolute GUI coordinates to local coordinates of the top entry; (0, 0) on an empty stack.
Vector2f Clip(const Vector2f& point);
const Matrix4x4f& GetMatrix();
/// A singular matrix is refused with an error and both matrices stay.
void SetMatrix(const Matrix4x4f& matrix);
/// Before every script GUI callback: the event's pointer values become the absolute ones, the
/// matrices identity, and the stack holds the root entry alone.
void BeginScriptGUI(InputEvent& event);
/// Reports unbalanced pushes and pops (unless the event was used or ignored), removes the top
/// entry and gives the event its absolute pointer values back.
void EndScriptGUI(InputEvent& event);
/// The callback threw: the stack is emptied.
void EndScriptGUIFromException();
/// Converts the current event to the entry's coordinates; on Repaint loads the render matrices.
void Apply(const GUIClipEntry& entry);

/// A point transformed by a matrix as GUI code does it: z 0, divided by w, (0, 0) when w is ~0.
Vector2f TransformPoint(const Matrix4x4f& matrix, const Vector2f& point);
}
