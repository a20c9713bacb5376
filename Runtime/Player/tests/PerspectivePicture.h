// Where a world point lands on the picture of a level's perspective camera (field of view 60,
// near 0.3, far 1000, the engine's defaults) and what colour it has there.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Player/tests/PngTestSupport.h"

#include <array>

struct PicturePoint {
    /// The point lands inside the picture.
    bool inside = false;
    int x = 0;
    /// From the top.
    int row = 0;
    /// Its clip-space position, as the vertex programs compute it.
    float clip[4] = {0, 0, 0, 1};
    /// Red, green and blue there; -1 each outside.
    std::array<int, 3> rgb = {-1, -1, -1};
};

inline PicturePoint ProjectOntoPicture(const DecodedImage& image, const Vector3f& cameraPosition,
                                       const Quaternionf& cameraRotation, const Vector3f& world)
{
    Matrix4x4f view, flip, projection, worldToCamera, worldToClip;
    view.SetTRInverse(cameraPosition, cameraRotation);
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    projection.SetPerspective(60.0f, float(image.width) / float(image.height), 0.3f, 1000.0f);
    MultiplyMatrices4x4(&flip, &view, &worldToCamera);
    MultiplyMatrices4x4(&projection, &worldToCamera, &worldToClip);
    const float* m = worldToClip.GetPtr();
    PicturePoint point;
    for (int row = 0; row < 4; ++row)
        point.clip[row] = m[row] * world.x + m[4 + row] * world.y + m[8 + row] * world.z + m[12 + row];
    point.x = int((point.clip[0] / point.clip[3] + 1.0f) * 0.5f * float(image.width));
    point.row = int(image.height) - 1 - int((point.clip[1] / point.clip[3] + 1.0f) * 0.5f * float(image.height));
    point.inside = point.x >= 0 && point.x < int(image.width) && point.row >= 0 && point.row < int(image.height);
    if (point.inside) {
        const unsigned char* p = &image.rgba[(size_t(point.row) * image.width + size_t(point.x)) * 4];
        point.rgb = {p[0], p[1], p[2]};
    }
    return point;
}
