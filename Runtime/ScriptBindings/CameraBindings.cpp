// Camera bindings over the rendering core: settings, the screen, viewport and world
// conversions, the main camera and the render manager's camera lists (screen cameras first,
// then texture cameras, each by depth).
#include "Runtime/ScriptBindings/CameraBindings.h"

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/ScriptBindings/CameraScriptCallbacks.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// One body for all float getters. The member function is a template argument, not a run-time one,
// so each property gets a function of its own with a plain address and the signature (self), which
// is what registration needs. Camera_GetFloat<&Camera::GetDepth>, for instance, calls GetDepth and
// nothing else.
template <float (Camera::*Getter)() const>
float Camera_GetFloat(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? (camera->*Getter)() : 0.0f;
}

// The setter counterpart: the value reaches the camera method unchanged, so limits and NaN
// handling are up to that method. With a failed self the value is dropped.
template <void (Camera::*Setter)(float)>
void Camera_SetFloat(MonoObject* self, float value)
{
    if (Camera* camera = Self<Camera>(self))
        (camera->*Setter)(value);
}

MonoBoolean Camera_get_orthographic(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr && camera->GetOrthographic();
}

void Camera_set_orthographic(MonoObject* self, MonoBoolean value)
{
    if (Camera* camera = Self<Camera>(self))
        camera->SetOrthographic(value != 0);
}

// The mask is unsigned in the camera but a signed int in the script, and the bits are kept. A mask
// with all 32 bits set therefore reads as -1, and a negative result is not an error.
int Camera_get_cullingMask(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? int(camera->GetCullingMask()) : 0;
}

// The cast back restores the same bits: -1 from the script becomes 0xFFFFFFFF, which sets every
// layer bit.
void Camera_set_cullingMask(MonoObject* self, int value)
{
    if (Camera* camera = Self<Camera>(self))
        camera->SetCullingMask(uint32_t(value));
}

// Uses the same signed and unsigned exchange as the culling mask, but on a separate mask of the
// camera.
int Camera_get_eventMask(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? int(camera->GetEventMask()) : 0;
}

void Camera_set_eventMask(MonoObject* self, int value)
{
    if (Camera* camera = Self<Camera>(self))
        camera->SetEventMask(uint32_t(value));
}

int Camera_get_clearFlags(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->GetClearFlags() : 0;
}

// Stored unchanged; the render loop reads it when it sorts the transparent queue.
void Camera_set_transparencySortMode(MonoObject* self, int mode)
{
    if (Camera* camera = Self<Camera>(self))
        camera->SetTransparencySortMode(mode);
}

// The rect is returned through the pointer, and a failed self leaves the caller's rect untouched.
void Camera_INTERNAL_get_rect(MonoObject* self, Rectf* value)
{
    if (Camera* camera = Self<Camera>(self))
        *value = camera->GetNormalizedViewportRect();
}

void Camera_INTERNAL_set_rect(MonoObject* self, const Rectf* value)
{
    if (Camera* camera = Self<Camera>(self))
        camera->SetNormalizedViewportRect(*value);
}

// Passes the same argument to GetPixelRect as the width and height getters below. Keep the three
// alike, or pixelRect.width and pixelWidth could disagree for one camera.
void Camera_INTERNAL_get_pixelRect(MonoObject* self, Rectf* value)
{
    if (Camera* camera = Self<Camera>(self))
        *value = camera->GetPixelRect(false);
}

float Camera_get_pixelWidth(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->GetPixelRect(false).width : 0.0f;
}

float Camera_get_pixelHeight(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->GetPixelRect(false).height : 0.0f;
}

MonoObject* Camera_get_targetTexture(MonoObject* self)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? GetScriptingWrapperForObject(camera->GetTargetTexture()) : nullptr;
}

// The position comes in by pointer but the result goes back by value, unlike the rect calls, which
// write through a pointer; the managed declaration must have the same shape. The zero vector
// returned for a failed self is also a possible real result, so only the exception tells them
// apart.
Vector3f Camera_INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->WorldToScreenPoint(*position) : Vector3f(0, 0, 0);
}

Vector3f Camera_INTERNAL_CALL_WorldToViewportPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->WorldToViewportPoint(*position) : Vector3f(0, 0, 0);
}

Vector3f Camera_INTERNAL_CALL_ViewportToWorldPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->ViewportToWorldPoint(*position) : Vector3f(0, 0, 0);
}

Vector3f Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->ScreenToWorldPoint(*position) : Vector3f(0, 0, 0);
}

Vector3f Camera_INTERNAL_CALL_ScreenToViewportPoint(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->ScreenToViewportPoint(*position) : Vector3f(0, 0, 0);
}

// Only x and y are used: (100, 50, 7) and (100, 50, 0) give the same ray. A failed self gives a
// default-constructed ray.
Ray Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* position)
{
    Camera* camera = Self<Camera>(self);
    return camera != nullptr ? camera->ScreenPointToRay(position->x, position->y) : Ray();
}

// A static property with no self, so nothing is converted and no null-reference exception is
// raised here.
MonoObject* Camera_get_main()
{
    return GetScriptingWrapperForObject(FindMainCamera());
}

// The cameras of both lists that still exist, screen cameras first.
std::vector<Camera*> AllCameras()
{
    // The result is a fresh snapshot of raw pointers that keep no camera alive. Use it at once and
    // do not store it across code that may destroy cameras.
    std::vector<Camera*> cameras;
    RenderManager* manager = GetRenderManagerOrNull();
    // Without a render manager there are no cameras to list, so callers get an empty vector and
    // not an error.
    if (manager == nullptr)
        return cameras;
    // The order of this braced list puts the screen cameras first, and each list keeps its own
    // order. The ids are resolved one by one and those without a live camera are skipped: two
    // screen ids, one of them stale, and one texture id give two cameras.
    for (const RenderManager::CameraList* list : {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
        for (const PPtr<Camera>& id : *list)
            if (Camera* camera = id)
                cameras.push_back(camera);
    return cameras;
}

// Counts the resolved cameras and not the list sizes, so that stale ids are left out and the
// number agrees with what the two array calls return.
int Camera_get_allCamerasCount() { return int(AllCameras().size()); }

// The array must have at least as many slots as there are cameras; both callers see to that. Slots
// beyond them are not cleared: three cameras in an array of five leave slots 3 and 4 as they were.
void FillCameraArray(MonoArray* array, const std::vector<Camera*>& cameras)
{
    // References are stored with mono_array_setref, not by a plain write, so that the garbage
    // collector learns of them.
    for (size_t i = 0; i < cameras.size(); ++i)
        mono_array_setref(array, i, GetScriptingWrapperForObject(cameras[i]));
}

MonoArray* Camera_get_allCameras()
{
    // Taken once and used for both the array length and the filling, so the two cannot differ.
    const std::vector<Camera*> cameras = AllCameras();
    MonoArray* array =
        mono_array_new(mono_domain_get(), GetScriptingManager().GetCommonClasses().camera, cameras.size());
    FillCameraArray(array, cameras);
    return array;
}

// Fills an array owned by the script and returns how many slots were written, which lets the
// script reuse one array. With three cameras, an array of five returns 3, while an array of two
// raises an argument exception and is left unchanged.
int Camera_GetAllCameras(MonoArray* array)
{
    if (array == nullptr)
    {
        // Raising does not leave this function, so the return has to follow; 0 only accompanies
        // the exception.
        RaiseNullException("(null)");
        return 0;
    }
    const std::vector<Camera*> cameras = AllCameras();
    // The size is checked before the first write, so a short array is never partly filled. With no
    // cameras an empty array passes, as 0 is not less than 0.
    if (GetScriptingArraySizeOrZero(array) < int(cameras.size()))
    {
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
        return 0;
    }
    FillCameraArray(array, cameras);
    return int(cameras.size());
}

}  // namespace

// The float properties register instances of the two templates; the others have functions of their
// own. The casts hide the signatures, so a getter bound to a setter's name would still compile.
void RegisterCameraBindings()
{
    // Installs the script rendering module together with the bindings, so behaviours can add image
    // effects and render callbacks.
    InstallCameraScriptCallbacks();
    Add("OrvelEngine.Camera::get_fieldOfView", reinterpret_cast<const void*>(&Camera_GetFloat<&Camera::GetFieldOfView>));
    Add("OrvelEngine.Camera::set_fieldOfView", reinterpret_cast<const void*>(&Camera_SetFloat<&Camera::SetFieldOfView>));
    Add("OrvelEngine.Camera::get_nearClipPlane", reinterpret_cast<const void*>(&Camera_GetFloat<&Camera::GetNear>));
    Add("OrvelEngine.Camera::get_farClipPlane", reinterpret_cast<const void*>(&Camera_GetFloat<&Camera::GetFar>));
    Add("OrvelEngine.Camera::get_orthographicSize",
        reinterpret_cast<const void*>(&Camera_GetFloat<&Camera::GetOrthographicSize>));
    Add("OrvelEngine.Camera::set_orthographicSize",
        reinterpret_cast<const void*>(&Camera_SetFloat<&Camera::SetOrthographicSize>));
    Add("OrvelEngine.Camera::get_orthographic", reinterpret_cast<const void*>(&Camera_get_orthographic));
    Add("OrvelEngine.Camera::set_orthographic", reinterpret_cast<const void*>(&Camera_set_orthographic));
    Add("OrvelEngine.Camera::get_depth", reinterpret_cast<const void*>(&Camera_GetFloat<&Camera::GetDepth>));
    Add("OrvelEngine.Camera::set_depth", reinterpret_cast<const void*>(&Camera_SetFloat<&Camera::SetDepth>));
    Add("OrvelEngine.Camera::set_aspect", reinterpret_cast<const void*>(&Camera_SetFloat<&Camera::SetAspect>));
    Add("OrvelEngine.Camera::get_cullingMask", reinterpret_cast<const void*>(&Camera_get_cullingMask));
    Add("OrvelEngine.Camera::set_cullingMask", reinterpret_cast<const void*>(&Camera_set_cullingMask));
    Add("OrvelEngine.Camera::get_eventMask", reinterpret_cast<const void*>(&Camera_get_eventMask));
    Add("OrvelEngine.Camera::set_eventMask", reinterpret_cast<const void*>(&Camera_set_eventMask));
    Add("OrvelEngine.Camera::set_transparencySortMode", reinterpret_cast<const void*>(&Camera_set_transparencySortMode));
    Add("OrvelEngine.Camera::get_clearFlags", reinterpret_cast<const void*>(&Camera_get_clearFlags));
    Add("OrvelEngine.Camera::INTERNAL_get_rect", reinterpret_cast<const void*>(&Camera_INTERNAL_get_rect));
    Add("OrvelEngine.Camera::INTERNAL_set_rect", reinterpret_cast<const void*>(&Camera_INTERNAL_set_rect));
    Add("OrvelEngine.Camera::INTERNAL_get_pixelRect", reinterpret_cast<const void*>(&Camera_INTERNAL_get_pixelRect));
    Add("OrvelEngine.Camera::get_pixelWidth", reinterpret_cast<const void*>(&Camera_get_pixelWidth));
    Add("OrvelEngine.Camera::get_pixelHeight", reinterpret_cast<const void*>(&Camera_get_pixelHeight));
    Add("OrvelEngine.Camera::get_targetTexture", reinterpret_cast<const void*>(&Camera_get_targetTexture));
    Add("OrvelEngine.Camera::INTERNAL_CALL_WorldToScreenPoint",
        reinterpret_cast<const void*>(&Camera_INTERNAL_CALL_WorldToScreenPoint));
    Add("OrvelEngine.Camera::INTERNAL_CALL_WorldToViewportPoint",
        reinterpret_cast<const void*>(&Camera_INTERNAL_CALL_WorldToViewportPoint));
    Add("OrvelEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint",
        reinterpret_cast<const void*>(&Camera_INTERNAL_CALL_ViewportToWorldPoint));
    Add("OrvelEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint",
        reinterpret_cast<const void*>(&Camera_INTERNAL_CALL_ScreenToWorldPoint));
    Add("OrvelEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint",
        reinterpret_cast<const void*>(&Camera_INTERNAL_CALL_ScreenToViewportPoint));
    Add("OrvelEngine.Camera::INTERNAL_CALL_ScreenPointToRay",
        reinterpret_cast<const void*>(&Camera_INTERNAL_CALL_ScreenPointToRay));
    Add("OrvelEngine.Camera::get_main", reinterpret_cast<const void*>(&Camera_get_main));
    Add("OrvelEngine.Camera::get_allCamerasCount", reinterpret_cast<const void*>(&Camera_get_allCamerasCount));
    Add("OrvelEngine.Camera::get_allCameras", reinterpret_cast<const void*>(&Camera_get_allCameras));
    Add("OrvelEngine.Camera::GetAllCameras", reinterpret_cast<const void*>(&Camera_GetAllCameras));
}
