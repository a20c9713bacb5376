/*
 * Builds pixel and full-screen projections, a viewport and clip planes, and writes them to a
 * GfxDevice. The matrix loaders change the device's projection, and in some cases its view,
 * without touching the clip-plane parameters; SetClippingPlaneParams recomputes those from the
 * matrices current at that moment. The two scope classes copy matrices when built and put them
 * back when destroyed, then refresh the planes so that both agree again.
 */
#include "Runtime/Camera/RenderingDeviceOperations.h"

#include <cmath>

#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
const float kPixelNear = -1.0f;
const float kPixelFar = 100.0f;
const float kHalfTexel = 0.5f;
}

Matrix4x4f LoadPixelMatrix(const Rectf& rect)
{
    Matrix4x4f m;
    m.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, kPixelNear, kPixelFar);
    return m;
}

void GetHalfTexelOffset(const GfxDevice& device, bool flipped, float& x, float& y)
{
    x = y = 0.0f;
    if (!device.UsesHalfTexelOffset())
        return;
    x = kHalfTexel;
    y = device.GetActiveRenderTexture() != nullptr ? kHalfTexel : -kHalfTexel;
    if (flipped)
        y = -y;
}

void ApplyHalfTexelOffset(const GfxDevice& device, bool flipped, Matrix4x4f& m)
{
    float x, y;
    GetHalfTexelOffset(device, flipped, x, y);
    // The offset is in pixels, and the matrix's x scale turns it into clip units. For a rectangle
    // 200 wide the scale is 2 / 200 = 0.01, so an offset of 0.5 moves the translation by -0.005.
    m.Get(0, 3) = m.Get(0, 3) - m.Get(0, 0) * x;
    m.Get(1, 3) = m.Get(1, 3) - m.Get(1, 1) * y;
}

void LoadPixelMatrixOnDevice(const Rectf& rect, GfxDevice& device, bool identityView, bool flipped)
{
    Matrix4x4f m = LoadPixelMatrix(rect);
    ApplyHalfTexelOffset(device, flipped, m);
    device.SetProjectionMatrix(m);
    if (identityView)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
    }
}

void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearPlane, float farPlane, bool noOffset)
{
    float c = 0.0f, d = 0.0f;
    if (device.UsesHalfTexelOffset() && !noOffset)
    {
        int viewport[4];
        device.GetViewport(viewport);
        // A viewport with no width or height keeps an offset of 0 instead of dividing by zero. A
        // width of 200 gives 0.5 / 200 = 0.0025 of the 0..1 range.
        if (viewport[2] > 0)
            c = kHalfTexel / float(viewport[2]);
        if (viewport[3] > 0)
            d = (device.GetActiveRenderTexture() != nullptr ? kHalfTexel : -kHalfTexel) / float(viewport[3]);
    }
    Matrix4x4f m;
    m.SetOrtho(c, c + 1.0f, d, d + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(m);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity);
}

void SetViewportFromRect(GfxDevice& device, const Rectf& rect)
{
    RectInt r;
    // The floor matters for negative positions: -0.7 becomes floor(-0.2) = -1, where a plain cast
    // would give 0.
    r.x = int(std::floor(rect.x + 0.5f));
    r.y = int(std::floor(rect.y + 0.5f));
    r.width = int(rect.width + 0.5f);
    r.height = int(rect.height + 0.5f);
    r = FlipRectForDevice(&device, r);
    device.SetViewport(r.x, r.y, r.width, r.height);
}

Plane ExtractProjectionNearPlane(const Matrix4x4f& m)
{
    // The sum of the matrix's fourth and third rows is z + w in clip space, which is zero on the
    // near plane and positive inside the view.
    Plane plane(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2),
                m.Get(3, 3) + m.Get(2, 3));
    plane.Normalize();
    return plane;
}

void SetClippingPlaneParams(GfxDevice& device)
{
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(&device.GetDeviceProjectionMatrix(), &device.GetViewMatrix(), &viewProjection);
    Plane planes[6];
    ExtractProjectionPlanes(viewProjection, planes);
    BuiltinShaderParams& params = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
        params.SetVectorParam(kShaderVecCameraWorldClipPlanes0 + i,
                              Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z, planes[i].distance));
}

DeviceMVPMatricesState::DeviceMVPMatricesState(GfxDevice& device)
    : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
      m_Projection(device.GetProjectionMatrix())
{
}

DeviceMVPMatricesState::~DeviceMVPMatricesState()
{
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    m_Device.SetProjectionMatrix(m_Projection);
    // Runs after the matrices are back, since it reads the projection and view from the device.
    SetClippingPlaneParams(m_Device);
}

DeviceViewProjMatricesState::DeviceViewProjMatricesState(GfxDevice& device)
    : m_Device(device), m_View(device.GetViewMatrix()), m_Projection(device.GetProjectionMatrix())
{
}

DeviceViewProjMatricesState::~DeviceViewProjMatricesState()
{
    m_Device.SetViewMatrix(m_View);
    m_Device.SetProjectionMatrix(m_Projection);
    SetClippingPlaneParams(m_Device);
}
