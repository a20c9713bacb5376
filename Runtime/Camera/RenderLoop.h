// The render loop every camera owns: for each render it turns the culling results into an opaque
// and a transparent list of render objects, hands each list to the camera's render path, and draws
// the sky box and the opaque-stage image effects between them. It also keeps the temporary
// textures the render paths take during a render, and draws visible objects with a replacement
// shader chosen by a tag. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"

class BaseRenderer;
class Camera;
class GfxDevice;
class Material;
class RenderTexture;
class Shader;
struct CullResults;
struct VisibleNode;

/// Render queues up to this one are opaque; later ones transparent.
const int kGeometryQueueLast = 2500;
const int kOpaqueQueueRangeEnd = kGeometryQueueLast + 1;
const int kQueueRangeEnd = 5000;
/// The render paths record at most this many temporary textures per render.
enum { kMaxRenderLoopTemporaryTextures = 8 };
/// A fade of exactly this value draws without the level-of-detail fade keyword.
const float kLODFadeOff = 0.999f;
/// Subshader index meaning "the render path chooses".
enum { kRenderPathChoosesSubShader = -1 };

/// One draw of one material of a visible renderer.
struct RenderObjectData {
    Material* material = nullptr;
    int16_t queue = 0;
    uint16_t subsetIndex = 0;
    int16_t subShaderIndex = kRenderPathChoosesSubShader;
    uint16_t materialIndex = 0;
    uint16_t lightmapIndex = 0;
    int32_t staticBatchIndex = 0;
    float sortDistance = 0.0f;
    /// Distance of the bounds centre in front of the camera.
    float depth = 0.0f;
    VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    uint32_t sortingKey = 0;
};
typedef dynamic_array<RenderObjectData> RenderObjectQueue;

/// What queue building needs of material i of a renderer: false skips it.
struct RenderObjectMaterial {
    Material* material = nullptr;
    Shader* shader = nullptr;
    int queue = 0;
    int subShaderIndex = kRenderPathChoosesSubShader;
};
/// Resolves material i of a renderer for the pass: the default material for an empty entry; with
/// a replacement shader its subshader (0 without a tag, else the one carrying the material
/// shader's value of the tag); the queue as the material gives it (custom queue first).
bool ResolveRenderObjectMaterial(BaseRenderer& renderer, int materialIndex, Shader* replacement, bool hasTag,
                                 int32_t tag, RenderObjectMaterial& out);

class RenderLoop;
/// A render path's drawing of one list: opaque or not, whether objects that are not statically
/// batched stay out of dynamic batches, whether it clears first, linear colour.
typedef void (*RenderQueueFunction)(RenderLoop& loop, RenderObjectQueue& queue, bool opaque,
                                    bool disableDynamicBatching, bool clear, bool linear);
/// What the deferred path hands back: the objects it did not draw (in its sorted order), the
/// depth textures it made, the main light's screen-space shadow map, and whether the depth
/// texture is a texture of its own rather than the target's depth buffer.
struct DeferredQueueOutputs {
    RenderObjectQueue leftovers{kMemRenderer};
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    RenderTexture* mainShadowMap = nullptr;
    bool separateDepth = false;
};
typedef void (*DeferredQueueFunction)(RenderLoop& loop, RenderObjectQueue& queue, DeferredQueueOutputs& outputs,
                                      bool linear);
struct RenderPathFunctions {
    RenderQueueFunction forward = nullptr;
    RenderQueueFunction vertexLit = nullptr;
    /// Without it a deferred camera draws its opaque queue forward.
    DeferredQueueFunction deferred = nullptr;
};
/// Installs the render paths; a missing one draws nothing.
void SetRenderPathFunctions(const RenderPathFunctions& functions);
/// Whether a deferred path is installed.
bool HasDeferredRenderPath();

class RenderLoop {
public:
    explicit RenderLoop(Camera& camera);
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    /// The camera's whole scene render with the path the culling resolved.
    void Render(int renderPath, CullResults& results, bool depthOnlyStart);
    void Start(bool depthOnlyStart, bool hasReplacement);
    /// Records a texture a render path took; returned to the pool at the end of the render.
    void AddTemporaryTexture(RenderTexture* texture);
    void ReleaseTemporaryTextures();
    /// The image-effect stage after the opaque geometry (afterOpaque) or after everything.
    void ApplyImageFilters(RenderTexture* destination, bool afterOpaque);

    Camera& GetCamera() { return m_Camera; }
    CullResults* GetCullResults() { return m_CullResults; }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }
    RenderObjectQueue& GetOpaqueQueue() { return m_Queues[0]; }
    RenderObjectQueue& GetTransparentQueue() { return m_Queues[1]; }
    const Matrix4x4f& GetWorldToCamera() const { return m_WorldToCamera; }
    bool GetSortOrthographic() const { return m_SortOrthographic; }
    const Rectf& GetRenderRect() const { return m_RenderRect; }
    /// Set for depth-only starts: the render manager's queue renderables are not invoked.
    bool GetDepthOnlyStart() const { return m_DepthOnlyStart; }
    int GetQueueRangeStart() const { return m_QueueRangeStart; }
    int GetQueueRangeEnd() const { return m_QueueRangeEnd; }
    int GetTemporaryTextureCount() const { return m_TemporaryCount; }

private:
    void BuildQueues(CullResults& results);

    Camera& m_Camera;
    CullResults* m_CullResults = nullptr;
    Matrix4x4f m_WorldToCamera;
    Rectf m_RenderRect;
    Vector3f m_CameraPosition;
    bool m_SortOrthographic = false;
    bool m_DepthOnlyStart = false;
    bool m_HasReplacement = false;
    int32_t m_QueueRangeStart = 0;
    int32_t m_QueueRangeEnd = 0;
    RenderObjectQueue m_Queues[2];
    ImageFilters m_ImageFilters;
    RenderTexture* m_TemporaryTextures[kMaxRenderLoopTemporaryTextures] = {};
    int32_t m_TemporaryCount = 0;
};

/// Whether a visible node can be drawn: a zero scale gives an infinite inverse scale.
bool IsVisibleNodeDrawable(const VisibleNode& node);

/// One draw of replacement rendering.
struct ReplacementRenderItem {
    /// Camera-space z of the bounds centre (negative in front).
    float depthKey = 0.0f;
    int32_t subShaderIndex = 0;
    Material* material = nullptr;
    VisibleNode* visibleNode = nullptr;
    Shader* shader = nullptr;
    int32_t materialIndex = 0;
    uint32_t sortingKey = 0;
};
/// Replacement order: sorting layer value, sorting order (each signed 16 bits), subshader
/// ascending, then nearest first.
bool ReplacementRenderItemLess(const ReplacementRenderItem& a, const ReplacementRenderItem& b);
/// Sorts with the rendering core's unstable introsort.
void SortReplacementRenderItems(ReplacementRenderItem* items, size_t count);
/// Draws every visible node with the subshader of the shader that the tag selects.
void RenderSceneShaderReplacement(dynamic_array<VisibleNode>& nodes, Shader* shader, const char* tag);
void RenderObjectsShaderReplacement(RenderObjectQueue& objects, Shader* shader, const char* tag);
/// "Hidden/Camera-DepthTexture" and "Hidden/Camera-DepthNormalTexture"; null when missing or not
/// supported.
Shader* GetCameraDepthTextureShader();
Shader* GetCameraDepthNormalsTextureShader();
/// Draws a sorted list of replacement items (set-up of each pass through the material).
void DrawReplacementRenderItems(ReplacementRenderItem* items, size_t count);

/// The inverse scale, and "orvel_Scale" = (0, 0, fade, inverse scale); the fade keyword is on
/// for every fade but exactly 0.999.
void SetInverseScaleAndLODFade(GfxDevice& device, float fade, float inverseScale);
/// The keyword index of "ENABLE_LOD_FADE", entered at start-up.
int GetLODFadeKeyword();

/// Sort distance and view depth of a visible node as the queues use them.
void CalculateRenderObjectDistances(const VisibleNode& node, const Matrix4x4f& worldToCamera,
                                    const Vector3f& cameraPosition, bool sortOrthographic, float sortingFudge,
                                    float& sortDistance, float& depth);
