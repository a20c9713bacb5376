/*
 * Keeps the stack of nested GUI clip rectangles and converts the mouse between screen and local
 * coordinates. BeginScriptGUI seeds the stack with a root entry, Push cuts each new rectangle to
 * its parent, Pop goes back, and EndScriptGUI returns the event to screen coordinates. After each
 * change of the stack or matrix inside that span, Apply recomputes the event's mouse, the visible
 * rectangle and, on repaint, the projection. All of it works on the clip state and current event
 * held in the GUI state.
 */
#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLViewport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClipRect.h"
#include "Runtime/IMGUI/GUIRectContains.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"

namespace {
const float kRootExtent = 10000.0f;
// Runs from -10000 to 30000 on both axes. The root's scroll offset of 10000 cancels the -10000
// origin, so a rectangle pushed at 50 lands at 50.
const Rectf kRootRect(-kRootExtent, -kRootExtent, 4.0f * kRootExtent, 4.0f * kRootExtent);
const float kNoDivideEpsilon = 1e-7f;
const float kProjectionNear = -1.0f;
const float kProjectionFar = 100.0f;

GUIClipState& State()
{
    return GetGUIState().clip;
}

// The current event must be set before anything calls Apply, since it is dereferenced unchecked.
InputEvent& CurrentEvent()
{
    return *GetGUIState().currentEvent;
}

Matrix4x4f Identity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

// The projection that maps the entry's local coordinates onto the target, with the viewport.
void LoadRenderMatrices(const GUIClipState& clip, const GUIClipEntry& entry)
{
    GfxDevice* device = GetGfxDevice();
    int targetWidth = 0, targetHeight = 0;
    GetGUITargetSize(targetWidth, targetHeight);
    if (device == nullptr || targetWidth <= 0 || targetHeight <= 0)
        return;
    const Rectf& visible = entry.absoluteRect;
    float rx = std::floor(visible.x - entry.renderOffset.x + 0.5f);
    float ry = std::floor(visible.y - entry.renderOffset.y + 0.5f);
    // Clamped first, because converting a negative float to unsigned is undefined.
    unsigned rw = static_cast<unsigned>(std::max(0.0f, visible.width) + 0.5f);
    unsigned rh = static_cast<unsigned>(std::max(0.0f, visible.height) + 0.5f);
    // Offsets the projection's span: a clip 200 wide on a target of 800 gives 0.25, and 0.25 / 200
    // is 1 / 800 of the target per unit, which is one pixel.
    float sx = static_cast<float>(rw) / static_cast<float>(targetWidth);
    float sy = static_cast<float>(rh) / static_cast<float>(targetHeight);

    Vector2f origin = GUIClip::TransformPoint(clip.matrix, Vector2f(rx, ry));
    Matrix4x4f toTarget;
    toTarget.SetTranslate(Vector3f(origin.x * sx, origin.y * sy, 0.0f));
    toTarget.Scale(Vector3f(sx, sy, 1.0f));

    SetGLViewport(Rectf(0.0f, 0.0f, static_cast<float>(targetWidth), static_cast<float>(targetHeight)));

    Vector2f scrolled = GUIClip::TransformPoint(clip.matrix, Vector2f(-entry.scrollOffset.x, -entry.scrollOffset.y));
    float left = scrolled.x * sx;
    float top = scrolled.y * sy;
    float right = left + std::floor(visible.width + 0.5f);
    float bottom = top + std::floor(visible.height + 0.5f);
    Matrix4x4f projection;
    // Bottom is the larger value, so y grows downwards.
    projection.SetOrtho(left, right, bottom, top, kProjectionNear, kProjectionFar);
    // A point passes through the GUI matrix first, then this scale and offset, then the
    // projection.
    projection *= toTarget;
    projection *= clip.matrix;
    // The OpenGL ES devices have no texel offset, so the projection needs no correction.
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(Identity());
    SetGUIClipRect(clip.visibleRect);
}
}

namespace GUIClip {

// Transforms a point at z = 0 with the perspective divide; a w near zero gives the origin.
Vector2f TransformPoint(const Matrix4x4f& m, const Vector2f& p)
{
    float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 3);
    if (std::fabs(w) <= kNoDivideEpsilon)
        return Vector2f(0.0f, 0.0f);
    return Vector2f((m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 3)) / w,
                    (m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 3)) / w);
}

void Push(const Rectf& rect, const Vector2f& scrollOffset, const Vector2f& renderOffset, bool resetOffset)
{
    GUIClipState& clip = State();
    if (clip.entries.empty()) {
        ErrorString("GUIClip pushing empty stack not allowed.");
        return;
    }
    // A copy, because push_back may move the entries.
    const GUIClipEntry parent = clip.entries.back();
    const Rectf& parentRect = parent.absoluteRect;
    float unclippedX = rect.x + parentRect.x + parent.scrollOffset.x;
    float unclippedY = rect.y + parentRect.y + parent.scrollOffset.y;
    float x = unclippedX, y = unclippedY;
    Vector2f scroll = scrollOffset;
    // What is cut off on the left moves into the scroll, so content stays put: a parent at 100 and
    // a rectangle at 90 give x = 100 and scroll -10.
    if (x < parentRect.x) {
        scroll.x += x - parentRect.x;
        x = parentRect.x;
    }
    if (y < parentRect.y) {
        scroll.y += y - parentRect.y;
        y = parentRect.y;
    }
    // Measured from the uncut position, so cutting the left side doesn't shift the right edge.
    float right = std::min(unclippedX + rect.width, parentRect.GetXMax());
    float bottom = std::min(unclippedY + rect.height, parentRect.GetYMax());

    GUIClipEntry entry;
    // A rectangle wholly outside its parent gets zero size, never a negative one.
    entry.absoluteRect = Rectf(x, y, std::max(x, right) - x, std::max(y, bottom) - y);
    entry.rect = rect;
    entry.scrollOffset = scroll;
    entry.globalScrollOffset = scroll + parent.globalScrollOffset;
    entry.renderOffset = resetOffset ? Vector2f(x + scroll.x + renderOffset.x, y + scroll.y + renderOffset.y)
                                     : parent.renderOffset + renderOffset;
    clip.entries.push_back(entry);
    Apply(clip.entries.back());
}

void Pop()
{
    GUIClipState& clip = State();
    // The root stays; only the functions that end the GUI remove it.
    if (clip.entries.size() < 2) {
        ErrorString("Invalid GUIClip stack popping");
        return;
    }
    clip.entries.pop_back();
    Apply(clip.entries.back());
}

Vector2f Unclip(const Vector2f& point)
{
    const GUIClipState& clip = State();
    if (clip.entries.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = clip.entries.back();
    Vector2f p = TransformPoint(clip.matrix, point);
    return Vector2f(p.x + top.scrollOffset.x + top.absoluteRect.x, p.y + top.scrollOffset.y + top.absoluteRect.y);
}

Vector2f Clip(const Vector2f& point)
{
    const GUIClipState& clip = State();
    if (clip.entries.empty())
        return Vector2f(0.0f, 0.0f);
    const GUIClipEntry& top = clip.entries.back();
    Vector2f p = TransformPoint(clip.inverseMatrix, point);
    return Vector2f(p.x - top.scrollOffset.x - top.absoluteRect.x, p.y - top.scrollOffset.y - top.absoluteRect.y);
}

const Matrix4x4f& GetMatrix()
{
    return State().matrix;
}

void SetMatrix(const Matrix4x4f& matrix)
{
    // Inverted before anything is stored, so a singular matrix leaves the old matrix and inverse
    // as a pair.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix.GetPtr(), inverse.GetPtr())) {
        ErrorString("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you "
                    "scale by 0 on Z-axis?");
        return;
    }
    GUIClipState& clip = State();
    clip.matrix = matrix;
    clip.inverseMatrix = inverse;
    if (!clip.entries.empty())
        Apply(clip.entries.back());
}

void BeginScriptGUI(InputEvent& event)
{
    GUIClipState& clip = State();
    clip.absoluteMousePosition = event.mousePosition;
    // Kept as a position so that Apply can convert both ends of the movement and derive a local
    // delta.
    clip.previousAbsoluteMousePosition = event.mousePosition - event.delta;
    clip.matrix = clip.inverseMatrix = Identity();
    clip.entries.clear();
    GUIClipEntry root;
    root.absoluteRect = kRootRect;
    root.rect = kRootRect;
    root.scrollOffset = Vector2f(kRootExtent, kRootExtent);
    clip.entries.push_back(root);
    Apply(clip.entries.back());
}

void EndScriptGUI(InputEvent& event)
{
    GUIClipState& clip = State();
    // Ignored and used events may leave the stack unbalanced without an error.
    if (clip.entries.size() != 1 && event.type != kInputEventIgnore && event.type != kInputEventUsed) {
        if (clip.entries.size() < 2) {
            ErrorString("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)");
            return;
        }
        ErrorString("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)");
    }
    if (!clip.entries.empty())
        clip.entries.pop_back();
    // Undoes Apply's changes to the event.
    event.delta = clip.absoluteMousePosition - clip.previousAbsoluteMousePosition;
    event.mousePosition = clip.absoluteMousePosition;
}

void EndScriptGUIFromException()
{
    // An exception skips the remaining pops, so the stack is dropped without a balance error.
    State().entries.clear();
}

// The entry must be the top of the stack, because Clip reads the top itself.
void Apply(const GUIClipEntry& entry)
{
    GUIClipState& clip = State();
    InputEvent& event = CurrentEvent();
    if (!clip.entries.empty()) {
        event.mousePosition = Clip(clip.absoluteMousePosition);
        bool inside = Contains(entry.absoluteRect, TransformPoint(clip.inverseMatrix, clip.absoluteMousePosition));
        clip.mouseInsideClip = inside ? ~0 : 0;
        // A wheel event's delta is the scroll amount, not mouse movement, so it is left alone.
        if (event.type != kInputEventScrollWheel)
            event.delta = event.mousePosition - Clip(clip.previousAbsoluteMousePosition);
    }
    // In local coordinates, where the visible part starts at minus the scroll. Set before the
    // matrices are loaded, which pass it on.
    clip.visibleRect = Rectf(-entry.scrollOffset.x, -entry.scrollOffset.y, entry.absoluteRect.width,
                             entry.absoluteRect.height);
    if (event.type == kInputEventRepaint)
        LoadRenderMatrices(clip, entry);
}

}
