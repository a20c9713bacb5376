/*
 * Lights a render queue in screen space: the objects are drawn once for normals, depth and
 * stencil, the lights are drawn into a light buffer using these, and the objects are drawn again
 * reading that buffer. RenderDeferredLightingQueue runs the stages in this order, because later
 * stages read what earlier ones left. The stencil links them: the base pass marks pixels with
 * lightmap, shadow-distance and layer bits, and the light draws test them. Objects without a
 * usable deferred subshader leave through the leftovers. Textures that must outlive a stage are
 * handed to the render loop's temporary list.
 */
#include "Runtime/Renderers/DeferredRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightmapSetup.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderingDeviceOperations.h"
#include "Runtime/Camera/ShadowBlur.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/LightVolumeMeshes.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/SheetTextureEntry.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"

using Quelmar::kLightModePrePassBase;
using Quelmar::kLightModePrePassFinal;

namespace {
const int kCameraPixelSize = -1;
const int kReadWriteLinear = 1;
const uint32_t kClearColorOnly = 1;
const uint32_t kClearAll = 7;
const int kFallbackLightBufferSize = 16;
const float kIcosahedronMaxScreenHeight = 0.25f;
// The base pass accepts fades up to one sixteenth apart as the same set-up, while the final pass
// uses the much tighter tolerance below. Fades of 0.50 and 0.55 therefore share a set-up in the
// base pass but not in the final one.
const float kBaseStateLODFadeTolerance = 0.0625f;
const float kFinalStateTolerance = 1e-6f;
/// The cookie is sampled at its sharpest level: the light shape's screen derivatives say nothing
/// about the cookie's scale.
const float kCookieMipBias = -8.0f;
/// 2·sqrt(pi): the constant spherical-harmonics term that gives the ambient colour.
const float kAmbientSHScale = 3.5449078f;

const char* const kLightingShader = "Hidden/Internal-PrePassLighting";
const char* const kCombineShader = "Hidden/Internal-CombineDepthNormals";
const char* const kCollectShader = "Hidden/Internal-PrePassCollectShadows";
const int kShadowTypeHard = 1;
const int kShadowTypeSoft = 2;
const int kQualityHardShadowsOnly = 1;
// The order must follow the shapes of DeferredLightShape counted from kLightShapeIcosahedron,
// because LightMesh subtracts that value to get the index.
const char* const kLightMeshNames[3] = {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"};

// Zero stands for a material that has not been looked up yet. ResetDeferredLightingResources puts
// these handles, the report flags and the meshes below back to their starting values.
int32_t s_LightingMaterial = 0;
int32_t s_CombineMaterial = 0;
int32_t s_CollectMaterial = 0;
bool s_ReportedMissing = false;
bool s_ReportedMissingCollect = false;
PPtr<Mesh> s_LightMeshes[3];

Material* LightingMaterial()
{
    return Material::GetMaterialOfNamedShader(s_LightingMaterial, kLightingShader, kHideAndDontSaveHideFlags);
}

Material* CombineMaterial()
{
    return Material::GetMaterialOfNamedShader(s_CombineMaterial, kCombineShader, kHideAndDontSaveHideFlags);
}

Material* CollectMaterial()
{
    return Material::GetMaterialOfNamedShader(s_CollectMaterial, kCollectShader, kHideAndDontSaveHideFlags);
}

// Loads a light volume mesh on first use and keeps it. A failed load stores null, so the next call
// tries again. The quad has no mesh and must not be passed, since its index would not belong to
// the table.
Mesh* LightMesh(DeferredLightShape shape)
{
    const int index = int(shape) - int(kLightShapeIcosahedron);
    Mesh* mesh = s_LightMeshes[index];
    if (mesh == nullptr)
    {
        RegisterLightVolumeMeshes();
        mesh = static_cast<Mesh*>(GetBuiltinResourceManager().GetResource(Mesh::kClassID, kLightMeshNames[index]));
        s_LightMeshes[index] = PPtr<Mesh>(mesh);
    }
    return mesh;
}

/// A missing lighting shader skips every light, a missing light mesh the lights drawn with it (the
/// fallback light buffer stands in when none is drawn); reported once.
void ReportMissingOnce(const char* what)
{
    if (s_ReportedMissing)
        return;
    s_ReportedMissing = true;
    ErrorString((std::string("Deferred lighting: the built-in ") + what +
                 " is missing; lights are skipped and the scene is drawn unlit.")
                    .c_str());
}

/// The object's own subshader, else the shader's deferred one; -1 without.
int DeferredSubShader(const RenderObjectData& object)
{
    Quelmar::RuntimeShader* runtime = RuntimeOf(object.shader);
    if (runtime == nullptr)
        return -1;
    // An index chosen by the object wins over the lookup by path. The range test afterwards covers
    // both sources, so callers can pass the result to GetSubShader once they have ruled out -1.
    const int index = object.subShaderIndex != kRenderPathChoosesSubShader
                          ? object.subShaderIndex
                          : runtime->GetSubShaderIndexForPath(kSubShaderPathDeferred);
    return index >= 0 && index < runtime->GetSubShaderCount() ? index : -1;
}

// Without render settings the ambient is zero in every component. The conversion leaves alpha as
// it is, since only the three colour components are gamma-encoded.
ColorRGBA LinearisedAmbient(bool linear)
{
    const RenderSettings* settings = GetRenderSettingsIfExists();
    ColorRGBA ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBA(0, 0, 0, 0);
    if (linear)
    {
        ambient.r = GammaToLinearSpace(ambient.r);
        ambient.g = GammaToLinearSpace(ambient.g);
        ambient.b = GammaToLinearSpace(ambient.b);
    }
    return ambient;
}

// Returns null when the pool gives no texture, so callers have to allow for that. The texture is
// created here if needed, because callers bind its surfaces straight afterwards.
RenderTexture* TakeTemporary(int width, int height, int depthFormat, int colorFormat, uint32_t flags)
{
    RenderTexture* texture =
        GetRenderTexturePool().GetTemporary(width, height, depthFormat, colorFormat, flags, kReadWriteLinear, 1);
    if (texture != nullptr)
    {
        texture->SetFilterMode(kTexFilterNearest);
        if (!texture->IsCreated())
            texture->Create();
    }
    return texture;
}

void ClearActive(uint32_t flags, const ColorRGBA& color)
{
    const float values[4] = {color.r, color.g, color.b, color.a};
    GetGfxDevice()->Clear(flags, values, 1.0f, 0);
}

// Front and back faces get the same function and operations, so the outcome of a stencil draw does
// not depend on which faces are culled. The light volume marking relies on this: it draws both
// faces with culling off and counts on each inverting the same bit.
GfxStencilState StencilState(bool enabled, uint8_t readMask, uint8_t writeMask, CompareFunction function,
                             StencilOp pass, StencilOp fail, StencilOp depthFail)
{
    GfxStencilState state;
    state.stencilEnable = enabled ? 1 : 0;
    state.readMask = readMask;
    state.writeMask = writeMask;
    state.stencilFuncFront = state.stencilFuncBack = function;
    state.stencilPassOpFront = state.stencilPassOpBack = pass;
    state.stencilFailOpFront = state.stencilFailOpBack = fail;
    state.stencilZFailOpFront = state.stencilZFailOpBack = depthFail;
    return state;
}

RenderSurfaceBase* ColorSurfaceOf(RenderTexture* texture)
{
    return texture != nullptr ? texture->GetColorSurface() : nullptr;
}
RenderSurfaceBase* DepthSurfaceOf(RenderTexture* texture)
{
    return texture != nullptr ? texture->GetDepthSurface() : nullptr;
}

/// Binds one colour surface with a depth surface (the camera target's, so no copy is needed).
void SetActiveSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth, RenderTexture* texture, uint32_t flags)
{
    RenderSurfaceBase* colors[1] = {color};
    RenderTexture::SetActiveTargets(1, colors, depth, texture, 0, -1, flags);
}

/// The draw state that lets consecutive statically batched draws share their set-up.
struct DeferredDrawState {
    int transformType = -1;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    float invScale = 0.0f;
    float lodFade = 0.0f;
    uint32_t hash = 0;
    int lightmapIndex = -1;
    Vector4f lightmapST{0, 0, 0, 0};

    // The default state matches no object that reaches the comparison, because its subshader is -1
    // and such objects are skipped earlier. The first object of a stage therefore starts a new
    // set-up without a special case.
    DeferredDrawState() = default;
    DeferredDrawState(const RenderObjectData& object, int subShaderIndex, const Vector4f& st)
        : transformType(object.visibleNode->transformType), material(object.material), shader(object.shader),
          subShader(subShaderIndex), invScale(object.visibleNode->invScale), lodFade(object.visibleNode->lodFade),
          hash(object.visibleNode->renderer->GetCustomPropertiesHash()), lightmapIndex(int(object.lightmapIndex)),
          lightmapST(st)
    {
    }
    /// Equal set-up: the same transform type, material, shader and subshader, scale and fade within
    /// their tolerances, the same custom properties and, when asked, the same lightmap.
    bool Shares(const DeferredDrawState& other, float lodFadeTolerance, bool withLightmap) const
    {
        // The custom properties are compared by hash and the object pointers by identity. Scale
        // and fade are floats computed per node, hence the tolerance instead of an exact
        // comparison.
        if (transformType != other.transformType || material != other.material || shader != other.shader ||
            subShader != other.subShader || hash != other.hash ||
            std::fabs(invScale - other.invScale) > kFinalStateTolerance ||
            std::fabs(lodFade - other.lodFade) > lodFadeTolerance)
            return false;
        return !withLightmap || (lightmapIndex == other.lightmapIndex && lightmapST.x == other.lightmapST.x &&
                                 lightmapST.y == other.lightmapST.y && lightmapST.z == other.lightmapST.z &&
                                 lightmapST.w == other.lightmapST.w);
    }
};

// Holds the stages of one queue for one camera. The base pass has to come first, since it fills
// the stencil, the normals and the receiver bounds, and the final pass last. The loop and queue
// are held by reference and must outlive the object. The batch is shared by the base and final
// passes, and both flush it before returning, so no draw carries over into the next stage's state.
class DeferredQueueRenderer {
public:
    DeferredQueueRenderer(RenderLoop& loop, RenderObjectQueue& queue) : m_Loop(loop), m_Queue(queue) {}

    RenderTexture* RenderBasePass(RenderObjectQueue& leftovers, MinMaxAABB& receiverBounds,
                                  const LayerStencilMap& layers);
    void RenderDepthPass(RenderTexture& depth);
    RenderTexture* RenderLighting(const ActiveLights& lights, RenderTexture* target, TextureID depthTexture,
                                  int depthWidth, int depthHeight, RenderTexture* normals, const Vector4f& fade,
                                  MinMaxAABB& receiverBounds, const LayerStencilMap& layers,
                                  RenderTexture*& mainShadowMap);
    void RenderFinalPass(RenderTexture* lightBuffer, bool linear, bool hdr, RenderTexture* target);

private:
    /// Draws one light; returns the main light's screen-space shadow map (null for other lights,
    /// whose maps go back to the pool here).
    RenderTexture* RenderLight(const ActiveLight& active, int lightmapsMode, RenderTexture* target,
                               RenderTexture*& lightBuffer, const Vector4f& fade, const LayerStencilMap& layers,
                               Material& material, bool hdr, ShadowCullingData* shadowData, int qualityShadows,
                               const MinMaxAABB& receiverBounds, bool isMain);
    /// The light's shadow map (a directional light's collected into screen space) set up for its
    /// passes, with the light buffer active again; null, with the shadow keywords reset, without.
    RenderTexture* RenderLightShadows(const ActiveLight& active, ShadowCullingData& data, int qualityShadows,
                                      const MinMaxAABB& receiverBounds, RenderTexture* target,
                                      RenderTexture* lightBuffer, Material& material);
    /// Renders the map (and collects a directional light's) and sets its shadow properties.
    RenderTexture* RenderLightShadowMap(const ActiveLight& active, ShadowCullingData& data, int qualityShadows,
                                        const MinMaxAABB& receiverBounds, Material& material);
    void CollectScreenSpaceShadows(RenderTexture& depthMap, Material& collect);
    void DrawLightShape(const ActiveLight& active, const Vector3f& position, const Matrix4x4f& lightToWorld,
                        DeferredLightShape shape);

    RenderLoop& m_Loop;
    RenderObjectQueue& m_Queue;
    BatchRenderer m_Batch;
};

// Draws the base passes into a new normals texture while using the camera target's own depth
// surface, so depth and stencil end up where the light draws will test them. It also sorts out the
// leftovers and grows the receiver bounds that the shadow maps are later fitted to. The normals
// texture belongs to the loop's temporary list; the returned pointer is for reading.
RenderTexture* DeferredQueueRenderer::RenderBasePass(RenderObjectQueue& leftovers, MinMaxAABB& receiverBounds,
                                                     const LayerStencilMap& layers)
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    const CullResults* results = m_Loop.GetCullResults();
    // Without shadow data the distance is 0, so an object lying wholly deeper than 0 is marked as
    // beyond the shadows.
    const float shadowDistance = results != nullptr && results->hasShadowCullingData
                                     ? results->shadowCullingData.shadowDistance
                                     : 0.0f;
    device.SetNormalizationBackface(0, false);
    // The value is written where the depth test passes and kept where it fails, so a pixel ends
    // with the stencil of the surface that is visible there. The write mask 0xEF leaves bit 0x10
    // out of the replacement.
    const DeviceStencilState* stencilWrite = device.CreateStencilState(
        StencilState(true, 0xFF, 0xEF, kFuncAlways, kStencilOpReplace, kStencilOpKeep, kStencilOpKeep));

    RenderTexture* target = dynamic_cast<RenderTexture*>(camera.GetCurrentTargetTexture());
    RenderTexture* normals = TakeTemporary(kCameraPixelSize, kCameraPixelSize, kDepthFormatNone, kRTFormatARGB32, 0);
    // A camera that clears nothing wants to build on the depth already in the target. In that case
    // the normals are cleared but depth and stencil stay.
    const bool keepDepth = camera.GetClearFlags() == kClearNothing;
    SetActiveSurfaces(ColorSurfaceOf(normals), DepthSurfaceOf(target), normals, keepDepth ? 4u : 12u);
    m_Loop.AddTemporaryTexture(normals);
    ClearActive(keepDepth ? kClearColorOnly : kClearAll, ColorRGBA(0, 0, 0, 0));
    device.SetViewMatrix(m_Loop.GetWorldToCamera());

    leftovers.reserve(m_Queue.size() / 16);
    DeferredDrawState previous;
    int previousPass = -1;
    uint32_t previousStencil = 0;
    int reuse = 0;
    const VertexChannelBindings* channels = nullptr;
    const Matrix4x4f& view = m_Loop.GetWorldToCamera();
    for (const RenderObjectData& object : m_Queue)
    {
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const Vector3f extents = node.worldAABB.GetExtent();
        // The third row of the view matrix, taken as absolute values, projects the box extents
        // onto the view axis and gives the box's half depth. An object at depth 52 with half depth
        // 3 and a shadow distance of 50 still counts as within, since its near side lies at 49.
        const float viewExtent = std::fabs(view[2]) * extents.x + std::fabs(view[6]) * extents.y +
                                 std::fabs(view[10]) * extents.z;
        const bool withinShadows = !(object.depth > shadowDistance && object.depth - viewExtent > shadowDistance);
        const int subShader = DeferredSubShader(object);
        if (subShader == -1)
        {
            // A leftover is drawn later by other means but can still receive shadows, so its box
            // has to be inside the bounds the shadow maps cover.
            if (withinShadows && renderer.GetReceiveShadows())
                GrowBounds(receiverBounds, node.worldAABB);
            leftovers.push_back(object);
            continue;
        }
        // Only statically batched renderers share the previous set-up.
        const DeferredDrawState state(object, subShader, Vector4f(0, 0, 0, 0));
        // A static batch index of 0 means the renderer is not statically batched. On a mismatch
        // the queued draws are flushed before the new object's scale, fade and properties are set,
        // because those would otherwise apply to the waiting draws too.
        if (renderer.GetStaticBatchIndex() != 0 && state.Shares(previous, kBaseStateLODFadeTolerance, false))
            ++reuse;
        else
        {
            m_Batch.Flush();
            previous = state;
            reuse = 0;
        }
        SetInverseScaleAndLODFade(device, node.lodFade, node.invScale);
        if (const MaterialPropertyList* properties = renderer.GetCustomProperties())
            ApplyMaterialPropertyList(*properties);
        const int layer = renderer.GetLayer();
        const uint32_t stencil =
            DeferredStencilValue(object.lightmapIndex < kFirstNonLightmappedIndex, withinShadows,
                                 layer >= 0 && layer < 32 ? layers.stencilBit[layer] : -1);
        const Quelmar::SubShader& sub = RuntimeOf(object.shader)->GetSubShader(subShader);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (sub.GetPass(p)->GetLightMode() != kLightModePrePassBase)
                continue;
            const bool changed = p != previousPass || stencil != previousStencil;
            // The pass is set up for a changed pass or stencil and for the first two objects of a
            // run. With one base pass, three matching objects have reuse 0, 1 and 2, so the third
            // is added without touching the device state. With two base passes the pass index
            // alternates, so the set-up is repeated for both passes of every object.
            if (changed || reuse <= 1)
            {
                if (changed)
                {
                    // Waiting draws belong to the old pass and the old stencil reference, so they
                    // have to go out before either changes.
                    m_Batch.Flush();
                    reuse = 0;
                }
                device.SetStencilState(stencilWrite, int(stencil));
                channels = object.material->SetPassWithShader(p, object.shader, subShader);
                previousPass = p;
                previousStencil = stencil;
            }
            GrowBounds(receiverBounds, node.worldAABB);
            // Null bindings mean the pass could not be set, and nothing is drawn. The value is
            // kept between objects, so followers that reuse the set-up also reuse this answer.
            if (channels != nullptr)
                m_Batch.Add(renderer, object.subsetIndex, channels, node.worldMatrix, node.transformType);
        }
    }
    m_Batch.Flush();
    return normals;
}

// Repeats the base passes into a separate depth texture, for devices where the target's depth is
// not read directly. The draws go one by one through the renderer instead of the batch, so the
// world matrix is set for each draw and there is nothing to flush at the end.
void DeferredQueueRenderer::RenderDepthPass(RenderTexture& depth)
{
    GfxDevice& device = *GetGfxDevice();
    RenderTexture::SetActive(&depth, 0, -1, 0);
    ClearActive(kClearAll, ColorRGBA(0, 0, 0, 0));
    device.SetViewMatrix(m_Loop.GetWorldToCamera());
    for (const RenderObjectData& object : m_Queue)
    {
        Quelmar::RuntimeShader* runtime = RuntimeOf(object.shader);
        const int subShader = runtime != nullptr ? runtime->GetSubShaderIndexForPath(kSubShaderPathDeferred) : -1;
        if (subShader < 0)
            continue;
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        SetInverseScaleAndLODFade(device, node.lodFade, node.invScale);
        if (const MaterialPropertyList* properties = renderer.GetCustomProperties())
            ApplyMaterialPropertyList(*properties);
        const Quelmar::SubShader& sub = runtime->GetSubShader(subShader);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (sub.GetPass(p)->GetLightMode() != kLightModePrePassBase)
                continue;
            if (const VertexChannelBindings* channels = object.material->SetPassWithShader(p, object.shader, subShader))
            {
                device.SetWorldMatrixAndType(node.worldMatrix, node.transformType);
                renderer.Render(object.subsetIndex, *channels);
            }
        }
    }
}

// Draws the lights into one buffer and returns it; the result of the main light's shadows goes out
// through mainShadowMap. The buffer is made by the first light that is really drawn, and a small
// cleared one takes its place if there was none. Global matrices, override mode and shadow
// keywords are brought back to a neutral state before returning, because the final pass follows
// directly.
RenderTexture* DeferredQueueRenderer::RenderLighting(const ActiveLights& lights, RenderTexture* target,
                                                     TextureID depthTexture, int depthWidth, int depthHeight,
                                                     RenderTexture* normals, const Vector4f& fade,
                                                     MinMaxAABB& receiverBounds, const LayerStencilMap& layers,
                                                     RenderTexture*& mainShadowMap)
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    const bool hdr = camera.CalculateUsingHDR();
    mainShadowMap = nullptr;
    const int qualityShadows = GetShadowQualitySettings().shadows;
    // The lights draw their maps from a copy: each map's splits are written into it.
    const CullResults* results = m_Loop.GetCullResults();
    ShadowCullingData shadowData;
    const bool haveShadowData = results != nullptr && results->hasShadowCullingData;
    if (haveShadowData)
        shadowData = results->shadowCullingData;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    const int lightmapsMode = lightmaps != nullptr ? lightmaps->GetLightmapsMode() : kSingleLightmapsMode;
    const Vector3f margin(kReceiverBoundsMargin, kReceiverBoundsMargin, kReceiverBoundsMargin);
    // The margin leaves empty bounds empty: they start at plus and minus infinity, which adding or
    // subtracting a finite margin does not change. RenderLight can therefore still detect a scene
    // without receivers.
    receiverBounds.m_Min = receiverBounds.m_Min - margin;
    receiverBounds.m_Max = receiverBounds.m_Max + margin;

    Material* material = LightingMaterial();
    if (material == nullptr)
        ReportMissingOnce("lighting shader");

    static const FastPropertyName kCameraDepthTexture("_CameraDepthTexture");
    static const FastPropertyName kCameraNormalsTexture("_CameraNormalsTexture");
    Quelmar::PropertySheet* globals = GetGlobalProperties();
    if (globals != nullptr)
    {
        if (GetGraphicsCaps().hasDepthStencilTexture && target != nullptr)
            globals->SetTextureID(kCameraDepthTexture, depthTexture, depthWidth, depthHeight, target->GetTexelSizeX(),
                                  target->GetTexelSizeY(), target->GetUVScaleX(), target->GetUVScaleY());
        globals->SetTexture(kCameraNormalsTexture, normals);
    }

    // Override mode is off while the lights are drawn and gets its earlier value back at the end.
    const bool overrideMode = device.GetOverrideMode();
    device.SetOverrideMode(false);
    device.SetNormalizationBackface(0, false);
    const DeviceStencilState* disabled =
        device.CreateStencilState(StencilState(false, 0xFF, 0xFF, kFuncAlways, kStencilOpKeep, kStencilOpKeep,
                                               kStencilOpKeep));
    RenderTexture* lightBuffer = nullptr;
    {
        // The saved matrices return at the end of this block, so the clipping plane parameters
        // after it are set with the caller's matrices and not the lights' identity world matrix.
        DeviceMVPMatricesState saved(device);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetWorldMatrix(identity);
        if (material != nullptr)
        {
            ShadowCullingData* data = haveShadowData ? &shadowData : nullptr;
            // With a main light, entry 0 is that light. The loop then starts at 1 and leaves it
            // for the separate call below.
            const int first = lights.hasMainLight ? 1 : 0;
            for (int i = first; i < int(lights.lights.size()); ++i)
                if (lights.lights[size_t(i)].onScreen)
                    RenderLight(lights.lights[size_t(i)], lightmapsMode, target, lightBuffer, fade, layers, *material,
                                hdr, data, qualityShadows, receiverBounds, false);
            // The main light goes last, on screen or not; its screen-space map outlives the stage.
            if (lights.hasMainLight && !lights.lights.empty())
                if (RenderTexture* map = RenderLight(lights.lights[0], lightmapsMode, target, lightBuffer, fade,
                                                     layers, *material, hdr, data, qualityShadows, receiverBounds,
                                                     true))
                {
                    m_Loop.AddTemporaryTexture(map);
                    mainShadowMap = map;
                }
        }
        // The last light may have left its shadow keywords on, and the objects of the final pass
        // must not be drawn with them.
        ResetShadowKeywords();
        BuiltinShaderParams& params = device.GetBuiltinParamValues();
        // RenderLight overwrites this parameter for every light pass, so it has to be set again
        // for the final pass. Dual lightmaps get the whole fade, while other modes get 1 in the
        // last two components.
        params.SetVectorParam(kShaderVecLightmapFade, lightmapsMode == kDualLightmapsMode
                                                          ? fade
                                                          : Vector4f(fade.x, fade.y, 1.0f, 1.0f));
        device.SetStencilState(disabled, 0);
        // No light was drawn, so a 16 by 16 texture is enough. It is cleared to the same colour a
        // full-size buffer starts from, black in HDR and white otherwise, and so reads as no light
        // at every coordinate.
        if (lightBuffer == nullptr)
        {
            lightBuffer = TakeTemporary(kFallbackLightBufferSize, kFallbackLightBufferSize, kDepthFormatNone,
                                        kRTFormatARGB32, 0);
            RenderTexture::SetActive(lightBuffer, 0, -1, 0);
            ClearActive(kClearColorOnly, hdr ? ColorRGBA(0, 0, 0, 0) : ColorRGBA(1, 1, 1, 1));
        }
    }
    SetClippingPlaneParams(device);
    device.SetOverrideMode(overrideMode);
    return lightBuffer;
}

// Prepares the colour, matrices, cookie and shadows of one light, then draws its shape once or
// twice with a stencil test that picks the pixels it may reach. Shadows come after the light
// buffer exists, because drawing the map switches the render target and RenderLightShadows has to
// bind the buffer again.
RenderTexture* DeferredQueueRenderer::RenderLight(const ActiveLight& active, int lightmapsMode, RenderTexture* target,
                                                  RenderTexture*& lightBuffer, const Vector4f& fade,
                                                  const LayerStencilMap& layers, Material& material, bool hdr,
                                                  ShadowCullingData* shadowData, int qualityShadows,
                                                  const MinMaxAABB& receiverBounds, bool isMain)
{
    if (active.light == nullptr)
        return nullptr;
    GfxDevice& device = *GetGfxDevice();
    const Light& light = *active.light;
    const int type = light.GetType();
    const int lightmapping = active.lightmapping;
    Matrix4x4f lightToWorld;
    InvertMatrix4x4General3D(light.GetWorldToLocalMatrix().GetPtr(), lightToWorld.GetPtr());
    const Vector3f position = lightToWorld.GetPosition();
    const Vector3f direction(lightToWorld.Get(0, 2), lightToWorld.Get(1, 2), lightToWorld.Get(2, 2));

    const DeferredLightShape shape =
        ChooseDeferredLightShape(type, active.crossesNear, active.crossesFar, active.screenRect.height);
    // This test stands before the buffer is made, so a light that is skipped for want of its mesh
    // does not create one. If the other lights are skipped as well, the small fallback buffer is
    // used.
    if (shape != kLightShapeQuad && LightMesh(shape) == nullptr)
    {
        ReportMissingOnce("light mesh");
        return nullptr;
    }
    // The first light that gets this far creates and clears the buffer, and later lights draw on
    // top of it. The target's depth surface is bound beside it, since the stencil written by the
    // base pass lives there.
    if (lightBuffer == nullptr)
    {
        const int format = hdr ? int(device.GetDefaultHDRRenderTextureFormat()) : int(kRTFormatARGB32);
        lightBuffer = TakeTemporary(kCameraPixelSize, kCameraPixelSize, kDepthFormatNone, format, 0);
        SetActiveSurfaces(ColorSurfaceOf(lightBuffer), DepthSurfaceOf(target), lightBuffer, 4);
        ClearActive(kClearColorOnly, hdr ? ColorRGBA(0, 0, 0, 0) : ColorRGBA(1, 1, 1, 1));
    }

    light.SetLightKeyword();
    ColorRGBA color = light.GetColor();
    if (IsActiveColorSpaceLinear())
    {
        color.r = GammaToLinearSpace(color.r);
        color.g = GammaToLinearSpace(color.g);
        color.b = GammaToLinearSpace(color.b);
    }
    // Intensity counts double: 0.5 leaves the colour unchanged and 1.0 doubles it. The scaling
    // comes after the conversion to linear space, so doubling the intensity doubles the value the
    // shader gets.
    const float scale = 2.0f * light.GetIntensity();
    color = ColorRGBA(color.r * scale, color.g * scale, color.b * scale, color.a * scale);

    BuiltinShaderParams& params = device.GetBuiltinParamValues();
    const Matrix4x4f& worldToLight = light.GetWorldToLocalMatrix();
    Matrix4x4f lightMatrix = worldToLight;
    if (type == kLightDirectional)
    {
        // Maps light space to cookie coordinates. The scale makes one cookie size span one unit
        // and the shift puts the light's axis at 0.5. With size 10, a light-space x of 5 gives 0.5
        // + 0.5 = 1.0, the cookie's edge. The z scale is 0 because a directional cookie does not
        // vary with depth.
        const float inverseSize = 1.0f / light.GetCookieSize();
        Matrix4x4f temp;
        temp.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        temp.Scale(Vector3f(inverseSize, inverseSize, 0.0f));
        MultiplyMatrices4x4(&temp, &worldToLight, &lightMatrix);
    }
    else if (type == kLightSpot)
    {
        // The product works from right to left: world to light space, a halving with a change of
        // sign, the projection by the cotangent of the half angle, and last the shift by 0.5.
        // After the division by w, a point on the cone's axis therefore lands at 0.5, the middle
        // of the cookie.
        Matrix4x4f translate, projection, scaleMatrix, a, b;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0f, light.GetRange());
        scaleMatrix.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
        MultiplyMatrices4x4(&scaleMatrix, &worldToLight, &a);
        MultiplyMatrices4x4(&projection, &a, &b);
        MultiplyMatrices4x4(&translate, &b, &lightMatrix);
    }
    params.SetMatrixParam(kShaderMatLightMatrix, lightMatrix);

    static const FastPropertyName kLightTexture0("_LightTexture0");
    static const FastPropertyName kLightTextureB0("_LightTextureB0");
    static const FastPropertyName kLightAsQuad("_LightAsQuad");
    static const FastPropertyName kLightPos("_LightPos");
    static const FastPropertyName kLightDir("_LightDir");
    static const FastPropertyName kLightColor("_LightColor");
    if (Texture* cookie = light.GetCookie())
        material.SetTexture(kLightTexture0, cookie);
    else if (type == kLightSpot)
    {
        // Without even the built-in cookie the whole cone is lit, not through whatever texture
        // the global sheet holds under the same name.
        RenderSettings* settings = GetRenderSettingsIfExists();
        Texture* spotCookie = settings != nullptr ? settings->GetSpotCookie() : nullptr;
        material.SetTexture(kLightTexture0, spotCookie != nullptr ? spotCookie : GetWhiteTexture());
    }
    if (Quelmar::PropertySheet* globals = GetGlobalProperties())
    {
        const float range = light.GetRange();
        globals->SetFloat(kLightAsQuad, shape == kLightShapeQuad ? 1.0f : 0.0f);
        // The fourth component is one over the squared range. For range 10 it is 0.01, so a
        // squared distance multiplied by it reaches 1 exactly at the range, with no square root
        // needed.
        const float lightPos[4] = {position.x, position.y, position.z, 1.0f / (range * range)};
        const float lightDir[4] = {direction.x, direction.y, direction.z, 0.0f};
        const float lightColor[4] = {color.r, color.g, color.b, color.a};
        globals->SetVector(kLightPos, lightPos);
        globals->SetVector(kLightDir, lightDir);
        globals->SetVector(kLightColor, lightColor);
    }
    material.SetTexture(kLightTextureB0, GetAttenuationTexture());
    RenderTexture* shadowMap = nullptr;
    // Four conditions must hold: the light has a shadow slot, the culling produced shadow data,
    // something can receive shadows, and the quality settings allow them. In any other case the
    // keywords are reset, so this light is not drawn with the variant of the previous one.
    if (active.shadowSlot != nullptr && shadowData != nullptr && !receiverBounds.IsEmpty() && qualityShadows != 0)
        shadowMap = RenderLightShadows(active, *shadowData, qualityShadows, receiverBounds, target, lightBuffer,
                                       material);
    else
        ResetShadowKeywords();

    const uint32_t layerBits = LightLayerStencilBits(light.GetCullingMask(), layers);
    struct StencilPass {
        uint32_t reference, readMask;
    };
    // A pixel is lit when its stencil, masked by readMask, equals the reference. The first entry
    // takes every value with 0x80 set. The second also needs 0x40 and 0x20 clear: 0x80 passes, but
    // 0xC0 masked by 0xE0 stays 0xC0 and fails.
    StencilPass passes[2] = {{0x80, 0x80}, {0x80, 0xE0}};
    int passCount = 1;
    // A light with a lightmapping mode narrows the first pass to pixels with both 0x80 and 0x40
    // set. Dual lightmaps add the second pass, which takes pixels with 0x40 clear. The two sets do
    // not overlap, so no pixel is lit twice by the same light.
    if (lightmapping != 0)
    {
        passes[0] = {0xC0, 0xC0};
        if (lightmapsMode == kDualLightmapsMode)
            passCount = 2;
    }
    const bool local = type == kLightSpot || type == kLightPoint;
    // The stencil volume is used for spot and point lights whose shape is clipped by neither
    // plane, because a missing face would upset the count of inversions. It also needs a
    // lightmapping mode of 0, which means a single pass: that pass clears the mark while using it,
    // so a second one would find nothing.
    const bool volumeMode = local && lightmapping == 0 && !active.crossesNear && !active.crossesFar;

    GfxBlendState blend;
    GfxRasterState raster;
    GfxDepthState depth;
    depth.depthWrite = 0;
    depth.depthFunc = kFuncLEqual;
    // Marks the pixels whose surface lies inside the light's shape. Each face hidden behind the
    // scene depth inverts the volume bit. A surface inside hides only the back face, so the bit
    // flips once and is set. A surface in front hides both faces and the bit flips twice, back to
    // clear. A surface behind the shape hides neither. Colour writes are off, so the light buffer
    // is not touched.
    if (volumeMode)
    {
        if (Material* marking = Material::GetDefaultMaterial())
            marking->SetPass(0, 0);
        blend.renderTargetWriteMask = 0;
        device.SetBlendState(device.CreateBlendState(blend), 0.0f);
        raster.cullMode = kCullOff;
        device.SetRasterState(device.CreateRasterState(raster));
        device.SetDepthState(device.CreateDepthState(depth));
        const DeviceStencilState* mark = device.CreateStencilState(
            StencilState(true, 0xFF, kDeferredStencilVolume, layerBits != 0 ? kFuncNotEqual : kFuncAlways,
                         kStencilOpKeep, kStencilOpKeep, kStencilOpInvert));
        device.SetStencilState(mark, int(layerBits | 0xC0));
        DrawLightShape(active, position, lightToWorld, shape);
        // Colour writes have to be on again before the shading draw below.
        blend.renderTargetWriteMask = kColorWriteAll;
        device.SetBlendState(device.CreateBlendState(blend), 0.0f);
    }

    for (int k = 0; k < passCount; ++k)
    {
        // True for the first pass, false for the second pass of a dual-lightmapped light. It
        // decides where the fade's last two components go: into the shadow data in the first pass,
        // and into the lightmap fade in the second, with zeros in the other place.
        const bool c = lightmapping == 0 || k == 0;
        params.SetVectorParam(kShaderVecLightmapFade, Vector4f(fade.x, fade.y, c ? 0.0f : fade.z, c ? 0.0f : fade.w));
        // The first component is what remains of the light in full shadow: strength 0.8 gives 0.2,
        // and strength 1 gives 0.
        params.SetVectorParam(kShaderVecLightShadowData,
                              Vector4f(1.0f - light.GetShadowSettings().m_Strength, fade.y, c ? fade.z : 0.0f,
                                       c ? fade.w : 0.0f));
        if (const Quelmar::PropertySheet* sheet = material.GetProperties())
            if (SheetTextureEntry* cookieEntry = sheet->GetTextureEntry(kLightTexture0))
                if (cookieEntry->GetMipBias() != kCookieMipBias)
                    cookieEntry->SetMipBias(kCookieMipBias);
        material.SetPass(material.GetPassCount() >= 2 && hdr ? 1 : 0, 0);
        // The layer bits are added to the read mask but not to the reference, so a pixel carrying
        // the bit of a layer this light leaves out fails the equality test.
        uint32_t reference = passes[k].reference, readMask = passes[k].readMask | layerBits;
        GfxStencilState stencil =
            StencilState(true, uint8_t(readMask), 0xFF, kFuncEqual, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep);
        // The mark is now required, and it is zeroed on pass, stencil failure and depth failure
        // alike, so the next light finds the bit clear. The write mask is limited to that bit,
        // which keeps the values of the base pass intact for the following lights.
        if (volumeMode)
        {
            reference |= kDeferredStencilVolume;
            stencil.readMask = uint8_t(readMask | kDeferredStencilVolume);
            stencil.writeMask = kDeferredStencilVolume;
            stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilOpZero;
            stencil.stencilFailOpFront = stencil.stencilFailOpBack = kStencilOpZero;
            stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = kStencilOpZero;
        }
        device.SetStencilState(device.CreateStencilState(stencil), int(reference));
        GfxRasterState passRaster;
        GfxDepthState passDepth = depth;
        // When the near plane cuts the shape, its front faces may be missing on screen. The back
        // faces are drawn instead, with the depth test turned round, so the light reaches surfaces
        // in front of its far side.
        if (local && active.crossesNear && !active.crossesFar)
        {
            passRaster.cullMode = kCullFront;
            passDepth.depthFunc = kFuncGreater;
        }
        device.SetRasterState(device.CreateRasterState(passRaster));
        device.SetDepthState(device.CreateDepthState(passDepth));
        DrawLightShape(active, position, lightToWorld, shape);
    }
    // The main light's map is passed to the caller, which gives it to the loop. Other maps go back
    // to the pool now, so the next light can use the same memory.
    if (isMain)
        return shadowMap;
    if (shadowMap != nullptr)
        GetRenderTexturePool().ReleaseTemporary(shadowMap);
    return nullptr;
}

RenderTexture* DeferredQueueRenderer::RenderLightShadows(const ActiveLight& active, ShadowCullingData& data,
                                                         int qualityShadows, const MinMaxAABB& receiverBounds,
                                                         RenderTexture* target, RenderTexture* lightBuffer,
                                                         Material& material)
{
    GfxDevice& device = *GetGfxDevice();
    RenderTexture* map = nullptr;
    {
        // The lighting stage's view and projection come back once the map is made.
        DeviceViewProjMatricesState saved(device);
        map = RenderLightShadowMap(active, data, qualityShadows, receiverBounds, material);
        // Drawing the map changed the render target. The buffer is bound again without a clear, so
        // the light already gathered in it stays.
        SetActiveSurfaces(ColorSurfaceOf(lightBuffer), DepthSurfaceOf(target), lightBuffer, 0);
    }
    if (map == nullptr)
        ResetShadowKeywords();
    // Set after the block above has restored the matrices, because the shadow map was drawn with
    // the light's own view and projection.
    SetClippingPlaneParams(device);
    device.SetNormalizationBackface(0, false);
    return map;
}

// Makes the map the light's shader will sample. For spot and point lights that is the depth map
// itself. For a directional light the cascades are resolved into a camera-sized texture, the depth
// map returns to the pool and the screen texture takes its place. The offsets and the material
// texture are therefore set last, from whichever map is final.
RenderTexture* DeferredQueueRenderer::RenderLightShadowMap(const ActiveLight& active, ShadowCullingData& data,
                                                           int qualityShadows, const MinMaxAABB& receiverBounds,
                                                           Material& material)
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    const Light& light = *active.light;
    const ShadowSettings& settings = light.GetShadowSettings();
    const int type = light.GetType();
    // The hard-only quality level turns any shadow type into the hard one but leaves 0, no
    // shadows, as it is.
    const int shadowType =
        qualityShadows == kQualityHardShadowsOnly && settings.m_Type != 0 ? kShadowTypeHard : settings.m_Type;
    SetShadowKeywords(type, shadowType, false, true);
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    device.SetStencilState(device.CreateStencilState(StencilState(false, 0xFF, 0xFF, kFuncAlways, kStencilOpKeep,
                                                                  kStencilOpKeep, kStencilOpKeep)),
                           0);
    // The reserved-surface hook that follows on other devices does nothing on the OpenGL ES ones.
    Matrix4x4f matrices[kMaxShadowCascades];
    // Cascades that the map does not use keep the identity, so SetCascadeShadowParameters reads
    // defined values in every slot.
    for (Matrix4x4f& matrix : matrices)
        matrix.SetIdentity();
    RenderTexture* map = RenderShadowMap(data, active, receiverBounds, matrices);
    if (map == nullptr)
        return nullptr;
    BuiltinShaderParams& params = device.GetBuiltinParamValues();
    params.SetVectorParam(kShaderVecLightShadowData, Vector4f(1.0f - settings.m_Strength, 0.0f, 0.0f, 0.0f));
    if (type == kLightSpot)
        params.SetMatrixParam(kShaderMatWorldToShadow, matrices[0]);
    else if (type == kLightDirectional)
    {
        params.SetMatrixParam(kShaderMatWorldToShadow, matrices[0]);
        SetCascadeShadowParameters(matrices, data.splitDistances, data.splitSpheres);
        Material* collect = CollectMaterial();
        if (collect == nullptr)
        {
            // Without the collect shader the light is drawn unshadowed, and that is said once.
            if (!s_ReportedMissingCollect)
            {
                s_ReportedMissingCollect = true;
                ErrorString("Deferred lighting: the built-in shadow-collect shader is missing; directional lights "
                            "are drawn without shadows.");
            }
            GetRenderTexturePool().ReleaseTemporary(map);
            return nullptr;
        }
        // Collecting and lighting need different keywords. This set is for the collect draw, and
        // the one after it for sampling the finished screen texture.
        SetShadowKeywords(kLightDirectional, shadowType, false, false);
        RenderTexture* screen = TakeTemporary(kCameraPixelSize, kCameraPixelSize, kDepthFormatNone, kRTFormatARGB32, 0);
        if (screen != nullptr)
        {
            RenderTexture::SetActive(screen, 0, -1, 0);
            CollectScreenSpaceShadows(*map, *collect);
        }
        GetRenderTexturePool().ReleaseTemporary(map);
        map = screen;
        SetShadowKeywords(kLightDirectional, shadowType, true, true);
        // Hard shadows skip the blur. The blur's result replaces the map and may be null, which
        // the test below handles like a failed allocation.
        if (map != nullptr && shadowType == kShadowTypeSoft && AreSoftShadowsEnabled())
            map = BlurScreenSpaceShadowMap(map, camera.GetFar(), settings.m_Softness, settings.m_SoftnessFade);
        if (map == nullptr)
            return nullptr;
    }
    // Half a texel in each direction, giving four samples in a square around the looked-up point.
    // A map 1024 wide has dx = 0.5 / 1024, about 0.00049. The sizes come from the final map, which
    // for a directional light is the screen texture.
    const float dx = 0.5f / float(map->GetWidth()), dy = 0.5f / float(map->GetHeight());
    params.SetVectorParam(kShaderVecShadowOffsets0 + 0, Vector4f(-dx, -dy, 0.0f, 0.0f));
    params.SetVectorParam(kShaderVecShadowOffsets0 + 1, Vector4f(dx, -dy, 0.0f, 0.0f));
    params.SetVectorParam(kShaderVecShadowOffsets0 + 2, Vector4f(-dx, dy, 0.0f, 0.0f));
    params.SetVectorParam(kShaderVecShadowOffsets0 + 3, Vector4f(dx, dy, 0.0f, 0.0f));
    static const FastPropertyName kShadowMapTexture("_ShadowMapTexture");
    material.SetTexture(kShadowMapTexture, map);
    return map;
}

// Covers the active texture with one quad that compares the camera's depth with the cascades. The
// clear to white is the value for unshadowed. Each corner carries a far-plane ray as its normal,
// and interpolation across the quad then gives every pixel its own ray.
void DeferredQueueRenderer::CollectScreenSpaceShadows(RenderTexture& depthMap, Material& collect)
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    ClearActive(kClearColorOnly, ColorRGBA(1, 1, 1, 1));
    LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f, false);
    static const FastPropertyName kShadowMapTexture("_ShadowMapTexture");
    collect.SetTexture(kShadowMapTexture, &depthMap);
    collect.SetPass(0, 0);
    Transform* transform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->QueryComponent<Transform>()
                                                             : nullptr;
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        // The ray to the far-plane point at this corner, in the camera's own space.
        const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], camera.GetFar()));
        // The no-scale matrix keeps the ray's length in world units even if the camera object is
        // scaled. Without a transform the world position is used as it is.
        const Vector3f ray =
            transform != nullptr ? transform->GetWorldToLocalMatrixNoScale().MultiplyPoint3(world) : world;
        device.ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
        device.ImmediateNormal(ray.x, ray.y, ray.z);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

// Draws the area a light can reach, either as a mesh placed in the world or as a screen rectangle.
// The blend, depth and stencil state come from the caller, which uses the same call for marking
// and for shading, so both cover the same pixels.
void DeferredQueueRenderer::DrawLightShape(const ActiveLight& active, const Vector3f& position,
                                           const Matrix4x4f& lightToWorld, DeferredLightShape shape)
{
    GfxDevice& device = *GetGfxDevice();
    Camera& camera = m_Loop.GetCamera();
    const float range = active.light->GetRange();
    if (shape != kLightShapeQuad)
    {
        Mesh* mesh = LightMesh(shape);
        if (mesh == nullptr)
            return;
        Matrix4x4f matrix;
        if (shape == kLightShapePyramid)
        {
            const float cotangent = active.light->GetCotanHalfSpotAngle();
            Matrix4x4f scale;
            // The half width at the far end is the range times the tangent of the half angle, that
            // is range / cotangent. For range 10 and a half angle of 45 degrees the cotangent is 1
            // and the width 10; at 30 degrees it is about 1.73, which gives 5.8.
            scale.SetScale(Vector3f(range / cotangent, range / cotangent, range));
            MultiplyMatrices4x4(&lightToWorld, &scale, &matrix);
        }
        else
        {
            // A round shape needs no rotation, so the matrix is built from the position and the
            // range alone. This also keeps any scale in the light's transform out of the volume.
            matrix.SetTranslate(position);
            matrix.Get(0, 0) = matrix.Get(1, 1) = matrix.Get(2, 2) = range;
        }
        VertexChannelBindings bindings;
        bindings.Bind(kShaderChannelVertex, 1);
        DrawMeshWithMatrix(bindings, *mesh, matrix, -1, 0);
        return;
    }
    DeviceViewProjMatricesState saved(device);
    // Slightly beyond the near plane, so rounding does not put the points in front of it.
    const float nearDistance = 1.001f * camera.GetProjectionNear();
    const Rectf& r = active.screenRect;
    const float corners[4][2] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Vector3f points[4];
    for (int i = 0; i < 4; ++i)
        points[i] = camera.ViewportToCameraPoint(Vector3f(corners[i][0], corners[i][1], nearDistance));
    LoadFullScreenOrthoMatrix(device, 0.0f, camera.GetProjectionFar(), true);
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        // The normal carries the camera-space point of the corner. The vertices themselves are
        // flat viewport coordinates, so this is how the shader gets a view ray. The global
        // _LightAsQuad, set in RenderLight, tells it which of the two forms it is given.
        device.ImmediateNormal(points[i].x, points[i].y, points[i].z);
        device.ImmediateVertex(corners[i][0], corners[i][1], 0.0f);
    }
    device.ImmediateEnd();
}

// Draws the objects a second time into the camera target, now with their full materials and the
// gathered light. The batching follows the base pass but compares more, because lightmap and
// tiling are part of the set-up here. Objects without a deferred subshader are passed over, as
// they are already in the leftovers.
void DeferredQueueRenderer::RenderFinalPass(RenderTexture* lightBuffer, bool linear, bool hdr, RenderTexture* target)
{
    GfxDevice& device = *GetGfxDevice();
    device.SetNormalizationBackface(0, false);
    RenderTexture::SetActive(target, 0, -1, 0);
    // The flag stays on for the whole pass and is switched off after the last flush, so it does
    // not reach later drawing.
    device.SetPassFlag(!hdr && linear && (target == nullptr || target->GetSRGBReadWrite()));
    m_Loop.GetCamera().Clear(true);

    static const FastPropertyName kLightBuffer("_LightBuffer");
    Texture* lightTexture = lightBuffer != nullptr ? static_cast<Texture*>(lightBuffer)
                                                   : static_cast<Texture*>(hdr ? GetBlackTexture() : GetWhiteTexture());
    SetGlobalTextureWithScaleOffset(kLightBuffer, lightTexture);
    if (hdr)
        ActiveShaderKeywords().Enable(kKeywordHDRLightPrepassOn);
    else
        ActiveShaderKeywords().Disable(kKeywordHDRLightPrepassOn);

    const ColorRGBA ambient = LinearisedAmbient(linear);
    // Just the constant term is filled, so the ambient is equal in all directions. An ambient of
    // 0.2 is stored as about 0.709, and multiplying by the constant basis value 0.2821 in the
    // evaluation gives 0.2 again.
    float sh[kSHFloatCount] = {};
    sh[0] = ambient.r * kAmbientSHScale;
    sh[1] = ambient.g * kAmbientSHScale;
    sh[2] = ambient.b * kAmbientSHScale;

    const LightmapSettings* lightmaps = GetLightmapSettings();
    DeferredDrawState previous;
    int previousPass = -1;
    int reuse = 0;
    const VertexChannelBindings* channels = nullptr;
    for (const RenderObjectData& object : m_Queue)
    {
        const int subShader = DeferredSubShader(object);
        if (subShader == -1)
            continue;
        const VisibleNode& node = *object.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool batched = renderer.GetStaticBatchIndex() != 0;
        // Statically batched renderers share one constant tiling and offset, so the comparison in
        // Shares does not split a batch over this value. Others use their own.
        const Vector4f lightmapST = batched ? kStaticBatchLightmapST : renderer.GetLightmapTilingOffset();
        const DeferredDrawState state(object, subShader, lightmapST);
        if (batched && state.Shares(previous, kFinalStateTolerance, true))
            ++reuse;
        else
        {
            m_Batch.Flush();
            previous = state;
            reuse = 0;
        }
        SetInverseScaleAndLODFade(device, node.lodFade, node.invScale);
        if (const MaterialPropertyList* properties = renderer.GetCustomProperties())
            ApplyMaterialPropertyList(*properties);
        const Quelmar::SubShader& sub = RuntimeOf(object.shader)->GetSubShader(subShader);
        for (int p = 0; p < sub.GetPassCount(); ++p)
        {
            if (sub.GetPass(p)->GetLightMode() != kLightModePrePassFinal)
                continue;
            // The same rule as in the base pass: two set-ups at the start of a run, none after
            // that until the pass changes. No stencil is compared, since this pass writes none.
            if (p != previousPass || reuse <= 1)
            {
                if (p != previousPass)
                {
                    m_Batch.Flush();
                    reuse = 0;
                }
                SetupLightmaps(lightmaps, object.lightmapIndex, lightmapST, false);
                SetSHConstants(sh);
                channels = object.material->SetPassWithShader(p, object.shader, subShader);
                previousPass = p;
            }
            if (channels != nullptr)
                m_Batch.Add(renderer, object.subsetIndex, channels, node.worldMatrix, node.transformType);
        }
    }
    m_Batch.Flush();
    device.SetPassFlag(false);
}
}  // namespace

// The first four layers in the mask, counted from layer 0, get the stencil bits 3, 2, 1 and 0; the
// rest keep -1. For the mask 0x500, layer 8 gets bit 3 and layer 10 bit 2. The count includes
// layers beyond the fourth, so it can be larger than the number of bits given out.
void LayerStencilMap::Init(uint32_t layerMask)
{
    mask = layerMask;
    count = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        stencilBit[layer] = -1;
        if ((layerMask & (1u << layer)) == 0)
            continue;
        if (count <= 3)
            stencilBit[layer] = 3 - count;
        ++count;
    }
}

// Returns the layers that at least one light leaves out, since only those need a stencil bit.
// Masks 0xFFFFFFFF and 0xFFFFFEFF have 0xFFFFFEFF in common, and the complement 0x100 names layer
// 8. Lights with an empty mask are passed over, as they would put every layer in the result.
// Without lights it is 0.
uint32_t LayerStencilMap::ComputeExcludedLayers()
{
    uint32_t lit = 0xFFFFFFFFu;
    bool any = false;
    for (const Light* light : GetLightManager().GetAllLights())
    {
        if (light == nullptr || light->GetCullingMask() == 0)
            continue;
        lit &= light->GetCullingMask();
        any = true;
    }
    return any ? ~lit : 0u;
}

// Collects the bits of the layers this light must not touch. If layer 8 has bit 3 and the light's
// mask lacks layer 8, the result is 8. Layers without a bit add nothing.
uint32_t LightLayerStencilBits(uint32_t cullingMask, const LayerStencilMap& map)
{
    uint32_t bits = 0;
    for (int layer = 0; layer < 32; ++layer)
        if ((cullingMask & (1u << layer)) == 0 && map.stencilBit[layer] >= 0)
            bits |= 1u << map.stencilBit[layer];
    return bits;
}

// Builds the value the base pass writes for an object. A negative layer bit means the layer needs
// no mark, while bit 3 adds 8. Layer bits are between 0 and 3, as LayerStencilMap hands them out.
uint32_t DeferredStencilValue(bool lightmapped, bool withinShadowDistance, int layerStencilBit)
{
    uint32_t value = lightmapped ? kDeferredStencilDrawn : kDeferredStencilDrawn | kDeferredStencilNotLightmapped;
    if (!withinShadowDistance)
        value |= kDeferredStencilBeyondShadows;
    if (layerStencilBit >= 0)
        value |= 1u << layerStencilBit;
    return value;
}

// Keeps objects with equal set-up next to each other, which the run detection in the base and
// final passes depends on. Layering comes first because it fixes the drawing order. Batch indices
// are compared in descending order, so batched objects come before those with index 0. Materials
// are ordered by instance ID rather than by address, so the order does not depend on memory
// layout.
bool DeferredObjectLess(const RenderObjectData& a, const RenderObjectData& b)
{
    if (const int order = CompareLayering(a, b))
        return order < 0;
    if (a.lightmapIndex != b.lightmapIndex)
        return a.lightmapIndex < b.lightmapIndex;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex;
    if (a.material != b.material)
        return InstanceIDOrZero(a.material) < InstanceIDOrZero(b.material);
    return a.sortDistance > b.sortDistance;
}

// A quad serves lights that no closed shape can cover: directional ones and those cut by both the
// near and the far plane. Point lights get the coarser mesh up to and including a height of 0.25,
// and the rounder one above, where its outline would show more.
DeferredLightShape ChooseDeferredLightShape(int lightType, bool crossesNear, bool crossesFar, float screenHeight)
{
    if (lightType == kLightDirectional || (crossesNear && crossesFar))
        return kLightShapeQuad;
    if (lightType == kLightSpot)
        return kLightShapePyramid;
    return screenHeight <= kIcosahedronMaxScreenHeight ? kLightShapeIcosahedron : kLightShapeIcosphere;
}

namespace {
/// Draws the leftovers into the depth the lights read (the target's, or the separate depth
/// texture), so a depth texture asked for, or the main light's shadows, see them: all of them for
/// a camera asking for the depth texture, else (for a shadow-casting main directional light) those
/// that receive shadows and would be drawn forward.
void AddLeftoversToDepth(RenderLoop& loop, RenderObjectQueue& leftovers, const ActiveLights& lights,
                         RenderSurfaceBase* colorSurface, RenderSurfaceBase* depthSurface, RenderTexture* target)
{
    if (!GetGraphicsCaps().hasDepthStencilTexture || leftovers.empty())
        return;
    const bool depthAsked = (loop.GetCamera().GetDepthTextureMode() & kDepthTexDepthBit) != 0;
    const Light* main = lights.hasMainLight && !lights.lights.empty() ? lights.lights[0].light : nullptr;
    const bool mainShadows =
        main != nullptr && main->GetType() == kLightDirectional && main->GetShadowSettings().m_Type != 0;
    if (!depthAsked && !mainShadows)
        return;
    // The list is built after this test, so a missing replacement shader costs no copying.
    Shader* shader = GetCameraDepthTextureShader();
    if (shader == nullptr)
        return;
    RenderObjectQueue list(kMemRenderer);
    if (depthAsked)
        list = leftovers;
    else
        for (const RenderObjectData& object : leftovers)
        {
            Quelmar::RuntimeShader* runtime = RuntimeOf(object.shader);
            if (object.visibleNode->renderer->GetReceiveShadows() && runtime != nullptr &&
                runtime->GetSubShaderIndexForPath(kSubShaderPathForward) >= 0)
                list.push_back(object);
        }
    if (list.empty())
        return;
    RenderTexture::SetActiveTargets(1, &colorSurface, depthSurface, target, 0, -1, 0);
    RenderObjectsShaderReplacement(list, shader, "RenderType");
}
}  // namespace

// Sorts the queue in place and runs the stages. The outputs are emptied first, so an early return
// without a device leaves no old pointers in them. The textures in the outputs belong to the
// loop's temporary list and must not be released by the caller. The global pass-stencil switch is
// saved, turned off for the stages and put back at the end.
void RenderDeferredLightingQueue(RenderLoop& loop, RenderObjectQueue& queue, DeferredQueueOutputs& outputs,
                                 const ActiveLights& activeLights, bool linear)
{
    outputs.leftovers.clear();
    outputs.depthTexture = outputs.depthNormalsTexture = outputs.mainShadowMap = nullptr;
    outputs.separateDepth = false;
    GfxDevice* devicePtr = GetGfxDevice();
    if (devicePtr == nullptr)
        return;
    GfxDevice& device = *devicePtr;
    Camera& camera = loop.GetCamera();
    // The standard sort is the introsort with a final insertion sort the rendering core uses.
    std::sort(queue.begin(), queue.end(), DeferredObjectLess);

    BuiltinShaderParams& params = device.GetBuiltinParamValues();
    Vector4f fade, fadeCenter;
    ComputeLightShadowData(camera, 1.0f, fade, fadeCenter);
    params.SetVectorParam(kShaderVecLightmapFade, fade);
    params.SetVectorParam(kShaderVecShadowFadeCenterAndType, fadeCenter);
    const ColorRGBA ambient = LinearisedAmbient(linear);
    params.SetVectorParam(kShaderVecOrvelAmbient, Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    RenderTexture* target = dynamic_cast<RenderTexture*>(camera.GetCurrentTargetTexture());
    // The stages bind the target's depth surface directly, so it has to exist before the base
    // pass.
    if (target != nullptr && !target->IsCreated())
        target->Create();
    LayerStencilMap layers;
    layers.Init(LayerStencilMap::ComputeExcludedLayers());
    MinMaxAABB receiverBounds;
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted infinite bounds are the empty start value: the first box that is added replaces
    // both corners.
    receiverBounds.m_Min = Vector3f(inf, inf, inf);
    receiverBounds.m_Max = Vector3f(-inf, -inf, -inf);

    // The stages set the stencil state themselves; passes keep their own stencil blocks out of it.
    const bool passStencil = Quelmar::ArePassStencilStatesEnabled();
    Quelmar::SetPassStencilStatesEnabled(false);
    DeferredQueueRenderer renderer(loop, queue);
    RenderTexture* normals = renderer.RenderBasePass(outputs.leftovers, receiverBounds, layers);

    TextureID depthTexture = target != nullptr ? target->GetSecondaryTextureID() : TextureID();
    int depthWidth = normals != nullptr ? normals->GetWidth() : 0;
    int depthHeight = normals != nullptr ? normals->GetHeight() : 0;
    RenderSurfaceBase* colorSurface = ColorSurfaceOf(normals);
    RenderSurfaceBase* depthSurface = DepthSurfaceOf(target);
    const int kind = device.GetRenderer();
    // On these devices depth is drawn into a texture of its own. This has to happen before the
    // leftovers are added, because the surfaces chosen here are the ones they are drawn into.
    if (kind == kGfxRendererGLES20 || kind == kGfxRendererGLES20Alt)
    {
        RenderTexture* depth = TakeTemporary(kCameraPixelSize, kCameraPixelSize, kDepthFormat24, kRTFormatDepth, 0);
        if (depth != nullptr)
        {
            loop.AddTemporaryTexture(depth);
            renderer.RenderDepthPass(*depth);
            outputs.depthTexture = depth;
            depthTexture = depth->GetTextureID();
            colorSurface = depth->GetColorSurface();
            depthSurface = depth->GetDepthSurface();
            outputs.separateDepth = true;
        }
    }
    AddLeftoversToDepth(loop, outputs.leftovers, activeLights, colorSurface, depthSurface, target);
    // Here depth is copied, not drawn again. The copy comes after the leftovers were added, so it
    // contains them, and before the lights, which read it.
    if (kind == kGfxRendererGLES30 && target != nullptr)
    {
        RenderTexture* depth = TakeTemporary(kCameraPixelSize, kCameraPixelSize, target->GetDepthFormat(),
                                             kRTFormatDepth, kTempBufferPoolDepth);
        if (depth != nullptr)
        {
            loop.AddTemporaryTexture(depth);
            device.ResolveDepthIntoTexture(depth->GetColorSurface(), depth->GetDepthSurface());
            outputs.depthTexture = depth;
            depthTexture = depth->GetTextureID();
            outputs.separateDepth = true;
        }
    }

    RenderTexture* lightBuffer = renderer.RenderLighting(activeLights, target, depthTexture, depthWidth, depthHeight,
                                                         normals, fade, receiverBounds, layers, outputs.mainShadowMap);
    renderer.RenderFinalPass(lightBuffer, linear, camera.CalculateUsingHDR(), target);
    // The surface hooks that follow on other devices do nothing on the OpenGL ES ones.
    loop.AddTemporaryTexture(lightBuffer);

    if ((camera.GetDepthTextureMode() & 2) != 0)
    {
        if (Material* combine = CombineMaterial())
        {
            RenderTexture* depthNormals =
                TakeTemporary(kCameraPixelSize, kCameraPixelSize, kDepthFormatNone, kRTFormatARGB32, 0);
            if (depthNormals != nullptr)
            {
                RenderTexture::SetActive(depthNormals, 0, -1, 0);
                ClearActive(kClearColorOnly, ColorRGBA(0.5f, 0.5f, 1.0f, 1.0f));
                BlitWithMaterial(nullptr, depthNormals, combine, 0, false);
                loop.AddTemporaryTexture(depthNormals);
                static const FastPropertyName kDepthNormals("_CameraDepthNormalsTexture");
                if (Quelmar::PropertySheet* globals = GetGlobalProperties())
                    globals->SetTexture(kDepthNormals, depthNormals);
                outputs.depthNormalsTexture = depthNormals;
            }
        }
        // The block above may have made the depth-normals texture active, so the camera target is
        // bound again for whatever is drawn next.
        RenderTexture::SetActive(target, 0, -1, 0);
    }
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    device.SetNormalizationBackface(0, false);
    Quelmar::SetPassStencilStatesEnabled(passStencil);
}

// Takes the lights from the loop's cull results. Without results nothing is drawn and the outputs
// keep the contents they came with.
void RenderDeferredQueue(RenderLoop& loop, RenderObjectQueue& queue, DeferredQueueOutputs& outputs, bool linear)
{
    CullResults* results = loop.GetCullResults();
    if (results == nullptr)
        return;
    RenderDeferredLightingQueue(loop, queue, outputs, results->activeLights, linear);
}

// Forgets the cached handles without destroying what they refer to; the next use looks each one up
// again. Clearing the report flags lets a resource that is still missing be reported once more.
void ResetDeferredLightingResources()
{
    s_LightingMaterial = s_CombineMaterial = s_CollectMaterial = 0;
    s_ReportedMissing = s_ReportedMissingCollect = false;
    for (PPtr<Mesh>& mesh : s_LightMeshes)
        mesh = PPtr<Mesh>();
    ResetShadowBlurMaterials();
}
