// The drawing steps of the rendering core that set up material passes: the materials of the
// render loop's queues, replacement-shader rendering and the depth textures, the blit, the sky box
// and GUI textures.
#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderingDeviceOperations.h"
#include "Runtime/Camera/SkyboxGeometry.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Parser/ShaderTags.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"

namespace {
const char* const kRenderTypeTag = "RenderType";
const char* const kBlitCopyShader = "Hidden/BlitCopy";
const char* const kDepthTextureShader = "Hidden/Camera-DepthTexture";
const char* const kDepthNormalsTextureShader = "Hidden/Camera-DepthNormalTexture";
/// Pool size code for the current camera's pixel size.
const int kCameraPixelSize = -1;
const int kDepthTextureDepthFormat = 1;
const uint32_t kGUITextureChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// An empty slot, or one holding an object that is not a Material, falls back to the default
// material. The result can still be null when there is no default, so callers test it.
Material* MaterialOf(const BaseRenderer& renderer, int index)
{
    Material* material = dynamic_cast<Material*>(static_cast<Object*>(renderer.GetMaterial(index)));
    return material != nullptr ? material : Material::GetDefaultMaterial();
}

Quelmar::RuntimeShader* RuntimeOf(Shader* shader)
{
    return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
}

/// Draws one subset of a renderer with the channels a pass set up.
void DrawRendererSubset(BaseRenderer& renderer, int subset, const VertexChannelBindings& channels)
{
    renderer.Render(subset, channels);
}

/// The subshader of the replacement shader for the material: 0 without a tag, else the one whose
/// tag carries the material shader's value; -1 when there is none.
int ReplacementSubShader(Material& material, Shader& replacement, bool hasTag, int32_t tag)
{
    if (!hasTag)
        return 0;
    Quelmar::RuntimeShader* own = RuntimeOf(material.GetShader());
    const ShaderTagID value = own != nullptr ? own->GetTag(tag, true) : -1;
    // A material whose shader lacks the tag, or that has no runtime shader, is left out
    // altogether; it does not fall back to subshader 0.
    if (value == -1)
        return -1;
    return replacement.FindSubShaderWithTagValue(tag, value);
}

Shader* FindBuiltinShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
}

/// The named built-in shader when it is there and supported.
Shader* SupportedBuiltinShader(const char* name)
{
    Shader* shader = FindBuiltinShader(name);
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

// Adds one item for each material slot that has a matching subshader, so a renderer with three
// materials can give up to three items, all with the node's one depth key. The items point at the
// node, so the node array must not be resized until they are drawn.
void AppendReplacementItems(dynamic_array<ReplacementRenderItem>& items, VisibleNode& node, Shader& shader,
                            bool hasTag, int32_t tag, float depthKey)
{
    if (node.renderer == nullptr)
        return;
    for (int i = 0; i < node.renderer->GetMaterialCount(); ++i)
    {
        Material* material = MaterialOf(*node.renderer, i);
        const int subShader = material != nullptr ? ReplacementSubShader(*material, shader, hasTag, tag) : -1;
        if (subShader < 0)
            continue;
        ReplacementRenderItem item;
        item.depthKey = depthKey;
        item.subShaderIndex = subShader;
        item.material = material;
        item.visibleNode = &node;
        item.shader = &shader;
        item.materialIndex = i;
        item.sortingKey = node.renderer->GetSortingKey();
        items.push_back(item);
    }
}

// The third row of the matrix applied to (p, 1), which is all a depth key needs. With the row (0,
// 0, 1, -10) and p.z = 4 the result is -6.
float CameraSpaceZ(const Matrix4x4f& worldToCamera, const Vector3f& p)
{
    return worldToCamera.Get(2, 0) * p.x + worldToCamera.Get(2, 1) * p.y + worldToCamera.Get(2, 2) * p.z +
           worldToCamera.Get(2, 3);
}

Matrix4x4f CurrentWorldToCamera()
{
    // Without a current camera the identity is returned, so the depth key becomes the plain world
    // z.
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Matrix4x4f m;
    m.SetIdentity();
    return camera != nullptr ? camera->GetWorldToCameraMatrix() : m;
}
}

// Gives a renderer's material slot its shader, subshader and queue, and returns false when the
// slot is not to be drawn. The material is written before the later tests, so out is complete only
// when the result is true.
bool ResolveRenderObjectMaterial(BaseRenderer& renderer, int materialIndex, Shader* replacement, bool hasTag,
                                 int32_t tag, RenderObjectMaterial& out)
{
    Material* material = MaterialOf(renderer, materialIndex);
    if (material == nullptr)
        return false;
    out.material = material;
    if (replacement == nullptr)
    {
        out.shader = material->GetShader();
        // No subshader is picked in this branch; the marker value leaves that to whoever draws the
        // object.
        out.subShaderIndex = kRenderPathChoosesSubShader;
        out.queue = material->GetActualRenderQueue();
        return out.shader != nullptr;
    }
    const int subShader = ReplacementSubShader(*material, *replacement, hasTag, tag);
    if (subShader < 0)
        return false;
    Quelmar::RuntimeShader* runtime = RuntimeOf(replacement);
    out.shader = replacement;
    out.subShaderIndex = subShader;
    // A queue set on the material itself, 0 or above, wins over the replacement shader. With a
    // custom queue of 2500 the object stays at 2500; with -1 it takes the queue of the chosen
    // replacement subshader.
    out.queue = material->GetCustomRenderQueue() >= 0
                    ? material->GetCustomRenderQueue()
                    : (runtime != nullptr ? runtime->GetSubShaderQueue(subShader) : Quelmar::kDefaultRenderQueue);
    return true;
}

// Draws the items in the order given, so callers sort them and set the view matrix first. Each
// item goes through every pass of its replacement subshader, with the property values of its own
// material.
void DrawReplacementRenderItems(ReplacementRenderItem* items, size_t count)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    for (size_t k = 0; k < count; ++k)
    {
        ReplacementRenderItem& item = items[k];
        Quelmar::RuntimeShader* runtime = RuntimeOf(item.shader);
        // Only the upper bound is tested, because both functions that build items drop negative
        // subshader indices beforehand.
        if (runtime == nullptr || item.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        // Set again for each item, so whatever inverse scale the device held before does not apply
        // to these draws.
        device->SetInverseScale(1.0f);
        BaseRenderer& renderer = *item.visibleNode->renderer;
        const int passes = runtime->GetSubShader(item.subShaderIndex).GetPassCount();
        for (int pass = 0; pass < passes; ++pass)
        {
            const VertexChannelBindings* channels =
                item.material->SetPassWithShader(pass, item.shader, item.subShaderIndex);
            // Null channels mean the pass could not be set up; that pass is skipped and the item's
            // later passes are still tried.
            if (channels == nullptr)
                continue;
            device->SetWorldMatrixAndType(item.visibleNode->worldMatrix, item.visibleNode->transformType);
            DrawRendererSubset(renderer, renderer.GetSubsetIndex(item.materialIndex), *channels);
        }
    }
}

// Collects items from the visible nodes, sorts them, then draws them with the current camera's
// view. The same world-to-camera matrix serves for the depth keys and for the device, so the
// sorting agrees with what is drawn.
void RenderSceneShaderReplacement(dynamic_array<VisibleNode>& nodes, Shader* shader, const char* tag)
{
    GfxDevice* device = GetGfxDevice();
    if (shader == nullptr || device == nullptr)
        return;
    const Matrix4x4f worldToCamera = CurrentWorldToCamera();
    // A null tag and an empty one mean the same: no matching takes place and all materials are
    // drawn with subshader 0.
    const bool hasTag = tag != nullptr && tag[0] != '\0';
    const int32_t tagID = hasTag ? GetShaderTagID(EngineString(tag)) : 0;
    dynamic_array<ReplacementRenderItem> items(kMemTempAlloc);
    // Only a starting guess, since the number of matching materials is not known yet: 100 nodes
    // reserve room for 25 items, and push_back grows the array beyond that.
    items.reserve(nodes.size() / 4);
    for (VisibleNode& node : nodes)
        AppendReplacementItems(items, node, *shader, hasTag, tagID,
                               CameraSpaceZ(worldToCamera, node.worldAABB.GetCenter()));
    SortReplacementRenderItems(items.data(), items.size());
    device->SetViewMatrix(worldToCamera);
    DrawReplacementRenderItems(items.data(), items.size());
}

// The counterpart of RenderSceneShaderReplacement for objects already in a render queue. Material,
// sort distance and sorting key come from the queued object instead of being worked out from the
// node.
void RenderObjectsShaderReplacement(RenderObjectQueue& objects, Shader* shader, const char* tag)
{
    GfxDevice* device = GetGfxDevice();
    if (shader == nullptr || device == nullptr)
        return;
    const bool hasTag = tag != nullptr && tag[0] != '\0';
    const int32_t tagID = hasTag ? GetShaderTagID(EngineString(tag)) : 0;
    dynamic_array<ReplacementRenderItem> items(kMemTempAlloc);
    for (RenderObjectData& object : objects)
    {
        Material* material = object.material != nullptr ? object.material : Material::GetDefaultMaterial();
        const int subShader = material != nullptr ? ReplacementSubShader(*material, *shader, hasTag, tagID) : -1;
        // An object without a node is dropped here because the drawing loop reads the renderer,
        // world matrix and transform type through the node without a test.
        if (subShader < 0 || object.visibleNode == nullptr)
            continue;
        ReplacementRenderItem item;
        item.depthKey = object.sortDistance;
        item.subShaderIndex = subShader;
        item.material = material;
        item.visibleNode = object.visibleNode;
        item.shader = shader;
        item.materialIndex = object.materialIndex;
        item.sortingKey = object.sortingKey;
        items.push_back(item);
    }
    SortReplacementRenderItems(items.data(), items.size());
    device->SetViewMatrix(CurrentWorldToCamera());
    DrawReplacementRenderItems(items.data(), items.size());
}

// Renders the visible nodes into each depth texture that mode asks for, and returns true if at
// least one was drawn. The textures stay in the camera's fields afterwards; the next call that
// renders the same kind exchanges them.
bool Camera::RenderDepthTextures(CullResults& results, int mode)
{
    struct DepthTexture {
        int bit;
        // The address of the camera's member, so that the loop can release and replace the texture
        // it holds.
        RenderTexture** field;
        int format;
        Shader* (*shader)();
        ColorRGBA clear;
        const char* property;
    };
    const DepthTexture textures[] = {
        {kDepthTexDepthBit, &m_DepthTexture, kRTFormatDepth, GetCameraDepthTextureShader, ColorRGBA(1, 1, 1, 1),
         "_CameraDepthTexture"},
        {kDepthTexDepthNormalsBit, &m_DepthNormalsTexture, kRTFormatARGB32, GetCameraDepthNormalsTextureShader,
         ColorRGBA(0.5f, 0.5f, 1, 1), "_CameraDepthNormalsTexture"},
    };
    GfxDevice* device = GetGfxDevice();
    bool drew = false;
    for (const DepthTexture& d : textures)
    {
        if ((mode & d.bit) == 0 || device == nullptr)
            continue;
        Shader* shader = d.shader();
        // Tested before the field is touched: when the shader is absent or unsupported, a texture
        // from an earlier call stays where it is.
        if (shader == nullptr)
            continue;
        // The earlier texture goes back to the pool before the field is overwritten; otherwise the
        // pointer would be lost without being returned.
        if (*d.field != nullptr)
            GetRenderTexturePool().ReleaseTemporary(*d.field);
        *d.field = GetRenderTexturePool().GetTemporary(kCameraPixelSize, kCameraPixelSize, kDepthTextureDepthFormat,
                                                       d.format, 0, kRTReadWriteLinear, 1);
        RenderTexture* texture = *d.field;
        // A failed request leaves null in the field, so the next call has nothing to release.
        if (texture == nullptr)
            continue;
        texture->SetFilterMode(kTexFilterNearest);
        RenderTexture::SetActive(texture);
        const float clear[4] = {d.clear.r, d.clear.g, d.clear.b, d.clear.a};
        device->Clear(kGfxClearAll, clear, 1.0f, 0);
        SetupRender(0);
        RenderSceneShaderReplacement(results.visibleNodes, shader, kRenderTypeTag);
        device->SetNormalizationBackface(0, false);
        // Published under a global property name so that shaders drawn later can sample the
        // texture without a material setting it.
        if (Quelmar::PropertySheet* globals = GetGlobalProperties())
            globals->SetTexture(FastPropertyName(d.property), texture);
        drew = true;
    }
    return drew;
}

// Adds queued objects to depth textures that already exist. Nothing is cleared, so earlier
// contents remain and the new objects are drawn over them. A null depth ends the call even when
// depthNormals is given.
void Camera::RenderDepthTexturesForObjects(RenderTexture* depth, RenderTexture* depthNormals,
                                           RenderObjectQueue& objects, bool depthHasOwnBuffer, bool leftover,
                                           bool firstPass)
{
    if (depth == nullptr || objects.empty())
        return;
    // Both cases ask for the camera's render target to be set again; passes after the first also
    // add the final-target flag.
    const int restoreFlags = firstPass ? kRenderFlagSetRenderTarget
                                       : kRenderFlagSetRenderTarget | kRenderFlagSetRenderTargetFinal;
    auto drawInto = [&](RenderTexture& texture, bool ownDepth, Shader* shader) {
        if (ownDepth)
        {
            RenderTexture::SetActive(&texture);
        }
        else
        {
            // The texture supplies only the colour surface here. Depth comes from the camera's
            // current target, or from m_TargetDepthSurface when that target is not a
            // RenderTexture, so the objects are drawn against the depth the camera is already
            // using.
            RenderTexture* current = dynamic_cast<RenderTexture*>(m_CurrentTargetTexture);
            RenderSurfaceBase* currentDepth = current != nullptr ? current->GetDepthSurface() : m_TargetDepthSurface;
            RenderSurfaceBase* color = texture.GetColorSurface();
            RenderTexture::SetActiveTargets(1, &color, currentDepth, &texture, 0, 0, 0);
        }
        RenderObjectsShaderReplacement(objects, shader, kRenderTypeTag);
        // Each draw changes the active target, so the camera's set-up is restored after each one
        // and not once at the end.
        SetupRender(restoreFlags);
    };
    if (GetGraphicsCaps().hasDepthStencilTexture && !leftover && (m_DepthTextureMode & kDepthTexDepthBit) != 0)
        drawInto(*depth, depthHasOwnBuffer, GetCameraDepthTextureShader());
    // Depends on neither the depth-stencil capability nor leftover, and passes false for ownDepth,
    // so this texture is always paired with the camera's depth surface.
    if (depthNormals != nullptr && (m_DepthTextureMode & kDepthTexDepthNormalsBit) != 0)
        drawInto(*depthNormals, false, GetCameraDepthNormalsTextureShader());
}

void Camera::SetReplacementShader(Shader* shader, const char* tag)
{
    m_ReplacementShader = PPtr<Object>(shader);
    // A null tag is stored as an empty string, which the replacement drawing treats as no tag.
    m_ReplacementTag = tag != nullptr ? EngineString(tag) : EngineString();
}

Shader* Camera::GetReplacementShader() const
{
    // Gives null when no shader is set or when the reference leads to an object that is not a
    // Shader.
    return dynamic_cast<Shader*>(static_cast<Object*>(m_ReplacementShader));
}

void BlitWithMaterial(RenderTexture* source, RenderTexture* destination, Material* material, int pass,
                      bool setRenderTarget)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || material == nullptr)
        return;
    // The frame is begun only when none is open, and ended below only if it was begun here, so a
    // blit made in the middle of a frame leaves the caller's frame open.
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    RenderTexture* active = RenderTexture::GetActive();
    // An antialiased active target forces the destination to be set even when the caller did not
    // ask: with 4 samples active and setRenderTarget false, destination still becomes the target.
    if (setRenderTarget || (active != nullptr && active->GetAntiAliasing() > 1))
        SetImageFilterDestinationActive(destination);

    static const FastPropertyName kMainTex("_MainTex");
    // Stays false when there is no source or the material lacks the property; the quad is then
    // drawn with whatever textures the material holds. A negative vertical texel size is what
    // marks a source to be drawn flipped.
    bool flip = false;
    if (source != nullptr && material->HasProperty(kMainTex))
    {
        material->SetTexture(kMainTex, source);
        flip = source->GetTexelSizeY() < 0.0f;
    }
    {
        // The block limits the life of the saved matrices, so the full-screen projection is undone
        // before the frame may be ended.
        DeviceMVPMatricesState savedMatrices(*device);
        LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f, true);
        const int passCount = material->GetPassCount();
        const int subShader = material->GetActiveSubShaderIndex();
        // -1 draws all passes in order. With two passes, 0 and 1 draw that single pass, while 2 or
        // -2 logs the error and draws nothing, although the target may already have been changed.
        if (pass == -1)
        {
            for (int i = 0; i < passCount; ++i)
            {
                material->SetPass(i, subShader);
                DrawBlitQuad(flip, 1.0f, 1.0f);
            }
        }
        else if (pass >= 0 && pass < passCount)
        {
            material->SetPass(pass, subShader);
            DrawBlitQuad(flip, 1.0f, 1.0f);
        }
        else
            ErrorString("Invalid pass number for Graphics.Blit");
    }
    if (beganFrame)
        device->EndFrame();
}

Shader* GetCameraDepthTextureShader()
{
    return SupportedBuiltinShader(kDepthTextureShader);
}

Shader* GetCameraDepthNormalsTextureShader()
{
    return SupportedBuiltinShader(kDepthNormalsTextureShader);
}

void BlitCopy(RenderTexture* source, RenderTexture* destination)
{
    // Kept between calls and passed by reference, so the material made for the shader can be found
    // again instead of being made for each blit.
    static int32_t s_BlitCopyMaterial = 0;
    Material* material = Material::GetMaterialOfNamedShader(s_BlitCopyMaterial, kBlitCopyShader, 0);
    BlitWithMaterial(source, destination, material, -1, true);
}

void RenderSkyboxGeometry(Material* material, const Camera& camera)
{
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    Shader* shader = material->GetShader();
    Quelmar::RuntimeShader* runtime = RuntimeOf(shader);
    // Must come before the active subshader is read, since a shader without subshaders has none to
    // give.
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return;
    const int subShader = runtime->GetActiveSubShaderIndex();
    // The geometry code receives the pass count and a callback, and so decides itself when each
    // pass is set up. The callback captures locals by reference and is valid only during this
    // call.
    DrawSkyboxGeometry(*device, camera, runtime->GetActiveSubShader().GetPassCount(),
                       [&](int pass) { return material->SetPassWithShader(pass, shader, subShader); });
}

void RenderSkyboxMaterial(PPtr<Object> material, const Camera& camera)
{
    // A reference to anything other than a Material casts to null, which RenderSkyboxGeometry
    // answers by drawing nothing.
    RenderSkyboxGeometry(dynamic_cast<Material*>(static_cast<Object*>(material)), camera);
}

// Builds the bordered quad once in the dynamic vertex buffer, then draws that same chunk for each
// pass of the given material, or of the built-in one when material is null.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, uint32_t color, Material* material)
{
    static int32_t s_DefaultMaterial = 0;
    static const FastPropertyName kMainTex("_MainTex");
    Material* defaultMaterial = Material::GetMaterialOfNamedShader(s_DefaultMaterial, "Internal-GUITexture", 0);
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    DynamicVBO* vbo = device != nullptr ? device->GetDynamicVBO() : nullptr;
    if (vbo == nullptr)
        return;
    void* vertices = nullptr;
    void* indices = nullptr;
    // The chunk is requested at the size of the full grid because the real counts are known only
    // after the mesh is built; ReleaseChunk then receives the counts actually used.
    if (!vbo->GetChunk(kGUITextureChannels, kGUITextureGridVertexCount, kGUITextureGridIndexCount,
                       kDrawIndexedTriangles, &vertices, &indices))
        return;
    int indexCount = 0;
    const int vertexCount = BuildGUITextureMesh(screenRect, texture->GetDataWidth(), texture->GetDataHeight(),
                                                sourceRect, leftBorder, rightBorder, topBorder, bottomBorder, color,
                                                static_cast<GUITextureVertex*>(vertices),
                                                static_cast<uint16_t*>(indices), indexCount);
    // Ends the writing: the vertex and index pointers must not be used after this, and the chunk
    // has to be released before DrawChunk draws it.
    vbo->ReleaseChunk(vertexCount, indexCount);

    Material* drawWith = material != nullptr ? material : defaultMaterial;
    if (drawWith == nullptr)
        return;
    drawWith->GetProperties();
    drawWith->SetPassStateDirty();
    // Written into the material itself, so a material passed by the caller keeps this texture and
    // scale after the call.
    drawWith->SetTexture(kMainTex, texture);
    drawWith->SetTextureScale(kMainTex, GUITextureMainTexScale(*texture));
    const int subShader = drawWith->GetActiveSubShaderIndex();
    // A pass that yields no channels is skipped and the others are still drawn.
    for (int pass = 0; pass < drawWith->GetPassCount(); ++pass)
        if (const VertexChannelBindings* channels = drawWith->SetPass(pass, subShader))
            vbo->DrawChunk(*channels);
}
