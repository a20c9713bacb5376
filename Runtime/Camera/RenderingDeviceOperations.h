// Small device operations the rendering core shares: pixel and full-screen matrices, the
// half-texel offset, viewports from float rectangles, the camera's world clip planes, and scopes
// that save and restore the device's matrices around draws that change them.
#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Rectf.h"

class GfxDevice;

/// Orthographic from x to x + width, y to y + height, near -1, far 100.
Matrix4x4f LoadPixelMatrix(const Rectf& rect);
/// The device's half-texel offset (0 without the device flag); y negated when flipped.
void GetHalfTexelOffset(const GfxDevice& device, bool flipped, float& x, float& y);
void ApplyHalfTexelOffset(const GfxDevice& device, bool flipped, Matrix4x4f& matrix);
void LoadPixelMatrixOnDevice(const Rectf& rect, GfxDevice& device, bool identityView, bool flipped);
/// A 0..1 orthographic projection and an identity view.
void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearPlane, float farPlane, bool noOffset);
/// x and y rounded, width and height truncated after adding 0.5, flipped for the device.
void SetViewportFromRect(GfxDevice& device, const Rectf& rect);
/// The near plane of a projection alone.
Plane ExtractProjectionNearPlane(const Matrix4x4f& matrix);
/// The planes of the device projection times its view into "orvel_CameraWorldClipPlanes0..5".
void SetClippingPlaneParams(GfxDevice& device);

/// Saves the device's world, view and projection matrices; restores them when it goes.
class DeviceMVPMatricesState {
public:
    explicit DeviceMVPMatricesState(GfxDevice& device);
    ~DeviceMVPMatricesState();
    DeviceMVPMatricesState(const DeviceMVPMatricesState&) = delete;
    DeviceMVPMatricesState& operator=(const DeviceMVPMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

/// Saves the device's view and projection matrices; restores them when it goes.
class DeviceViewProjMatricesState {
public:
    explicit DeviceViewProjMatricesState(GfxDevice& device);
    ~DeviceViewProjMatricesState();
    DeviceViewProjMatricesState(const DeviceViewProjMatricesState&) = delete;
    DeviceViewProjMatricesState& operator=(const DeviceViewProjMatricesState&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
