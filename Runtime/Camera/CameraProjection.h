// Conversions between world and screen space shared by the camera and its users.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector3f.h"

struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// x and y rounded; width and height the rounded far edges minus them.
RectInt RectfToRectInt(const Rectf& rect);
/// World point to screen pixels of the viewport; z is the distance along the camera's forward
/// axis. False (and zero) when the point lies on the camera plane.
bool CameraProject(const Vector3f& p, const Matrix4x4f& worldToClip, const Matrix4x4f& cameraToWorld,
                   const RectInt& viewport, Vector3f& out);
/// Screen pixels with a forward distance z back to the world.
bool CameraUnProject(const Vector3f& p, const Matrix4x4f& clipToWorld, const Matrix4x4f& cameraToWorld,
                     const RectInt& viewport, Vector3f& out);
/// The six frustum planes (left, right, bottom, top, near, far) of a world-to-clip matrix,
/// normalized, inside where n·p + d >= 0.
void ExtractProjectionPlanes(const Matrix4x4f& worldToClip, Plane planes[6]);
/// The same planes under the name the culling of other subsystems asks for them.
inline void FrustumPlanesFromMatrix(const Matrix4x4f& worldToClip, Plane planes[6])
{
    ExtractProjectionPlanes(worldToClip, planes);
}
