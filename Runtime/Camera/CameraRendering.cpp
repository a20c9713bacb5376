// Camera rendering: what happens between the render manager asking a culled camera to render and
// its pixels being in its target (set-up of target, viewport, matrices and built-in values, the
// render loop, after-scene steps, image effects, the GUI layer and the clean-up), and the on-demand
// render of a single camera.
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderingDeviceOperations.h"
#include "Runtime/Camera/SkyboxGeometry.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {
const float kMinShaderDeltaTime = 0.005f;
const float kMaxShaderDeltaTime = 0.2f;
const float kGammaGrey = 0.5f;
const float kPi = 3.14159265358979323846f;

CameraFrameQueries s_FrameQueries;
CameraRenderFunction s_RenderFunction = nullptr;

// Keeps the reciprocals sent to shaders finite: a paused or missing clock gives 0, which becomes
// 0.005 and a reciprocal of 200.
float ClampShaderDeltaTime(float dt)
{
    return std::min(std::max(dt, kMinShaderDeltaTime), kMaxShaderDeltaTime);
}
}

void SetCameraRenderFunction(CameraRenderFunction render)
{
    // Null is allowed: DoRender then runs the camera's own render loop directly.
    s_RenderFunction = render;
}

void SetCameraFrameQueries(const CameraFrameQueries& queries)
{
    s_FrameQueries = queries;
}

const CameraFrameQueries& GetCameraFrameQueries()
{
    return s_FrameQueries;
}

ShadowQualitySettings GetShadowQualitySettings()
{
    // The defaults stand when no query is installed, and also for any field the query leaves
    // untouched.
    ShadowQualitySettings settings;
    if (s_FrameQueries.shadowQuality != nullptr)
        s_FrameQueries.shadowQuality(settings);
    return settings;
}

void Camera::SetLayerCullDistances(const float distances[kLayerCount])
{
    std::copy(distances, distances + kLayerCount, m_LayerCullDistances);
}

bool Camera::SupportsHDRRenderTextureFormat()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const int format = device->GetDefaultHDRRenderTextureFormat();
    // The range test comes first because the format is used as an index into the capability table.
    return format >= 0 && format < kRTFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format];
}

bool Camera::CalculateUsingHDR() const
{
    if (!m_HDR || !SupportsHDRRenderTextureFormat())
        return false;
    const int antiAliasing = s_FrameQueries.qualityAntiAliasing ? s_FrameQueries.qualityAntiAliasing() : 0;
    // With quality anti-aliasing on, HDR is kept only on the pre-pass path, for which
    // GetAntiAliasingForTarget always answers one sample.
    return antiAliasing == 0 || CalculateRenderingPath() == kRenderPathPrePass;
}

int Camera::GetAntiAliasingForTarget() const
{
    RenderTexture* target = dynamic_cast<RenderTexture*>(GetTargetTexture());
    if (target != nullptr && GetGraphicsCaps().hasMultiSample && CalculateRenderingPath() != kRenderPathPrePass)
        return target->GetAntiAliasing();
    return 1;
}

bool Camera::CalculateNeedsToRenderIntoRT() const
{
    if (CalculateRenderingPath() == kRenderPathPrePass)
        return true;
    const int qualityAntiAliasing = s_FrameQueries.qualityAntiAliasing ? s_FrameQueries.qualityAntiAliasing() : 0;
    // A multisampled quality level wins over opaque image filters: they do not force the camera
    // into an intermediate texture then. The pre-pass path has already been answered above and
    // needs one regardless.
    if (GetGraphicsCaps().hasMultiSample && qualityAntiAliasing > 1)
        return false;
    return m_RenderLoop != nullptr && m_RenderLoop->GetImageFilters().HasOpaqueFilters();
}

// True means the camera draws straight into its own surfaces: SetupRender then leaves the current
// target null and takes no image filter temporary.
bool Camera::GetUsesScreenForCompositing(bool forceIntoRT) const
{
    if (forceIntoRT || HasTargetTexture())
        return false;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || m_TargetColorSurfaces[0] != device->GetBackBufferColorSurface())
        return false;
    const int qualityAntiAliasing = s_FrameQueries.qualityAntiAliasing ? s_FrameQueries.qualityAntiAliasing() : 0;
    const bool multisampledBackBuffer = qualityAntiAliasing >= 2 && GetGraphicsCaps().hasMultiSample;
    // A camera that clears only depth, or nothing, draws over colour already in the back buffer,
    // which a separate texture would not contain.
    return multisampledBackBuffer || (m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor);
}

Rectf Camera::GetRenderRectangle() const
{
    RenderTexture* current = dynamic_cast<RenderTexture*>(m_CurrentTargetTexture);
    // The filters' temporaries are filled from their origin, so the camera's offset on screen must
    // not be applied. A camera with pixel rectangle 100, 50, 400, 300 drawing into a 400 by 300
    // temporary gets 0, 0, 400, 300.
    if (current != nullptr && m_RenderLoop != nullptr &&
        (current == m_RenderLoop->GetImageFilters().GetFirstTemporary() ||
         current == m_RenderLoop->GetImageFilters().GetSecondTemporary()))
        return Rectf(0.0f, 0.0f, float(current->GetWidth()), float(current->GetHeight()));
    return GetPixelRect(false);
}

// The order matters: depth textures come first because drawing them changes the active target,
// then set-up, scene, after-scene steps, image filters and GUI. Temporaries are released last,
// since the earlier steps may still read them.
void Camera::Render(CullResults& results, int renderFlags)
{
    if (!IsValidToRender() || !results.culled)
    {
        // The one-frame renderers queued for this camera would otherwise pile up frame after frame.
        m_IntermediateRenderers.Clear(0);
        return;
    }
    // The pre-render and post-render messages run while the flag is set, so a handler that renders
    // this same camera again ends here instead of overwriting the state of the render in progress.
    if (m_IsRendering)
    {
        ReportLogMessage("Attempting to render from a camera that is currently rendering. Create a copy of the "
                         "camera (Camear.CopyFrom) if you wish to do this.",
                         0, "", __LINE__, kLogModeScriptWarning, this);
        return;
    }
    m_IsRendering = true;

    const Vector3f position = GetPosition();
    const float deltaTime = s_FrameQueries.deltaTime ? s_FrameQueries.deltaTime() : 0.0f;
    // A frame time of 0 gives zero velocity rather than a division by zero. Moving 2 units in 0.02
    // seconds gives 100 units per second.
    m_Velocity = deltaTime > 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f(0.0f, 0.0f, 0.0f);
    m_LastPosition = position;
    GetRenderManager().SetCurrentCamera(this);

    UpdateDepthTextures(results);
    // Only this call prepares the image filters. MakeCurrent and the restore in StandaloneRender
    // go through SetupRender without the flag, so they leave the filters' temporaries as they are.
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);
    DoRender(results, renderFlags);

    // Enabled is tested again after the scene, because a message handler may have switched the
    // camera off meanwhile. A standalone render goes on regardless, since it also serves disabled
    // cameras.
    if ((renderFlags & kRenderFlagStandalone) != 0 || GetEnabled())
    {
        if (results.replacementShader == nullptr)
            RenderAfterScene();
        m_RenderLoop->ApplyImageFilters(dynamic_cast<RenderTexture*>(GetTargetTexture()), false);
    }
    // During the scene this may have pointed at a filter temporary. It goes back to the camera's
    // real target before the GUI is drawn and before the temporaries are released.
    m_CurrentTargetTexture = GetTargetTexture();
    m_IsRendering = false;

    if ((renderFlags & kRenderFlagExplicitShaderReplace) == 0 &&
        ((renderFlags & kRenderFlagStandalone) != 0 || GetEnabled()))
        RenderGUILayer();
    if ((renderFlags & kRenderFlagKeepIntermediateRenderers) == 0)
        m_IntermediateRenderers.Clear(0);
    m_RenderLoop->ReleaseTemporaryTextures();
    m_RenderLoop->GetImageFilters().ReleaseFrameTemporaries();
    CleanupDepthTextures();
}

void Camera::DoRender(CullResults& results, int renderFlags)
{
    // A render with an explicit replacement shader sends neither message, so scripts do not see it
    // as a normal frame of the camera.
    const bool messages = (renderFlags & kRenderFlagExplicitShaderReplace) == 0;
    if (messages)
        if (GameObject* gameObject = GetGameObject())
            gameObject->SendEngineMessage(kOnPreRender);
    if (s_RenderFunction != nullptr)
        s_RenderFunction(*this, results, renderFlags);
    else
        m_RenderLoop->Render(results.renderPath, results, false);
    if (messages)
        if (GameObject* gameObject = GetGameObject())
            gameObject->SendEngineMessage(kOnPostRender);
    if (GfxDevice* device = GetGfxDevice())
        device->SetNormalizationBackface(0, false);
    // Shaders whose programs failed are replaced between draws, never during a pass set-up.
    Shader::ReleasePendingQuelmarShaders();
}

void Camera::SetupRender(int renderFlags)
{
    GfxDevice* device = GetGfxDevice();
    const bool hdr = CalculateUsingHDR();
    const bool intoRT = CalculateNeedsToRenderIntoRT();
    ImageFilters& filters = m_RenderLoop->GetImageFilters();
    if ((renderFlags & kRenderFlagPrepareImageFilters) != 0)
        filters.Prepare(intoRT, hdr, GetAntiAliasingForTarget());

    // Null stands for the camera's own colour and depth surfaces, which are bound further down.
    m_CurrentTargetTexture = nullptr;
    if (!GetUsesScreenForCompositing(intoRT))
    {
        // With the final-target flag the filters' current target is used, otherwise their first
        // temporary. When the filters have none, the camera's target texture takes its place.
        RenderTexture* intermediate = (renderFlags & kRenderFlagSetRenderTargetFinal) != 0
                                          ? filters.GetCurrentTarget()
                                          : filters.GetFirstTemporary();
        m_CurrentTargetTexture = intermediate;
        if (m_CurrentTargetTexture == nullptr)
            m_CurrentTargetTexture = GetTargetTexture();
    }

    const Rectf pixelRect = GetPixelRect(false);
    const RectInt viewport = RectfToRectInt(pixelRect);
    const int currentViewport[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    // Recorded before the device test, so the render manager knows the viewport even when there is
    // no device.
    GetRenderManager().SetCurrentViewport(currentViewport);

    if (device == nullptr)
        return;
    // Without this flag no target or device viewport is touched; only the matrices and shader
    // values are set. StandaloneRender relies on that when it passes 0 for the previous camera.
    if ((renderFlags & kRenderFlagSetRenderTarget) != 0)
    {
        if (m_TargetDisplay != 0 && s_FrameQueries.drawToDisplay != nullptr)
            s_FrameQueries.drawToDisplay(m_TargetDisplay);
        if (!RenderTexture::IsEnabled())
            m_CurrentTargetTexture = nullptr;
        RenderTexture* current = dynamic_cast<RenderTexture*>(m_CurrentTargetTexture);
        if (current != nullptr && !current->IsCreated())
            current->Create();
        if (current != nullptr)
        {
            // The face counts only for cube targets; other textures are always bound at face 0.
            const int face = current->GetDimension() == kTexDimCube ? m_TargetCubeFace : 0;
            RenderTexture::SetActive(current, 0, face);
        }
        else
        {
            RenderTexture::SetActiveTargets(m_TargetColorSurfaceCount, m_TargetColorSurfaces, m_TargetDepthSurface,
                                            dynamic_cast<RenderTexture*>(m_TargetBuffersTexture), 0, 0, 0);
            // From here on the current target names what is really bound, so GetRenderRectangle
            // below works with the right texture.
            m_CurrentTargetTexture = m_TargetBuffersTexture;
        }
        // For a camera on another display the device viewport is not set here.
        if (m_TargetDisplay == 0)
        {
            RectInt target;
            // The back buffer takes the camera's own viewport. A texture takes GetRenderRectangle,
            // which covers the whole of a filter temporary.
            if (device->GetActiveRenderColorSurface(0) == device->GetBackBufferColorSurface())
                target = viewport;
            else
                target = RectfToRectInt(GetRenderRectangle());
            target = FlipRectForDevice(device, target);
            device->SetViewport(target.x, target.y, target.width, target.height);
        }
    }
    device->SetProjectionMatrix(GetProjectionMatrix());
    device->SetViewMatrix(GetWorldToCameraMatrix());
    SetCameraShaderProps();
}

void Camera::MakeCurrent()
{
    GetRenderManager().SetCurrentCamera(this);
    // Image filters are not prepared here, so their temporaries stay those of the last prepared
    // render.
    SetupRender(kRenderFlagStandalone | kRenderFlagSetRenderTarget);
}

// Fills the built-in shader values from the camera's transform, projection and clock. SetupRender
// calls it after setting the projection and view matrices. Without a transform both camera
// matrices are identity.
void Camera::SetCameraShaderProps()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    BuiltinShaderParams& params = device->GetBuiltinParamValues();
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Transform>() : nullptr;
    const Vector3f position = GetPosition();
    params.SetVectorParam(kShaderVecWorldSpaceCameraPos, Vector4f(position.x, position.y, position.z, 0.0f));
    Matrix4x4f worldToCamera, cameraToWorld;
    worldToCamera.SetIdentity();
    cameraToWorld.SetIdentity();
    if (transform != nullptr)
    {
        worldToCamera = transform->GetWorldToLocalMatrixNoScale();
        cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
    }
    params.SetMatrixParam(kShaderMatWorldToCamera, worldToCamera);
    params.SetMatrixParam(kShaderMatCameraToWorld, cameraToWorld);
    if (Quelmar::PropertySheet* globals = GetGlobalProperties())
    {
        Matrix4x4f rotation = cameraToWorld;
        // Dropping the translation leaves the pure rotation. Multiplying by the mirror on the
        // right then negates its second column, which flips the camera's y axis.
        rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
        Matrix4x4f mirror, reflection;
        mirror.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        MultiplyMatrices4x4(&rotation, &mirror, &reflection);
        globals->SetArray(FastPropertyName("_Reflection"), 16, reflection.GetPtr());
    }
    SetClippingPlaneParams(*device);

    const float t = float(GetObjectModelTime());
    // Fixed multiples of the time save shaders the arithmetic: at t = 40 the vector is 2, 40, 80,
    // 120.
    params.SetVectorParam(kShaderVecTime, Vector4f(t / 20.0f, t, 2.0f * t, 3.0f * t));
    params.SetVectorParam(kShaderVecSinTime,
                          Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    params.SetVectorParam(kShaderVecCosTime,
                          Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Wrapping at pi keeps the values small however long the player runs. At t = 4 they are about
    // 0.858, 1.717, 2.575 and 0.292.
    params.SetVectorParam(kShaderVecPiTime, Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi),
                                                     std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)));
    const float dt = ClampShaderDeltaTime(s_FrameQueries.deltaTime ? s_FrameQueries.deltaTime() : 0.0f);
    const float sdt =
        ClampShaderDeltaTime(s_FrameQueries.smoothDeltaTime ? s_FrameQueries.smoothDeltaTime() : 0.0f);
    params.SetVectorParam(kShaderVecDeltaTime, Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));

    const float n = GetProjectionNear();
    const float f = GetProjectionFar();
    // The sign in x tells shaders whether the device flips the projection.
    params.SetVectorParam(kShaderVecProjectionParams,
                          Vector4f(device->GetInvertProjectionMatrixFlag() ? -1.0f : 1.0f, n, f, 1.0f / f));
    const Rectf screen = GetPixelRect(true);
    // The last two hold one plus the size of a pixel: a width of 1000 gives 1.001.
    params.SetVectorParam(kShaderVecScreenParams, Vector4f(screen.width, screen.height, 1.0f + 1.0f / screen.width,
                                                           1.0f + 1.0f / screen.height));
    const float farOverNear = f / n;
    // Lets shaders turn a depth buffer value d into distance by one reciprocal. With near 1 and
    // far 100 the vector is -99, 100, -0.99, 1: 1 / (z * d + w) gives 1 at d = 0 and 100 at d = 1,
    // and 1 / (x * d + y) gives the same as a fraction of far. Near must not be 0.
    params.SetVectorParam(kShaderVecZBufferParams,
                          Vector4f(1.0f - farOverNear, farOverNear, (1.0f - farOverNear) / f, farOverNear / f));
    const float grey = IsActiveColorSpaceLinear() ? GammaToLinearSpace(kGammaGrey) : kGammaGrey;
    params.SetVectorParam(kShaderVecColorSpaceGrey, Vector4f(grey, grey, grey, 0.5f));
}

void Camera::Clear(bool colorOnly)
{
    uint32_t flags;
    switch (m_ClearFlags)
    {
        case kClearSkybox:
        case kClearSolidColor: flags = kGfxClearAll; break;
        case kClearDepthOnly: flags = kGfxClearDepth | kGfxClearStencil; break;
        case kClearNothing: flags = 0; break;
        default: flags = kGfxClearAll; break;
    }
    // A camera that clears only depth has no colour flag, so a colour-only clear leaves nothing to
    // do and returns below.
    if (colorOnly)
        flags &= kGfxClearColor;
    GfxDevice* device = GetGfxDevice();
    if (flags == 0 || device == nullptr)
        return;
    ColorRGBA color = m_BackGroundColor;
    // The background colour is stored in gamma space and must be converted before it is written to
    // a linear target.
    if (IsActiveColorSpaceLinear())
        color = GammaToLinearSpace(color);
    const RectInt rect = FlipRectForDevice(device, RectfToRectInt(GetRenderRectangle()));
    // A device clear is bounded by the scissor, not by the viewport. Without it a camera covering
    // part of the target would wipe what others drew beside it.
    device->SetScissorRect(rect.x, rect.y, rect.width, rect.height);
    const float clearColor[4] = {color.r, color.g, color.b, color.a};
    const uint64_t start = GetMonotonicNanoseconds();
    device->Clear(flags, clearColor, 1.0f, 0);
    device->GetFrameStats().counters.clearTicks += int64_t(GetMonotonicNanoseconds() - start);
    // Left on, the scissor would clip the draws that follow.
    device->DisableScissor();
}

void Camera::RenderSkybox()
{
    if (m_ClearFlags != kClearSkybox)
        return;
    RenderSettings* settings = GetRenderSettingsIfExists();
    if (settings == nullptr)
        return;
    RenderSkyboxMaterial(PPtr<Object>(settings->GetSkyboxMaterialID()), *this);
}

void Camera::RenderAfterScene()
{
    if (GameObject* gameObject = GetGameObject())
    {
        Behaviour* flareLayer = dynamic_cast<Behaviour*>(gameObject->QueryComponentOfClass(kFlareLayerClassID));
        if (flareLayer != nullptr && flareLayer->GetEnabled())
            if (FlareManager* flares = GetFlareManagerIfExists())
                flares->RenderFlares();
    }
    // Runs even without a flare layer, and after the flares when there is one.
    GetRenderManager().InvokeOnRenderObject();
}

void Camera::RenderGUILayer()
{
    GameObject* gameObject = GetGameObject();
    GUILayer* layer = gameObject != nullptr ? gameObject->QueryComponent<GUILayer>() : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        layer->Render(*this);
}

// Renders this camera on demand, possibly in the middle of another camera's render, and then puts
// the device and the previous camera back unless the flags decline it.
void Camera::StandaloneRender(int renderFlags, Shader* replacementShader, const char* replacementTag)
{
    GfxDevice* device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    manager.UpdateAllRenderers();
    const bool restore = (renderFlags & kRenderFlagDontRestoreRenderState) == 0 && device != nullptr;

    int savedViewport[4] = {};
    // Resolved back to a camera only after the render, whose message handlers may have destroyed
    // it; hence the null test before its set-up.
    PPtr<Camera> savedCamera(manager.GetCurrentCamera());
    RenderTexture* savedTexture = RenderTexture::GetActive();
    Matrix4x4f savedWorld, savedView, savedProjection;
    if (restore)
    {
        device->GetViewport(savedViewport);
        savedWorld = device->GetWorldMatrix();
        savedView = device->GetViewMatrix();
        savedProjection = device->GetProjectionMatrix();
    }

    manager.SetCurrentCamera(this);
    // Must come before culling, since the aspect shapes the frustum that decides what is visible.
    if (m_ImplicitAspect)
        ResetAspect();
    CullResults results;
    CullWithReplacement(replacementShader, replacementTag, results);

    bool beganFrame = false;
    // The call may arrive inside a frame or outside one. Only a frame begun here is ended here, on
    // the early return as well, so an enclosing frame stays open.
    if (device != nullptr && !device->IsInsideFrame())
    {
        device->BeginFrame();
        beganFrame = true;
    }
    if (device != nullptr && !device->IsValidState())
    {
        if (beganFrame)
            device->EndFrame();
        return;
    }
    // The standalone flag lets a disabled camera run its image filters and GUI layer. A
    // replacement shader adds the flag that leaves out the GUI and the render messages.
    Render(results, renderFlags | kRenderFlagStandalone |
                        (replacementShader != nullptr ? kRenderFlagExplicitShaderReplace : 0));

    if (restore)
    {
        Camera* previous = savedCamera;
        manager.SetCurrentCamera(previous);
        // Brings back the previous camera's viewport record and shader values. It also overwrites
        // the device's view and projection matrices, so the saved ones must be set after it.
        if (previous != nullptr)
            previous->SetupRender(0);
        RenderTexture::SetActive(savedTexture);
        device->SetViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
        // The view first: setting it resets the world matrix.
        device->SetViewMatrix(savedView);
        device->SetWorldMatrix(savedWorld);
        device->SetProjectionMatrix(savedProjection);
        // Computed again because the matrices have changed since the set-up above last did so.
        SetClippingPlaneParams(*device);
    }
    if (beganFrame)
        device->EndFrame();
}
