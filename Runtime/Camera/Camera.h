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
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/BitField.h"
#include "Runtime/Transfer/MathTypeTransfers.h"

struct CullResults;
struct RenderSurfaceBase;
struct SceneCullingParameters;
class RenderLoop;
struct ImageFilter;
class RenderTexture;
class Shader;
struct RenderObjectData;
template <class T>
class dynamic_array;

/// Culling flags: cull an inactive or disabled camera too; use occlusion data; cull lights.
enum CullingFlags { kCullFlagForceEvenIfCameraIsNotActive = 1, kCullFlagOcclusionCull = 2, kCullFlagNeedsLighting = 4 };

/// Render flags of a camera's render operations.
enum CameraRenderFlags {
    kRenderFlagStandalone = 1,
    kRenderFlagSetRenderTarget = 2,
    kRenderFlagPrepareImageFilters = 4,
    kRenderFlagDontRestoreRenderState = 8,
    kRenderFlagSetRenderTargetFinal = 16,
    kRenderFlagExplicitShaderReplace = 32,
    kRenderFlagKeepIntermediateRenderers = 64
};

/// Depth texture mode bits.
enum { kDepthTexDepthBit = 1, kDepthTexDepthNormalsBit = 2 };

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
    /// The projection follows the camera's settings again (after SetProjectionMatrix).
    void ResetProjectionMatrix();
    /// Whether the projection follows the camera's settings (no SetProjectionMatrix since).
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    void SetDepth(float depth) { m_Depth = depth; }
    float GetDepth() const { return m_Depth; }
    void SetRenderingPath(int path) { m_RenderingPath = path; }
    int GetRenderingPath() const { return m_RenderingPath; }
    void SetTargetDisplay(uint32_t display) { m_TargetDisplay = display; }
    uint32_t GetTargetDisplay() const { return m_TargetDisplay; }
    /// The face drawn into when the target texture is a cube map (-1: none chosen).
    void SetTargetCubeFace(int face) { m_TargetCubeFace = face; }
    int GetTargetCubeFace() const { return m_TargetCubeFace; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetHDR() const { return m_HDR; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }

    /// Draws into the texture's surfaces, or into the back buffer for null.
    void SetTargetTexture(Object* texture, RenderSurfaceBase* color = nullptr, RenderSurfaceBase* depth = nullptr);
    /// A script's image effect joins or leaves the render loop's image filters; the scripting
    /// bridge calls them when a behaviour with "OnRenderImage" on the game object is enabled or
    /// disabled.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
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
    /// A 0..1 viewport position at a depth as camera-space x and y through the inverse
    /// projection (z kept): the deferred path's light quad corners.
    Vector3f ViewportToCameraPoint(const Vector3f& p) const;
    /// The world width of the pixel rect at the far plane.
    float GetFarPlaneWorldWidth() const;
    /// No camera renders in stereo here: the screen manager never reports stereoscopic output.
    bool GetStereoEnabled() const { return false; }

    void WindowSizeHasChanged();
    void TransformChanged();

    /// Culls for the render manager and standalone renders: lighting, plus occlusion when enabled.
    void Cull(CullResults& results);
    /// Culls for an on-demand render with the shader and tag as the results' replacement.
    void CullWithReplacement(Shader* replacementShader, const char* replacementTag, CullResults& results);
    /// The shared culling body: the guard against re-entry comes before any script message.
    void CustomCull(Shader* replacementShader, int32_t replacementTag, bool hasReplacementTag, int cullFlags,
                    CullResults& results);
    void CalculateCullingParameters(SceneCullingParameters& parameters) const;
    /// The six planes of the matrix with near and far planes along the camera's axis when the
    /// view follows the transform (or force is set); the base distance of the layer distances.
    void CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farPlane, float& baseDistance,
                                bool force) const;
    void CalculateCustomCullingParameters(SceneCullingParameters& parameters, const Plane* planes,
                                          int planeCount) const;
    bool IsCulling() const { return m_IsCulling; }

    /// The main render of a culled camera: set-up, render loop, after-scene steps, image
    /// effects, GUI layer and clean-up. Results no culling pass completed draw nothing.
    void Render(CullResults& results, int renderFlags);
    /// Culls and renders at once, outside the render manager's loop.
    void StandaloneRender(int renderFlags, Shader* replacementShader, const char* replacementTag);
    /// Makes target, viewport, matrices and built-in values current.
    void SetupRender(int renderFlags);
    /// Current camera of the render manager and set-up with target and viewport.
    void MakeCurrent();
    /// Clears the render rectangle as the clear flags say (colour only: just the colour).
    void Clear(bool colorOnly = false);
    void ClearNoSkybox(bool noDepth);
    /// Draws the sky box when the clear flags ask for one.
    void RenderSkybox();
    void SetCameraShaderProps();
    bool IsRendering() const { return m_IsRendering; }
    /// HDR when asked for, the device can render the HDR format, and the quality level has no
    /// anti-aliasing or the path is deferred lighting.
    bool CalculateUsingHDR() const;
    /// Whether the device can render into its default HDR render-texture format.
    static bool SupportsHDRRenderTextureFormat();
    /// Whether the camera draws into the image filters' intermediate texture.
    bool CalculateNeedsToRenderIntoRT() const;
    /// Whether the back buffer must be copied into the effects' texture before they run.
    bool GetUsesScreenForCompositing(bool forceIntoRT) const;
    /// The render rectangle: the whole intermediate texture, or the pixel rect.
    Rectf GetRenderRectangle() const;
    RenderLoop& GetRenderLoop() { return *m_RenderLoop; }
    Object* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    void SetCurrentTargetTexture(Object* texture) { m_CurrentTargetTexture = texture; }
    int GetDepthTextureMode() const { return m_DepthTextureMode; }
    /// Adds render objects to depth textures another pass made: the depth texture (bit 0 of the
    /// mode, when depth-stencil textures exist and the objects are not the leftovers; drawn with
    /// its own depth buffer or the current target's) and the depth-normals texture (bit 1, with
    /// the current target's depth); each returns to the camera's set-up afterwards.
    void RenderDepthTexturesForObjects(RenderTexture* depth, RenderTexture* depthNormals,
                                       dynamic_array<RenderObjectData>& objects, bool depthHasOwnBuffer,
                                       bool leftover, bool firstPass);
    void SetDepthTextureMode(int mode) { m_DepthTextureMode = mode; }
    int GetAntiAliasingForTarget() const;
    /// 0: by view or distance as the projection says; 1 by distance; 2 orthographic (by view depth).
    void SetTransparencySortMode(int mode) { m_TransparencySortMode = mode; }
    int GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetLayerCullDistances(const float distances[kLayerCount]);
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetReplacementShader(Shader* shader, const char* tag);
    /// The replacement shader when it dereferences, else null.
    Shader* GetReplacementShader() const;
    const Vector3f& GetVelocity() const { return m_Velocity; }

    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }

private:
    void MarkAllDirty();
    /// The two warnings of a camera asking for HDR that it cannot have.
    void WarnAboutUnusableHDR();
    /// Steps of Render.
    void DoRender(CullResults& results, int renderFlags);
    void RenderAfterScene();
    void RenderGUILayer();
    void PrepareCullResults(CullResults& results, int path, int cullFlags);
    void CullScene(CullResults& results);
    void UpdateDepthTextures(CullResults& results);
    void CleanupDepthTextures();
    /// Draws the textures the mode asks for; whether any was drawn.
    bool RenderDepthTextures(CullResults& results, int mode);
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
    int m_TargetCubeFace = -1;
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
    RenderLoop* m_RenderLoop = nullptr;
    Object* m_CurrentTargetTexture = nullptr;
    PPtr<Object> m_ReplacementShader;
    EngineString m_ReplacementTag;
    int m_DepthTextureMode = 0;
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    int m_TransparencySortMode = 0;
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

/// Draws one camera's culled objects in place of its render loop (tests); none: the render loop.
typedef void (*CameraRenderFunction)(Camera& camera, const CullResults& results, int renderFlags);
void SetCameraRenderFunction(CameraRenderFunction render);

/// The terrain step of culling, installed by the terrain module (none: no terrain is drawn). A
/// camera whose culling mask is not 0 calls it with itself and the mask before it gathers its node
/// lists, so the terrain's one-frame renderers join its own intermediate list.
typedef void (*CameraTerrainCullFunction)(Camera& camera, uint32_t cullingMask);
void SetCameraTerrainCullFunction(CameraTerrainCullFunction cull);

/// The terrain's own renderers of the camera being culled (its mesh trees), installed by the
/// terrain module: appended to the two lists that become the culling pass's terrain node set, so
/// that they are culled, drawn and cast shadows like any renderer.
typedef void (*CameraTerrainNodesFunction)(Camera& camera, dynamic_array<RendererNode>& nodes,
                                           dynamic_array<AABB>& bounds);
void SetCameraTerrainNodesFunction(CameraTerrainNodesFunction collect);

void RegisterClass_Camera();
void InitializeClass_Camera();
void CleanupClass_Camera();
