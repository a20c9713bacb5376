/*
 * Maps points between world space and viewport pixels, and cuts frustum planes out of a clip
 * matrix. Both directions measure depth as distance along the camera's viewing direction, so the z
 * that projecting gives can be passed back to unprojecting with the same viewport. The functions
 * hold no state and report degenerate input through their return value.
 */
#include "Runtime/Camera/CameraProjection.h"

#include <cmath>

#include "Runtime/Core/Math/Vector4f.h"

namespace {
const float kProjectionEpsilon = 0.0000001f;
const float kForwardEpsilon = 0.000001f;

Vector4f Multiply(const Matrix4x4f& m, const Vector4f& v)
{
    Vector4f r;
    r.x = m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z + m.Get(0, 3) * v.w;
    r.y = m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z + m.Get(1, 3) * v.w;
    r.z = m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z + m.Get(2, 3) * v.w;
    r.w = m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3) * v.w;
    return r;
}
}

RectInt RectfToRectInt(const Rectf& rect)
{
    RectInt r;
    r.x = int(std::floor(rect.x + 0.5f));
    r.y = int(std::floor(rect.y + 0.5f));
    // The far edge is rounded, not the width, so rectangles that share an edge leave no gap. With
    // x 10.4 and width 10.3 the edges round to 10 and 21, giving width 11, and a neighbour
    // starting at 20.7 begins at 21.
    r.width = int(rect.x + rect.width + 0.5f) - r.x;
    r.height = int(rect.y + rect.height + 0.5f) - r.y;
    return r;
}

bool CameraProject(const Vector3f& p, const Matrix4x4f& worldToClip, const Matrix4x4f& cameraToWorld,
                   const RectInt& viewport, Vector3f& out)
{
    const Vector4f c = Multiply(worldToClip, Vector4f(p, 1.0f));
    if (std::fabs(c.w) <= kProjectionEpsilon)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    out.x = float(viewport.x) + float(viewport.width) * (c.x / c.w + 1.0f) * 0.5f;
    out.y = float(viewport.y) + float(viewport.height) * (c.y / c.w + 1.0f) * 0.5f;
    // The camera looks down its negative z axis, hence the minus. Points behind the camera get a
    // negative z and still return true, so callers must test the sign.
    out.z = -Dot(p - cameraToWorld.GetPosition(), cameraToWorld.GetAxisZ());
    return true;
}

bool CameraUnProject(const Vector3f& p, const Matrix4x4f& clipToWorld, const Matrix4x4f& cameraToWorld,
                     const RectInt& viewport, Vector3f& out)
{
    out = Vector3f(0.0f, 0.0f, 0.0f);
    // The depth 0.95 only picks some point on the pixel's ray; the steps below move it to the
    // requested distance. The viewport must not have zero width or height.
    const Vector4f ndc((p.x - float(viewport.x)) * 2.0f / float(viewport.width) - 1.0f,
                       (p.y - float(viewport.y)) * 2.0f / float(viewport.height) - 1.0f, 0.95f, 1.0f);
    const Vector4f q = Multiply(clipToWorld, ndc);
    if (std::fabs(q.w) <= kProjectionEpsilon)
        return false;
    const Vector3f point(q.x / q.w, q.y / q.w, q.z / q.w);
    const Vector3f forward = cameraToWorld.GetAxisZ();
    const Vector3f d = point - cameraToWorld.GetPosition();
    const float t = -Dot(forward, d);
    if (std::fabs(t) < kForwardEpsilon)
        return false;
    // A last row of 0, 0, 0, 1 means no perspective divide, so the rays are parallel. For a point
    // at distance 50 and a wanted distance of 10, the orthographic case slides it 40 back along
    // the axis, while the perspective case scales its offset from the camera by 0.2.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    if (orthographic)
        out = point + forward * (t - p.z);
    else
        out = cameraToWorld.GetPosition() + d * (p.z / t);
    return true;
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane planes[6])
{
    for (int i = 0; i < 6; ++i)
    {
        const int row = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        // Each plane is the clip test w + x >= 0 or w - x >= 0 (likewise for y and z) written out
        // in world coordinates; i = 0 gives the left plane and i = 5 the far one.
        planes[i] = Plane(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                          m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
        planes[i].Normalize();
    }
}
