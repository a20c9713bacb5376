/*
 * Keeps the renderer-independent part of the graphics device: matrices, lights, material, fog,
 * viewport and scissor are stored here, and many are mirrored into m_BuiltinParams. State
 * descriptors are looked up by their bytes, so equal ones share one device state. World-view is
 * computed on demand, but view-projection is refreshed only by SetViewMatrix, so the projection
 * must be set before the view. One current device is owned through s_Device; InitializeGfxDevice
 * makes it with the registered factory and then completes the caps. The factory, queries and
 * callbacks are process-wide and stay registered when the device is replaced.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/GfxDevice/GfxDeviceInternal.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/GfxDevice/VBO.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {
// The owning pointer: SetGfxDevice deletes the old device when another replaces it.
GfxDevice* s_Device = nullptr;
GfxDeviceFactory s_Factory = nullptr;
SystemMemoryQuery s_MemoryQuery = nullptr;
GfxPlatformQueries s_PlatformQueries;
GfxPresentCallback s_PresentCallback = nullptr;
std::vector<PluginRenderEventFunction> s_PluginEvents;

// Atomic, so callers on different threads still draw different IDs. The two counters are
// independent, and the same number can come from both.
std::atomic<int32_t> s_TextureIDCounter{0};
std::atomic<int32_t> s_SecondaryIDCounter{0};

const char* const kNoRecording = "GfxDevice does not support recording";
// Cube corners are centre +- size; the dodecahedron's radius is size times this.
const float kDodecahedronRadiusScale = 1.258408f;

// Points of unit length, so multiplying by a radius puts each corner at that distance from the
// centre.
const float kDodecahedronPoints[20][3] = {
    {0.607f, 0.0f, 0.795f},    {0.188f, 0.577f, 0.795f},  {-0.491f, 0.357f, 0.795f}, {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f}, {0.982f, 0.0f, 0.188f},    {0.795f, 0.577f, -0.188f}, {0.304f, 0.934f, 0.188f},
    {-0.304f, 0.934f, -0.188f}, {-0.795f, 0.577f, 0.188f}, {-0.982f, 0.0f, -0.188f},  {-0.795f, -0.577f, 0.188f},
    {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},  {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f}};

// Each face is a pentagon cut into three triangles that share its first corner, which makes 36
// triangles for 12 faces.
const uint8_t kDodecahedronTriangles[36][3] = {
    {0, 1, 2},    {0, 2, 3},    {0, 3, 4},    {0, 5, 6},    {0, 6, 7},    {0, 7, 1},    {1, 7, 8},    {1, 8, 9},
    {1, 9, 2},    {2, 9, 10},   {2, 10, 11},  {2, 11, 3},   {3, 11, 12},  {3, 12, 13},  {3, 13, 4},   {4, 13, 14},
    {4, 14, 5},   {4, 5, 0},    {15, 16, 8},  {15, 8, 7},   {15, 7, 6},   {16, 17, 10}, {16, 10, 9},  {16, 9, 8},
    {17, 18, 12}, {17, 12, 11}, {17, 11, 10}, {18, 19, 14}, {18, 14, 13}, {18, 13, 12}, {19, 15, 6},  {19, 6, 5},
    {19, 5, 14},  {15, 19, 18}, {15, 18, 17}, {15, 17, 16}};

// Signs of the cube's 24 corners, four per face: -z, +z, -x, +x, -y, +y.
const int8_t kCubeCorners[24][3] = {
    {1, -1, -1},  {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1},  {-1, -1, 1}, {1, -1, 1},  {1, 1, 1},   {-1, 1, 1},
    {-1, 1, -1},  {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1},  {1, -1, -1}, {1, 1, -1},  {1, 1, 1},   {1, -1, 1},
    {-1, -1, -1}, {1, -1, -1},  {1, -1, 1},  {-1, -1, 1}, {1, 1, -1},  {-1, 1, -1}, {-1, 1, 1},  {1, 1, 1}};

}

// Counts what a vertex or index count draws; leftovers that do not complete a primitive are
// ignored, so 7 triangle vertices give 2.
int GetPrimitiveCount(int count, GfxPrimitiveType type)
{
    int primitives = 0;
    switch (type) {
        case kPrimitiveTriangles:
            primitives = count / 3;
            break;
        case kPrimitiveTriangleStripDeprecated:
            primitives = count - 2;
            break;
        case kPrimitiveQuads:
            // Quads count as two triangles each: 10 vertices hold 2 whole quads, so 4.
            primitives = (count / 4) * 2;
            break;
        case kPrimitiveLines:
            primitives = count / 2;
            break;
        case kPrimitiveLineStrip:
            primitives = count - 1;
            break;
        case kPrimitivePoints:
            primitives = count;
            break;
        default:
            break;
    }
    // Short strips would go negative: a triangle strip of 1 vertex gives -1, returned as 0.
    return std::max(0, primitives);
}

template <typename Descriptor>
bool GfxDevice::BytewiseLess<Descriptor>::operator()(const Descriptor& a, const Descriptor& b) const
{
    // Gives a consistent order for lookup, not a numeric one. All bytes take part, padding
    // included, so descriptors must be filled the same way to compare equal.
    return std::memcmp(&a, &b, sizeof(Descriptor)) < 0;
}

GfxDevice::GfxDevice()
{
    // Identity everywhere lets matrices be read before a camera has set them.
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    m_BuiltinParams.GetWritableMatrixParam(kShaderMatView).SetIdentity();
    m_BuiltinParams.GetWritableMatrixParam(kShaderMatProj).SetIdentity();
    m_BuiltinParams.GetWritableMatrixParam(kShaderMatViewProj).SetIdentity();
    InitBuiltinParamNames();
    GetTextureNameMap();
}

GfxDevice::~GfxDevice()
{
    // Buffers the owners still hold must not reach back into a device that is gone.
    while (m_VBOList != nullptr)
        m_VBOList->Unlink();
    // Deleted after the buffers are unlinked.
    DeleteGfxBatchState(m_Batch);
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    delete vbo;
}

void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    // The sign changes below are their own inverse, so a repeated call with the same flag would
    // undo the flip without this test.
    if (enable == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = enable;
    m_BuiltinParams.GetWritableVectorParam(kShaderVecProjectionParams).x = enable ? -1.0f : 1.0f;
    // Only the built-in copy is changed; m_ProjectionMatrix keeps the matrix as it was given.
    Matrix4x4f& projection = m_BuiltinParams.GetWritableMatrixParam(kShaderMatProj);
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

DeviceBlendState* GfxDevice::CreateBlendState(const GfxBlendState& state)
{
    // A known descriptor returns its existing state, so translation runs once for each distinct
    // descriptor. The pointer refers to the map's entry: the device owns it and callers must not
    // delete it.
    auto found = m_BlendStates.find(state);
    if (found != m_BlendStates.end())
        return &found->second;
    DeviceBlendState& created = m_BlendStates[state];
    // The source descriptor is stored before translation, which receives nothing but this object.
    created.sourceState = state;
    TranslateBlendState(created);
    return &created;
}

DeviceDepthState* GfxDevice::CreateDepthState(const GfxDepthState& state)
{
    // Works as CreateBlendState does, with a map and a translation of its own.
    auto found = m_DepthStates.find(state);
    if (found != m_DepthStates.end())
        return &found->second;
    DeviceDepthState& created = m_DepthStates[state];
    created.sourceState = state;
    TranslateDepthState(created);
    return &created;
}

DeviceStencilState* GfxDevice::CreateStencilState(const GfxStencilState& state)
{
    auto found = m_StencilStates.find(state);
    if (found != m_StencilStates.end())
        return &found->second;
    DeviceStencilState& created = m_StencilStates[state];
    created.sourceState = state;
    TranslateStencilState(created);
    return &created;
}

DeviceRasterState* GfxDevice::CreateRasterState(const GfxRasterState& state)
{
    // Raster states have no translation step, so no separate lookup is needed: indexing finds or
    // creates the entry, and rewriting an equal descriptor changes nothing.
    DeviceRasterState& created = m_RasterStates[state];
    created.sourceState = state;
    return &created;
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, float)
{
    // The base device cannot record. The Record functions here report an error and leave the state
    // untouched.
    ErrorString(kNoRecording);
}

void GfxDevice::RecordSetMaterial()
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordSetColor()
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordEnableFog()
{
    ErrorString(kNoRecording);
}

void GfxDevice::SetUserBackfaceMode(bool enable)
{
    if (m_UserBackface == enable)
        return;
    m_UserBackface = enable;
    // The call takes no arguments, so the new flag has to be stored before it.
    ApplyBackfaceMode();
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    SetWorldMatrix(matrix);
    // The two low bits are the normalization mode and bit 2 is the backface flag: type 5 means
    // mode 1 with backface on.
    SetNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    // Only marks the product as out of date, so several world changes in a row cost one
    // multiplication at the next read.
    m_WorldViewDirty = true;
}

void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParams.SetMatrixParam(kShaderMatView, matrix);
    // Uses the projection set at this moment. A later SetProjectionMatrix does not refresh this
    // product until the view is set again.
    MultiplyMatrices4x4(&m_BuiltinParams.GetMatrixParam(kShaderMatProj), &matrix,
                        &m_BuiltinParams.GetWritableMatrixParam(kShaderMatViewProj));
    // A new view drops the current world matrix, so an object's world matrix must be set after the
    // view.
    m_WorldMatrix.SetIdentity();
    m_WorldViewDirty = true;
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // Stored twice: the member keeps the given matrix, while the built-in copy is the one
    // SetInvertProjectionMatrix modifies.
    m_ProjectionMatrix = matrix;
    m_BuiltinParams.SetMatrixParam(kShaderMatProj, matrix);
}

void GfxDevice::GetWorldViewMatrix(Matrix4x4f& out) const
{
    // Recomputed here, inside a const method, when the world or view matrix changed since the last
    // read; otherwise the cached product is returned.
    if (m_WorldViewDirty) {
        MultiplyMatrices4x4(&m_BuiltinParams.GetMatrixParam(kShaderMatView), &m_WorldMatrix, &m_WorldViewMatrix);
        m_WorldViewDirty = false;
    }
    out = m_WorldViewMatrix;
}

void GfxDevice::SetInverseScale(float scale)
{
    // The scale travels in w; x, y and z are zero.
    m_BuiltinParams.SetInstanceScale(Vector4f(0.0f, 0.0f, 0.0f, scale));
}

void GfxDevice::SetNormalizationBackface(int mode, bool backface)
{
    // The mode is stored before the early return, so it takes effect even when the backface flag
    // stays the same.
    m_NormalizationMode = mode;
    if (m_Backface == backface)
        return;
    m_Backface = backface;
    ApplyBackfaceMode();
}

void GfxDevice::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_FFLighting = on;
    m_FFSeparateSpecular = separateSpecular;
    m_FFColorMaterial = colorMaterial;
}

void GfxDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                            const float emissive[4], float shininess)
{
    // Material colours stay in members and, unlike the colour in SetColor, are not copied to the
    // built-in parameters here.
    const float* colors[4] = {ambient, diffuse, specular, emissive};
    for (int i = 0; i < 4; ++i)
        std::memcpy(m_FFMaterial[i], colors[i], sizeof(m_FFMaterial[i]));
    m_FFShininess = shininess;
}

void GfxDevice::SetColor(const float color[4])
{
    // Kept in two places, the member and the built-in vector, which must change together.
    std::memcpy(m_FFColor, color, sizeof(m_FFColor));
    m_BuiltinParams.SetVectorParam(kShaderVecFFColor, ToVector(color));
}

void GfxDevice::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}

void GfxDevice::GetViewport(int out[4]) const
{
    std::memcpy(out, m_Viewport, sizeof(m_Viewport));
}

void GfxDevice::SetScissorRect(int x, int y, int width, int height)
{
    // Setting a rectangle also turns the scissor on; there is no separate enable call here.
    m_ScissorEnabled = true;
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
}

void GfxDevice::DisableScissor()
{
    // The rectangle is kept, so GetScissorRect still returns the last one while the scissor is
    // off.
    m_ScissorEnabled = false;
}

void GfxDevice::GetScissorRect(int out[4]) const
{
    std::memcpy(out, m_ScissorRect, sizeof(m_ScissorRect));
}

TextureCombiners* GfxDevice::NewTextureCombiners(int count, const TextureCombinerStage* stages)
{
    TextureCombiners* combiners = new TextureCombiners();
    // With a count of 0 or less the stages pointer is not read and the result has no stages. The
    // caller owns the object and frees it with DeleteTextureCombiners.
    if (count > 0)
        combiners->stages.assign(stages, stages + count);
    return combiners;
}

TextureCombiners* GfxDevice::CreateTextureCombiners(int count, const TextureCombinerStage* stages)
{
    return NewTextureCombiners(count, stages);
}

void GfxDevice::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    delete combiners;
    // Clears the caller's pointer through the reference, so deleting it again does nothing.
    combiners = nullptr;
}

void GfxDevice::SetMaterialProperties(const std::vector<MaterialPropertyValue>& properties)
{
    m_MaterialProperties = properties;
}

GpuProgram* GfxDevice::CreateGpuProgram(const EngineString& source, GpuProgramCreateInfo& output)
{
    size_t prefix = 0;
    const char* text = source.c_str();
    // Classifies the text and receives in `prefix` the offset where the GLSL source starts, so
    // that `text + prefix` skips the leading marker.
    switch (ClassifyGpuProgramText(text, &prefix)) {
        case kProgramTextGLES3:
            // The text must match the running renderer. A mismatch returns null without adding an
            // error, because the program is simply meant for another device.
            if (m_Renderer == kGfxRendererGLES30)
                return CreateGlslProgram(text + prefix, output);
            return nullptr;
        case kProgramTextGLES:
            if (m_Renderer == kGfxRendererGLES20 || m_Renderer == kGfxRendererGLES20Alt)
                return CreateGlslProgram(text + prefix, output);
            return nullptr;
        case kProgramTextATIfs:
            PrintToConsole("@TODO: found ATIfs1.0 shader; those are not supported anymore\n");
            return nullptr;
        case kProgramTextError:
            PrintToConsole("Shader had programs with errors, disabling subshader\n");
            return nullptr;
        case kProgramTextUnknown:
            // Quotes at most the first ten characters, enough to recognise the text without
            // filling the log.
            output.AddError("Unrecognized program string: " + source.substr(0, 10) + " ...");
            return nullptr;
        case kProgramTextEmpty:
            output.AddError("Empty program string");
            return nullptr;
        case kProgramTextDesktopGL:
        // Programs for other platforms are expected in shared shader data, so they give null
        // silently, unlike unknown or empty text.
        case kProgramTextOtherPlatform:
            return nullptr;
    }
    return nullptr;
}

void GfxDevice::DisableLights(int startLight)
{
    // The start is clamped to 0 through maxLights, so a negative start clears all the lights. The
    // loop runs on to the fixed array size, which also clears entries past the supported count.
    for (int i = std::max(0, std::min(startLight, gGraphicsCaps.maxLights)); i < kMaxFixedFunctionLights; ++i) {
        m_BuiltinParams.SetVectorParam(kShaderVecLightColor0 + i, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        // A w of 0 makes this a direction rather than a point, and black makes it add nothing.
        m_BuiltinParams.SetVectorParam(kShaderVecLightPosition0 + i, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

void GfxDevice::SetLight(int light, const GfxVertexLight& data)
{
    // Out-of-range indices are ignored; they would otherwise write over neighbouring built-in
    // vectors.
    if (light < 0 || light >= kMaxFixedFunctionLights)
        return;
    m_LightTypes[light] = data.type;
    // Lights are converted to view space now, so the view matrix must be set first, and a later
    // view change does not move lights already set.
    const Matrix4x4f& view = m_BuiltinParams.GetMatrixParam(kShaderMatView);
    m_BuiltinParams.SetVectorParam(kShaderVecLightColor0 + light,
                                   Vector4f(data.color.r, data.color.g, data.color.b, data.color.a));
    if (data.type == GfxVertexLight::kDirectional) {
        // For directional lights `position` holds the direction of travel; it is negated to point
        // towards the light, with w = 0.
        Vector3f direction = view.MultiplyVector3(data.position);
        m_BuiltinParams.SetVectorParam(kShaderVecLightPosition0 + light,
                                       Vector4f(-direction.x, -direction.y, -direction.z, 0.0f));
    } else {
        m_BuiltinParams.SetVectorParam(kShaderVecLightPosition0 + light,
                                       Vector4f(view.MultiplyPoint3(data.position), 1.0f));
    }
    const float range2 = data.range * data.range;
    // An angle of 0 or less means the light has no cone.
    if (data.spotAngle > 0.0f) {
        Vector3f spot = view.MultiplyVector3(data.spotDirection);
        m_BuiltinParams.SetVectorParam(kShaderVecSpotDirection0 + light, Vector4f(-spot.x, -spot.y, -spot.z, 0.0f));
        const float radians = data.spotAngle * kDegreesToRadians;
        // Half the full angle bounds the cone and a quarter bounds its bright centre. For 60
        // degrees, outer is cos 30 = 0.866, inner is cos 15 = 0.966, and the stored factor is 1 /
        // 0.0999, about 10.
        const float outer = std::cos(radians * 0.5f);
        const float inner = std::cos(radians * 0.25f);
        const float difference = inner - outer;
        // For a very small angle both cosines round to 1, and the test avoids dividing by zero.
        m_BuiltinParams.SetVectorParam(kShaderVecLightAtten0 + light,
                                       Vector4f(outer, difference != 0.0f ? 1.0f / difference : 1.0f, data.quadAtten,
                                                range2));
    } else {
        m_BuiltinParams.SetVectorParam(kShaderVecSpotDirection0 + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        // No cosine is below -1, so with that as the outer limit no direction falls outside the
        // cone.
        m_BuiltinParams.SetVectorParam(kShaderVecLightAtten0 + light, Vector4f(-1.0f, 1.0f, data.quadAtten, range2));
    }
}

void GfxDevice::SetAmbient(const float ambient[4])
{
    // Stored for the fixed-function state and mirrored as the shader's ambient vector.
    std::memcpy(m_FFAmbient, ambient, sizeof(m_FFAmbient));
    m_BuiltinParams.SetVectorParam(kShaderVecLightModelAmbient, ToVector(ambient));
}

void GfxDevice::EnableFog(const FogParams& fog)
{
    m_FogParams = fog;
}

void GfxDevice::DisableFog()
{
    // Clears the mode and density only; the other fog values stay as last set.
    if (m_FogParams.mode != 0) {
        m_FogParams.mode = 0;
        m_FogParams.density = 0.0f;
    }
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height) const
{
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

TextureID GfxDevice::CreateTextureID()
{
    // fetch_add returns the old value, so adding 1 makes the first ID 1 rather than 0.
    return s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

int32_t GfxDevice::CreateSecondaryID()
{
    return s_SecondaryIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, uint32_t glName)
{
    auto inserted = GetTextureNameMap().Insert(texture, glName);
    // Written through the returned entry, so registering a texture ID again replaces its GL name.
    if (inserted.first != GetTextureNameMap().end())
        inserted.first->second = glName;
}

uint32_t GfxDevice::GetNativeTextureName(TextureID texture) const
{
    TextureNameMap& map = GetTextureNameMap();
    auto found = map.Find(texture);
    // An unregistered texture gives 0, which GL never uses as the name of a created texture.
    return found != map.end() ? found->second : 0;
}

void GfxDevice::PresentFrame()
{
    // Without a callback, presenting does nothing here; with one, it receives this frame's
    // statistics.
    if (s_PresentCallback != nullptr)
        s_PresentCallback(m_Stats);
}

void GfxDevice::ImmediateShape(float x, float y, float z, float scale, ImmediateShapeType shape)
{
    switch (shape) {
        case kShapeCube:
            ImmediateBegin(kPrimitiveQuads);
            ImmediateNormal(0.0f, 0.0f, 0.0f);
            // Corners are offsets of plus or minus `scale`, so the edge is twice that: scale 0.5
            // draws a unit cube. The 24 corners form six quads.
            for (const int8_t* corner : kCubeCorners)
                ImmediateVertex(x + corner[0] * scale, y + corner[1] * scale, z + corner[2] * scale);
            ImmediateEnd();
            break;
        case kShapeDodecahedron: {
            const float radius = scale * kDodecahedronRadiusScale;
            ImmediateBegin(kPrimitiveTriangles);
            ImmediateNormal(0.0f, 0.0f, 0.0f);
            // Emits 36 x 3 = 108 vertices; shared corners are sent again because immediate mode
            // has no index list here.
            for (const uint8_t* triangle : kDodecahedronTriangles)
                for (int i = 0; i < 3; ++i) {
                    const float* u = kDodecahedronPoints[triangle[i]];
                    ImmediateVertex(x + radius * u[0], y + radius * u[1], z + radius * u[2]);
                }
            ImmediateEnd();
            break;
        }
        default:
            ErrorString("Unknown ImmediateShape");
            break;
    }
}

void GfxDevice::BeginFrameStats()
{
    // Begin and end read the same monotonic clock, so their difference is not disturbed by changes
    // to the wall clock.
    m_Stats.BeginClientFrame(GetMonotonicSeconds());
}

void GfxDevice::EndFrameStats()
{
    m_Stats.EndClientFrame(GetMonotonicSeconds());
}

void GfxDevice::IssuePluginEvent(int eventID)
{
    // Callbacks run in registration order, and each receives each event ID. One must not register
    // or clear callbacks while it runs, since that would invalidate this loop's iterators.
    for (PluginRenderEventFunction callback : s_PluginEvents) {
        if (callback == nullptr)
            continue;
        // The hooks surround each callback separately, so state handling around one callback is
        // finished before the next begins.
        BeforePluginEvent();
        callback(eventID);
        AfterPluginEvent();
    }
}

void GfxThreadableDevice::SetShadersMainThread()
{
    // Threadable devices reject this call with an error instead of setting shaders.
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

GfxDevice* GetGfxDevice()
{
    return s_Device;
}

GfxDevice* GetUnderlyingGfxDevice()
{
    // Gives the same pointer as GetGfxDevice, since no wrapper device is kept here.
    return s_Device;
}

bool IsGfxDevice()
{
    return s_Device != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    // Setting the current device again must do nothing; otherwise the delete below would destroy
    // the device being installed.
    if (device == s_Device)
        return;
    delete s_Device;
    s_Device = device;
}

bool GetInvertProjectionMatrix()
{
    // Gives false when there is no device, so callers need no check of their own.
    return s_Device != nullptr && s_Device->GetInvertProjectionMatrixFlag();
}

void SetGfxDeviceFactory(GfxDeviceFactory factory)
{
    s_Factory = factory;
}

void SetSystemMemoryQuery(SystemMemoryQuery query)
{
    s_MemoryQuery = query;
}

void SetGfxPlatformQueries(const GfxPlatformQueries& queries)
{
    s_PlatformQueries = queries;
}

const GfxPlatformQueries& GetGfxPlatformQueries()
{
    return s_PlatformQueries;
}

bool InitializeGfxDevice()
{
    // The new device is built while the previous one still exists, and SetGfxDevice then deletes
    // the previous one. Without a factory the result is null, which leaves no current device.
    GfxDevice* device = s_Factory != nullptr ? s_Factory() : nullptr;
    SetGfxDevice(device);
    // Runs after the factory so that it completes whatever caps the device filled in. It runs even
    // when creation failed, and passes 0 for the memory size if no query is set.
    FinishGraphicsCaps(gGraphicsCaps, s_MemoryQuery != nullptr ? s_MemoryQuery() : 0);
    return device != nullptr;
}

void SetGfxPresentCallback(GfxPresentCallback callback)
{
    s_PresentCallback = callback;
}

void RegisterPluginRenderEvent(PluginRenderEventFunction callback)
{
    // Neither null nor duplicates are filtered: IssuePluginEvent skips null entries, and a
    // callback added twice runs twice per event.
    s_PluginEvents.push_back(callback);
}

void ClearPluginRenderEvents()
{
    s_PluginEvents.clear();
}
