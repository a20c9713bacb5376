/*
 * Turns a camera's settings and transform into cached view, projection and clip matrices, and
 * derives point conversions, picking rays and one culling's light lists from them. Changing a
 * setting raises dirty flags; the const getters rebuild a matrix on the next read, the clip matrix
 * pulling in the other two. Target, viewport and window size meet in GetPixelRect, which also
 * drives the aspect ratio until one is set explicitly. A registered camera leaves the render
 * manager and is added again when its target changes.
 */
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraGrabPassServices.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"

IMPLEMENT_OBJECT_SERIALIZE(Camera)

namespace {
const float kMinNearClip = 0.01f;
const float kMinClipRange = 0.01f;
const float kMinViewportSize = 0.00001f;
const float kMinProjectionSize = 0.000001f;
const float kSingularW = 0.0000001f;
const int kMinForwardShaderCaps = 20;


Transform* TransformOf(const Camera& camera)
{
    GameObject* gameObject = camera.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

RenderSurfaceBase* BackBufferColor()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
}

RenderSurfaceBase* BackBufferDepth()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}
}

Camera::Camera(MemoryLabel label) : Behaviour(label)
{
    m_WorldToCamera.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldToClip.SetIdentity();
    m_ExplicitProjection.SetIdentity();
    m_CullingMask.m_Bits = ~0u;
    m_TargetColorSurfaces[0] = BackBufferColor();
    m_TargetDepthSurface = BackBufferDepth();
    m_RenderLoop = ORVEL_NEW(RenderLoop, kMemRenderer)(*this);
}

Camera::~Camera()
{
    CleanupDepthTextures();
    m_IntermediateRenderers.Clear(0);
    ORVEL_DELETE(m_RenderLoop, kMemRenderer);
}

void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = ColorRGBA(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_CullingMask.m_Bits = ~0u;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_TargetTexture = PPtr<Object>();
    m_TargetDisplay = 0;
    m_HDR = false;
    m_OcclusionCulling = true;
    m_StereoConvergence = 10.0f;
    m_StereoSeparation = 0.022f;
    MarkAllDirty();
}

// The near plane is raised first because the far limit is measured from it. A perspective camera
// with near -1 and far 0 ends with 0.01 and 0.02; an orthographic one keeps both values, since its
// near plane may lie behind the camera.
void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, int(kRenderPathUsePlayerSettings), int(kRenderPathPrePass));
    if (!m_Orthographic && m_NearClip < kMinNearClip)
        m_NearClip = kMinNearClip;
    if (m_FarClip < m_NearClip + kMinClipRange)
        m_FarClip = m_NearClip + kMinClipRange;
}

void Camera::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Depth or target may have changed: re-sort.
    if ((mode & 1) == 0 && IsAddedToManager())
    {
        GetRenderManager().RemoveCamera(*this);
        GetRenderManager().AddCamera(*this);
    }
    MarkAllDirty();
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        WarnAboutUnusableHDR();
}

void Camera::WarnAboutUnusableHDR()
{
    const CameraFrameQueries& queries = GetCameraFrameQueries();
    const int antiAliasing = queries.qualityAntiAliasing != nullptr ? queries.qualityAntiAliasing() : 0;
    if (antiAliasing > 0 && CalculateRenderingPath() == kRenderPathForward)
        ReportLogMessage("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will "
                         "render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use "
                         "HDR.",
                         0, "", __LINE__, kLogModeScriptWarning, this);
    if (!SupportsHDRRenderTextureFormat())
        ReportLogMessage("HDR RenderTexture format is not supported on this platform. This camera will render without "
                         "HDR buffers.",
                         0, "", __LINE__, kLogModeScriptWarning, this);
}

// Takes the current position as the last one and clears the velocity, so that distance moved while
// unregistered is not carried over.
void Camera::AddToManager()
{
    GetRenderManager().AddCamera(*this);
    if (m_ImplicitAspect)
        ResetAspect();
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    const CameraFrameQueries& queries = GetCameraFrameQueries();
    // At least one display is assumed, also without a query. With one display, target display 0
    // passes and 1 switches the camera off.
    const int displays = queries.displayCount != nullptr ? std::max(1, queries.displayCount()) : 1;
    if (m_TargetDisplay >= uint32_t(displays))
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    GetRenderManager().RemoveCamera(*this);
}

void Camera::MarkAllDirty()
{
    m_WorldToCameraDirty = m_ProjectionDirty = m_WorldToClipDirty = true;
}

void Camera::TransformChanged()
{
    m_WorldToCameraDirty = m_WorldToClipDirty = true;
}

void Camera::WindowSizeHasChanged()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

// While an explicit projection matrix is in force the new value has no effect on it:
// GetProjectionMatrix ignores the dirty flag until ResetProjectionMatrix.
void Camera::SetFieldOfView(float fov)
{
    m_FieldOfView = fov;
    m_ProjectionDirty = m_WorldToClipDirty = true;
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    m_ProjectionDirty = m_WorldToClipDirty = true;
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    m_ProjectionDirty = m_WorldToClipDirty = true;
}

void Camera::SetNear(float value)
{
    m_NearClip = value;
    m_ProjectionDirty = m_WorldToClipDirty = true;
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    m_ProjectionDirty = m_WorldToClipDirty = true;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ProjectionDirty = m_WorldToClipDirty = true;
    m_ImplicitAspect = false;
}

// Derives the ratio from the clipped pixel rectangle, so 800 by 600 gives 1.333. Zero height gives
// 1 instead of a division by zero.
void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect(false);
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_ProjectionDirty = m_WorldToClipDirty = true;
    m_ImplicitAspect = true;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_ImplicitProjection = false;
    m_WorldToClipDirty = true;
    // Elements 2 and 6 are row 2, columns 0 and 1, of the column-major matrix. Zero in both means
    // depth does not depend on x or y, and CalculateProjectionWithNear may rebuild the frustum
    // from this matrix. With a tilted near plane, the earlier m_ExplicitProjection and
    // m_StandardProjection stay in use.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        m_StandardProjection = false;
        m_ExplicitProjection = matrix;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    m_StandardProjection = true;
    m_ProjectionDirty = m_WorldToClipDirty = true;
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    m_RenderLoop->GetImageFilters().Add(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    m_RenderLoop->GetImageFilters().Remove(filter.component, filter.callback);
}

// No texture means the back buffer; the color and depth arguments are ignored then.
void Camera::SetTargetTexture(Object* texture, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (texture == nullptr)
    {
        RenderSurfaceBase* backColor = BackBufferColor();
        SetTargetBuffers(nullptr, 1, &backColor, BackBufferDepth(), nullptr);
    }
    else
        SetTargetBuffers(texture, 1, &color, depth, texture);
}

void Camera::SetTargetBuffers(Object* texture, int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                              Object* buffersTexture)
{
    count = std::clamp(count, 0, int(kMaxCameraColorSurfaces));
    const int textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    // For the same texture the surfaces are not compared and nothing changes. When neither the old
    // nor the new target has a texture, both IDs are 0, and only a full match of count, colour and
    // depth surfaces returns early.
    if (textureID == m_TargetTexture.GetInstanceID())
    {
        bool unchanged = count == m_TargetColorSurfaceCount && depth == m_TargetDepthSurface;
        for (int i = 0; unchanged && i < count; ++i)
            unchanged = colors[i] == m_TargetColorSurfaces[i];
        if (texture != nullptr || unchanged)
            return;
    }
    RenderManager& manager = GetRenderManager();
    // Both flags have to be read now: the first depends on target fields overwritten below, the
    // second on the manager before the camera is removed from it.
    const bool renderedToBackBuffer = !HasTargetTexture() && m_TargetBuffersTexture == nullptr;
    const bool wasCurrent = manager.GetCurrentCamera() == this;

    m_TargetTexture = PPtr<Object>(textureID);
    for (int i = 0; i < kMaxCameraColorSurfaces; ++i)
        m_TargetColorSurfaces[i] = i < count ? colors[i] : nullptr;
    m_TargetColorSurfaceCount = count;
    m_TargetDepthSurface = depth;
    m_TargetBuffersTexture = buffersTexture;

    if (IsAddedToManager())
    {
        manager.RemoveCamera(*this);
        manager.AddCamera(*this);
        if (wasCurrent && !renderedToBackBuffer && (texture != nullptr || buffersTexture != nullptr))
            manager.SetCurrentCamera(this);
    }
}

// Resolves the reference, so a destroyed texture counts as no target even though its ID is still
// stored.
bool Camera::HasTargetTexture() const
{
    return static_cast<Object*>(m_TargetTexture) != nullptr;
}

// One match is enough, colour or depth. Null surfaces never match, so passing null for one side
// tests the other alone.
bool Camera::DrawsInto(const RenderSurfaceBase* color, const RenderSurfaceBase* depth) const
{
    for (int i = 0; i < m_TargetColorSurfaceCount; ++i)
        if (m_TargetColorSurfaces[i] != nullptr && m_TargetColorSurfaces[i] == color)
            return true;
    return m_TargetDepthSurface != nullptr && m_TargetDepthSurface == depth;
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_WorldToCameraDirty && m_ImplicitWorldToCamera)
    {
        // View space looks down -z while the transform looks down +z, so z is negated after the
        // world-to-local step: a point 5 units ahead has local z 5 and view z -5. Scale is left
        // out so that a scaled object does not distort the view.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Transform* transform = TransformOf(*this);
        Matrix4x4f worldToLocal;
        worldToLocal.SetIdentity();
        if (transform != nullptr)
            worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        MultiplyMatrices4x4(&flip, &worldToLocal, &m_WorldToCamera);
        m_WorldToCameraDirty = false;
    }
    return m_WorldToCamera;
}

// Orthographic size is half the view height: size 5 with aspect 2 spans -10 to 10 across and -5 to
// 5 up.
Matrix4x4f Camera::CalculateProjection(float nearPlane, float farPlane) const
{
    Matrix4x4f m;
    if (m_Orthographic)
        m.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                   m_OrthographicSize, nearPlane, farPlane);
    else
        m.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
    return m;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ProjectionDirty && m_ImplicitProjection)
    {
        m_Projection = CalculateProjection(m_NearClip, m_FarClip);
        m_ProjectionDirty = false;
    }
    return m_Projection;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_WorldToClipDirty)
    {
        // The view matrix applies first, then the projection. Both getters refresh their own
        // caches, but they are reached only when m_WorldToClipDirty is set, so whatever dirties
        // either input has to raise that flag as well.
        MultiplyMatrices4x4(&GetProjectionMatrix(), &GetWorldToCameraMatrix(), &m_WorldToClip);
        m_WorldToClipDirty = false;
    }
    return m_WorldToClip;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f result;
    InvertMatrix4x4Full(GetWorldToCameraMatrix().GetPtr(), result.GetPtr());
    return result;
}

Vector3f Camera::GetPosition() const
{
    Transform* transform = TransformOf(*this);
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

Matrix4x4f Camera::CalculateProjectionWithNear(float n) const
{
    if (m_StandardProjection)
        return CalculateProjection(n, m_FarClip);
    // The explicit matrix is read as a perspective one: 2c / p00 is the frustum width at near
    // distance c, and f scales it to distance n. With p00 = 1, p02 = 0, c = 1 and n = 2, w and f
    // are both 2, left and right become -2 and 2, and the new element (0, 0) is 4 / 4 = 1, as
    // before. m_NearClip must not be 0.
    const Matrix4x4f& p = m_ExplicitProjection;
    const float c = m_NearClip;
    const float f = n / c;
    const float w = 2.0f * c / p.Get(0, 0);
    const float h = 2.0f * c / p.Get(1, 1);
    const float right = f * w * (p.Get(0, 2) + 1.0f) / 2.0f;
    const float left = f * w * ((p.Get(0, 2) + 1.0f) / 2.0f - 1.0f);
    const float top = f * h * (p.Get(1, 2) + 1.0f) / 2.0f;
    const float bottom = f * h * ((p.Get(1, 2) + 1.0f) / 2.0f - 1.0f);
    Matrix4x4f m;
    m.Get(0, 0) = 2.0f * n / (right - left);
    m.Get(0, 2) = (right + left) / (right - left);
    m.Get(1, 1) = 2.0f * n / (top - bottom);
    m.Get(1, 2) = (top + bottom) / (top - bottom);
    m.Get(2, 2) = -(m_FarClip + n) / (m_FarClip - n);
    m.Get(2, 3) = -2.0f * m_FarClip * n / (m_FarClip - n);
    m.Get(3, 2) = -1.0f;
    return m;
}

float Camera::GetProjectionNear() const
{
    if (m_ImplicitProjection)
        return m_NearClip;
    const Matrix4x4f& m = m_Projection;
    // Off-centre, skewed or tilted matrices are not measured; the stored clip value stands in.
    if (m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f || m.Get(1, 2) != 0.0f ||
        m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f)
        return m_NearClip;
    // Row 3 plus row 2 is the near plane, and its constant over the normal's length is the
    // distance. For near 1 and far 3, row 2 is (0, 0, -2, -3) and row 3 is (0, 0, -1, 0); the sum
    // (0, 0, -3, -3) gives 3 / 3 = 1.
    const Vector3f sum(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
    return -(m.Get(2, 3) + m.Get(3, 3)) / Magnitude(sum);
}

float Camera::GetProjectionFar() const
{
    if (m_ImplicitProjection)
        return m_FarClip;
    const Matrix4x4f& m = m_Projection;
    if (m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f || m.Get(1, 2) != 0.0f ||
        m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f)
        return m_FarClip;
    // The far plane is row 3 minus row 2: for near 1 and far 3 that is (0, 0, 1, 3), so 3 / 1 = 3.
    const Vector3f difference(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    return (m.Get(3, 3) - m.Get(2, 3)) / Magnitude(difference);
}

// zeroOrigin matters only for the window, which can lie at an offset; texture and surface
// rectangles already start at 0.
Rectf Camera::GetCameraTargetRect(bool zeroOrigin) const
{
    // A target texture counts with its size before its surfaces are created.
    if (const RenderTexture* texture = dynamic_cast<const RenderTexture*>(GetTargetTexture()))
        return Rectf(0.0f, 0.0f, float(texture->GetWidth()), float(texture->GetHeight()));
    const RenderSurfaceBase* color = m_TargetColorSurfaces[0];
    if (color != nullptr && !color->backBuffer && (HasTargetTexture() || m_TargetBuffersTexture != nullptr))
        return Rectf(0.0f, 0.0f, float(color->width), float(color->height));
    // This platform reports no further display by number: screen cameras use the window.
    Rectf window = GetRenderManager().GetWindowRect();
    if (zeroOrigin)
        window.x = window.y = 0.0f;
    return window;
}

// Clips the scaled viewport to the target. On an 800 by 600 target at the origin, a normalized x
// of -0.25 and width of 0.5 give -200 and 400, clipped to 0 and 200. A viewport wholly outside
// gets zero size, not a negative one.
Rectf Camera::GetPixelRect(bool zeroOrigin) const
{
    const Rectf t = GetCameraTargetRect(zeroOrigin);
    const Rectf& n = m_NormalizedViewPortRect;
    Rectf r(t.x + n.x * t.width, t.y + n.y * t.height, n.width * t.width, n.height * t.height);
    const float x = std::max(r.x, t.x);
    const float y = std::max(r.y, t.y);
    const float right = std::min(r.GetXMax(), t.GetXMax());
    const float top = std::min(r.GetYMax(), t.GetYMax());
    return Rectf(x, y, std::max(right - x, 0.0f), std::max(top - y, 0.0f));
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    if (r.width <= kMinViewportSize || r.height <= kMinViewportSize)
        return false;
    if (r.x >= 1.0f || r.GetXMax() <= 0.0f || r.y >= 1.0f || r.GetYMax() <= 0.0f)
        return false;
    // Written as a negated less-than so that a NaN plane is rejected too.
    if (!(m_NearClip < m_FarClip))
        return false;
    if (!m_Orthographic && m_NearClip <= 0.0f)
        return false;
    const float size = m_Orthographic ? m_OrthographicSize : m_FieldOfView;
    return std::fabs(size) >= kMinProjectionSize;
}

int Camera::CalculateRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const CameraFrameQueries& queries = GetCameraFrameQueries();
        path = queries.playerRenderingPath != nullptr ? queries.playerRenderingPath() : int(kRenderPathForward);
    }
    // The deferred lighting path needs the device's pre-pass support, a perspective camera and
    // render textures, and its render loop installed beside the forward and vertex-lit ones.
    if (path == kRenderPathPrePass && !(HasDeferredRenderPath() && GetGraphicsCaps().hasPrePassRenderLoop &&
                                        !m_Orthographic && RenderTexture::IsEnabled()))
        path = kRenderPathForward;
    // Has to follow the pre-pass fallback: a camera that just dropped to forward may have to drop
    // again to vertex lighting.
    if (path == kRenderPathForward && GetGraphicsCaps().shaderCaps < kMinForwardShaderCaps)
        path = kRenderPathVertexLit;
    return path;
}

// Pixels count from the target's own corner, since the zero-origin rectangle is used. The result
// is meaningful only when the projection succeeds; pass ok to find out.
Vector3f Camera::WorldToScreenPoint(const Vector3f& p, bool* ok) const
{
    Vector3f out;
    const bool projected = CameraProject(p, GetWorldToClipMatrix(), GetCameraToWorldMatrix(),
                                         RectfToRectInt(GetPixelRect(true)), out);
    if (ok != nullptr)
        *ok = projected;
    return out;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& p, bool* ok) const
{
    Matrix4x4f clipToWorld;
    // The inverse is not cached, so converting many points repeats the inversion for each.
    InvertMatrix4x4Full(GetWorldToClipMatrix().GetPtr(), clipToWorld.GetPtr());
    Vector3f out;
    const bool unprojected =
        CameraUnProject(p, clipToWorld, GetCameraToWorldMatrix(), RectfToRectInt(GetPixelRect(true)), out);
    if (ok != nullptr)
        *ok = unprojected;
    return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& p) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(p));
}

// Needs a non-empty pixel rectangle, as it divides by width and height. In a rectangle 800 wide
// starting at 0, x 200 becomes 0.25; z passes through unchanged.
Vector3f Camera::ScreenToViewportPoint(const Vector3f& p) const
{
    const Rectf r = GetPixelRect(true);
    return Vector3f((p.x - r.x) / r.width, (p.y - r.y) / r.height, p.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& p) const
{
    const Rectf r = GetPixelRect(true);
    return ScreenToWorldPoint(Vector3f(r.width * p.x + r.x, r.height * p.y + r.y, p.z));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& p) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetProjectionMatrix().GetPtr(), inverse.GetPtr());
    const float depth = (p.z - m_NearClip) / m_FarClip;
    const float ndc[4] = {2.0f * p.x - 1.0f, 2.0f * p.y - 1.0f, 2.0f * depth - 1.0f, 1.0f};
    const float* m = inverse.GetPtr();
    float q[4];
    for (int row = 0; row < 4; ++row)
        q[row] = m[row] * ndc[0] + m[4 + row] * ndc[1] + m[8 + row] * ndc[2] + m[12 + row] * ndc[3];
    // A w this close to zero has no finite point, so the result stays on the view axis at the
    // given depth.
    if (std::fabs(q[3]) <= kSingularW)
        return Vector3f(0.0f, 0.0f, p.z);
    return Vector3f(q[0] / q[3], q[1] / q[3], p.z);
}

float Camera::GetFarPlaneWorldWidth() const
{
    const Rectf r = GetPixelRect(true);
    const Vector3f left = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(right - left);
}

// The ray starts on the near plane, not at the camera, and is aimed at the same pixel one unit
// deeper, which serves perspective and orthographic cameras alike. If either unprojection fails,
// it leaves the camera position along world +z.
Ray Camera::ScreenPointToRay(float x, float y) const
{
    bool ok0 = false, ok1 = false;
    const Vector3f p0 = ScreenToWorldPoint(Vector3f(x, y, m_NearClip), &ok0);
    if (ok0)
    {
        const Vector3f p1 = ScreenToWorldPoint(Vector3f(x, y, m_NearClip + 1.0f), &ok1);
        if (ok1)
            return Ray(p0, Normalize(p1 - p0));
    }
    return Ray(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
}

// Fills the light part of results in three steps: active lights, the shadow casters among them,
// then per-object light lists. The planes, node sets, visible lists and shadow data in results
// must be ready beforehand.
void Camera::CullLightsForView(CullResults& results) const
{
    LightCullingParameters lightParameters;
    lightParameters.planes = results.parameters.planes;
    lightParameters.planeCount = results.parameters.planeCount;
    lightParameters.cameraCullingMask = m_CullingMask.m_Bits;
    lightParameters.nearClip = m_NearClip;
    lightParameters.farClip = m_FarClip;
    lightParameters.cameraPosition = GetPosition();
    lightParameters.cameraForward = GetCameraToWorldMatrix().MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
    lightParameters.worldToClip = GetWorldToClipMatrix();
    if (results.hasShadowCullingData)
    {
        const ShadowCullingData& shadows = results.shadowCullingData;
        lightParameters.shadowDistance = shadows.shadowDistance;
        lightParameters.useFadeSphere = shadows.useFadeSphere;
        lightParameters.fadeSphereCenter = shadows.fadeSphereCenter;
        lightParameters.fadeSphereRadius = shadows.fadeSphereRadius;
        // The callback captures nothing, so the shadow data travels as an untyped context pointer
        // into results, which outlives the CullLights call.
        lightParameters.isInShadowRange = [](const AABB& bounds, const void* context) {
            return IsInShadowRange(*static_cast<const ShadowCullingData*>(context), bounds);
        };
        lightParameters.shadowRangeContext = &shadows;
    }
    CullLights(lightParameters, results.activeLights);

    results.shadowCastingLights.clear();
    if (results.hasShadowCullingData && GetShadowQualitySettings().shadows != 0)
        for (size_t i = 0; i < results.activeLights.lights.size(); ++i)
        {
            ActiveLight& active = results.activeLights.lights[i];
            if (active.light->GetShadowSettings().m_Type == 0 || !active.shadowsVisible)
                continue;
            // The slot points into results and is valid only while results stays where it is. The
            // casting list holds indices into activeLights, whose order must not change
            // afterwards.
            active.shadowSlot = &results.shadowCullingData;
            results.shadowCastingLights.push_back(int32_t(i));
        }

    results.lightIndices.clear();
    // Cleared even when no per-object lists are wanted, so that offsets from an earlier culling
    // cannot be read. After the return below they are empty, without even a closing entry.
    for (dynamic_array<uint32_t>& offsets : results.lightOffsets)
        offsets.clear();
    if (!results.needsPerObjectLights)
        return;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const bool dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    for (int set = 0; set < kNodeSetCount; ++set)
    {
        dynamic_array<uint32_t>& offsets = results.lightOffsets[set];
        const NodeSet& nodes = results.parameters.sets[set];
        for (int32_t index : results.visible.visible[set])
        {
            // Pushed before the skip below so that each visible node has an entry, in visible-list
            // order. Node k owns the indices from offsets[k] up to offsets[k + 1], the last range
            // being closed after the loop: nodes with 2, 0 and 1 lights give 0, 2, 2, 3.
            offsets.push_back(uint32_t(results.lightIndices.size()));
            const RendererNode& node = nodes.nodes[index];
            if (node.renderer == nullptr || results.activeLights.lights.empty())
                continue;
            // GetTransformInfo does not refresh dirty data, so the transform information has to be
            // up to date by now.
            const TransformInfo& info = node.renderer->GetTransformInfo();
            CullPerObjectLights(results.activeLights, nodes.bounds[index], info.localAABB, info.worldMatrix,
                                info.invScale, 1u << node.layer, node.renderer->IsLightmapped(), dualLightmaps,
                                results.lightIndices);
        }
        offsets.push_back(uint32_t(results.lightIndices.size()));
    }
}

// The base class goes first, and the check keeps it from being registered twice.
void RegisterClass_Camera()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(Camera::kClassID, Behaviour::kClassID, "Camera", sizeof(Camera),
                          CreateObjectOfClass<Camera>, false);
}

// The renderer scene, renderer pool, grab-pass services and window query set up here last until
// CleanupClass_Camera, so a store added here needs its teardown there.
void InitializeClass_Camera()
{
    RegisterMessageHandler<&Camera::TransformChanged>(kOnTransformChanged);
    RegisterFieldNameAlias("Camera", "is ortho graphic", "orthographic");
    CreateRendererScene();
    CreateIntermediateRendererPool();
    RegisterShadowKeywords();
    InstallCameraGrabPassServices();
    SetWindowOriginQuery([](int& x, int& y) {
        const Rectf& window = GetRenderManager().GetWindowRect();
        x = int(window.x);
        y = int(window.y);
    });
}

void CleanupClass_Camera()
{
    // The hooks go before the scene and the pool, so that nothing called through them can find
    // these already destroyed.
    RemoveCameraGrabPassServices();
    SetWindowOriginQuery(nullptr);
    DestroyRendererScene();
    DestroyIntermediateRendererPool();
}
