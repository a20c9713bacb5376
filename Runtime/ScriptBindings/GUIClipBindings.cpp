// GUIClip bindings: the clip stack of the current GUI state (pushing and popping levels, points
// through it) and its matrix.
#include "Runtime/ScriptBindings/GUIClipBindings.h"

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Forwards the managed GUIClip calls to the native GUIClip functions, which work on the current
// clip stack without being handed a GUI state. Nothing is counted or remembered here, so it is up
// to the caller to match every Push with a Pop. Structs arrive by address and are dereferenced
// untested, so the pointers must not be null.
void GUIClip_INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset,
                                MonoBoolean resetOffset)
{
    GUIClip::Push(*screenRect, *scrollOffset, *renderOffset, resetOffset != 0);
}

void GUIClip_Pop() { GUIClip::Pop(); }

// The point is both input and result: the converted value overwrites the one passed in.
void GUIClip_INTERNAL_CALL_Unclip_Vector2(Vector2f* point) { *point = GUIClip::Unclip(*point); }

void GUIClip_INTERNAL_CALL_Clip_Vector2(Vector2f* point) { *point = GUIClip::Clip(*point); }

// Returns the matrix by value, while the setter below takes an address.
Matrix4x4f GUIClip_GetMatrix() { return GUIClip::GetMatrix(); }

void GUIClip_INTERNAL_CALL_SetMatrix(const Matrix4x4f* matrix) { GUIClip::SetMatrix(*matrix); }

}  // namespace

void RegisterGUIClipBindings()
{
    Add("OrvelEngine.GUIClip::INTERNAL_CALL_Push", &GUIClip_INTERNAL_CALL_Push);
    Add("OrvelEngine.GUIClip::Pop", &GUIClip_Pop);
    Add("OrvelEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", &GUIClip_INTERNAL_CALL_Unclip_Vector2);
    Add("OrvelEngine.GUIClip::INTERNAL_CALL_Clip_Vector2", &GUIClip_INTERNAL_CALL_Clip_Vector2);
    Add("OrvelEngine.GUIClip::GetMatrix", &GUIClip_GetMatrix);
    Add("OrvelEngine.GUIClip::INTERNAL_CALL_SetMatrix", &GUIClip_INTERNAL_CALL_SetMatrix);
}
