// The camera component (class 20): a viewpoint with its view and projection, the part of its
// target it draws into, what it clears, the layers it sees and its render path. It joins the
// render manager while enabled and active. Culling and rendering here are the least the render
// manager needs: plane culling of the scene with visibility bookkeeping, and a render that hands
// the camera to the installed render function (the render loop) and ends its one-frame draws.
#pragma once

#include <cstdint>

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

struct CullResults;
struct RenderSurfaceBase;

/// A layer mask serialized as "BitField" with one "m_Bits" ("unsigned int").
struct BitField {
    uint32_t m_Bits = 0;
};
template <>
struct SerializeTraits<BitField> : SerializeValueTypeTraits<BitField>
{
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction>
    static void Transfer(BitField& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Bits, "m_Bits");
    }
};

enum CameraClearFlags { kClearSkybox = 1, kClearSolidColor = 2, kClearDepthOnly = 3, kClearNothing = 4 };
enum RenderingPath { kRenderPathUsePlayerSettings = -1, kRenderPathVertexLit = 0, kRenderPathForward = 1,
                     kRenderPathPrePass = 2 };
enum { kMaxCameraColorSurfaces = 4 };

class Camera : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kCameraClassID };
    enum { kSerializedVersion = 2 };

    explicit Camera(MemoryLabel label);
    ~Camera() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    DECLARE_OBJECT_SERIALIZE()

    // Settings.
    void SetClearFlags(int flags) { m_ClearFlags = flags; }
    int GetClearFlags() const { return m_ClearFlags; }
    void SetBackgroundColor(const ColorRGBA& color) { m_BackGroundColor = color; }
    const ColorRGBA& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetFieldOfView(float fov);
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetOrthographicSize(float size);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographic(bool orthographic);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetNear(float value);
    void SetFar(float value);
    float GetNear() const { return m_NearClip; }
    float GetFar() const { return m_FarClip; }
    void SetAspect(float aspect);
    void ResetAspect();
    float GetAspect() const { return m_Aspect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void SetDepth(float depth) { m_Depth = depth; }
    float GetDepth() const { return m_Depth; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }

    /// Draws into the texture's surfaces, or into the back buffer for null.
    void SetTargetTexture(Object* texture, RenderSurfaceBase* color = nullptr, RenderSurfaceBase* depth = nullptr);
    void SetTargetBuffers(Object* texture, int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                          Object* buffersTexture);
    /// Whether the target texture reference dereferences.
    bool HasTargetTexture() const;
    /// The target texture, or null.
    Object* GetTargetTexture() const { return m_TargetTexture; }
    /// Whether one of the camera's target surfaces is one of the two.
    bool DrawsInto(const RenderSurfaceBase* color, const RenderSurfaceBase* depth) const;

    // Queries.
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    Vector3f GetPosition() const;
    float GetProjectionNear() const;
    float GetProjectionFar() const;
    Matrix4x4f CalculateProjection(float nearPlane, float farPlane) const;
    Matrix4x4f CalculateProjectionWithNear(float nearPlane) const;
    Rectf GetCameraTargetRect(bool zeroOrigin) const;
    Rectf GetPixelRect(bool zeroOrigin) const;
    bool IsValidToRender() const;
    /// The path used: -1 resolved through the player settings' path, deferred only where it can
    /// run, forward only on shader level 20 and up.
    int CalculateRenderingPath() const;

    Vector3f WorldToScreenPoint(const Vector3f& p, bool* ok = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& p, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& p) const;
    Vector3f ScreenToViewportPoint(const Vector3f& p) const;
    Vector3f ViewportToWorldPoint(const Vector3f& p) const;
    Ray ScreenPointToRay(float x, float y) const;

    void WindowSizeHasChanged();
    void TransformChanged();

    /// Plane culling of the renderer scene and of the frame's one-frame draws; marks what it sees.
    void Cull(CullResults& results);
    /// Hands the camera to the render function, then ends the draws aimed at this camera alone.
    void Render(const CullResults& results, int renderFlags);

    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }

private:
    void MarkAllDirty();
    /// The active lights of the view and the lights of each visible renderer.
    void CullLightsForView(CullResults& results) const;

    mutable Matrix4x4f m_WorldToCamera;
    mutable Matrix4x4f m_Projection;
    mutable Matrix4x4f m_WorldToClip;
    Matrix4x4f m_ExplicitProjection;
    PPtr<Object> m_TargetTexture;
    RenderSurfaceBase* m_TargetColorSurfaces[kMaxCameraColorSurfaces] = {};
    int m_TargetColorSurfaceCount = 1;
    RenderSurfaceBase* m_TargetDepthSurface = nullptr;
    Object* m_TargetBuffersTexture = nullptr;
    uint32_t m_TargetDisplay = 0;
    IntermediateRenderers m_IntermediateRenderers;
    int m_ClearFlags = 0;
    ColorRGBA m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    BitField m_CullingMask;
    uint32_t m_EventMask = ~0u;
    float m_Depth = 0.0f;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_OrthographicSize = 0.0f;
    float m_FieldOfView = 0.0f;
    float m_NearClip = 0.0f;
    float m_FarClip = 0.0f;
    int m_RenderingPath = 0;
    float m_LayerCullDistances[kLayerCount] = {};
    float m_Aspect = 1.0f;
    mutable bool m_WorldToCameraDirty = true;
    mutable bool m_ProjectionDirty = true;
    mutable bool m_WorldToClipDirty = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_StandardProjection = true;
    bool m_ImplicitAspect = true;
    bool m_Orthographic = false;
    bool m_OcclusionCulling = true;
    bool m_LayerCullSpherical = false;
    bool m_HDR = false;
    bool m_IsRendering = false;
    bool m_IsCulling = false;
    float m_StereoSeparation = 0.022f;
    float m_StereoConvergence = 10.0f;
};

/// Meta flag of the fields the inspector shows with a debug-only editor.
enum { kCameraDebugFieldMetaFlags = 0x800 };

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    uint32_t clearFlags = uint32_t(m_ClearFlags);
    transfer.Transfer(clearFlags, "m_ClearFlags", kCameraDebugFieldMetaFlags);
    m_ClearFlags = int(clearFlags);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kCameraDebugFieldMetaFlags);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kCameraDebugFieldMetaFlags);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}

/// Renders one camera's culled objects: filled by the render loop; none draws nothing.
typedef void (*CameraRenderFunction)(Camera& camera, const CullResults& results, int renderFlags);
void SetCameraRenderFunction(CameraRenderFunction render);

void RegisterClass_Camera();
void InitializeClass_Camera();
void CleanupClass_Camera();
