/*
 * Implements a graphics device that issues no graphics commands of its own but describes its calls
 * as text, which CountCalls can search by name. It keeps only the state needed to answer queries:
 * the active surfaces, the last clear colour, the current blend and depth states and the vertices
 * of immediate drawing. Immediate vertices gather between ImmediateBegin and ImmediateEnd, which
 * counts the draw and moves them to the drawn list. Surfaces are real heap objects, counted from
 * creation until DestroyRenderSurface.
 */
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/TextureNameMap.h"
#include "Runtime/Image/PixelImage.h"

#include <algorithm>
#include <cstring>

namespace {
// Builds the call text: the name "A" with 1 and 2 gives "A(1, 2)", and an empty list gives "A()".
// CountCalls depends on the bracket directly after the name.
std::string Join(const char* name, std::initializer_list<long long> values)
{
    std::string text = std::string(name) + "(";
    bool first = true;
    for (long long value : values) {
        if (!first)
            text += ", ";
        text += std::to_string(value);
        first = false;
    }
    return text + ")";
}

uint8_t ToByte(float value)
{
    // Clamps first, so the cast stays within 0 to 255, then adds a half to round to nearest: 0.5
    // becomes 128.
    return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, value)) * 255.0f + 0.5f);
}
}

RecordingGfxDevice::RecordingGfxDevice(int rendererKind)
{
    m_Renderer = rendererKind;
    // Vertices sent before any ImmediateColor come out opaque white.
    m_Current.color = ColorRGBA32(255, 255, 255, 255);
}

RecordingGfxDevice::~RecordingGfxDevice() {}

int RecordingGfxDevice::CountCalls(const char* name) const
{
    const size_t length = std::strlen(name);
    return static_cast<int>(std::count_if(m_Calls.begin(), m_Calls.end(), [&](const std::string& call) {
        // The name has to end where the call text ends or at its bracket, so counting "SetTexture"
        // does not take in "SetTextureParams(...)". A call shorter than the name already fails the
        // comparison, which keeps the index in range.
        return call.compare(0, length, name) == 0 && (call.size() == length || call[length] == '(');
    }));
}

void RecordingGfxDevice::InvalidateState()
{
    m_FogParams.mode = -1;
    // Forgets the state pointers, so none is held until the next SetBlendState or SetDepthState.
    m_BlendState = nullptr;
    m_DepthState = nullptr;
    Record("InvalidateState()");
}

void RecordingGfxDevice::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    // The colour is read only when its flag is set, and is kept because CaptureScreenshot paints
    // with it. Depth does not appear in the recorded text.
    if (clearFlags & kGfxClearColor)
        std::memcpy(m_ClearColor, color, sizeof(m_ClearColor));
    Record(Join("Clear", {clearFlags, stencil}));
}

void RecordingGfxDevice::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // A null blend state changes nothing and leaves no record, whereas SetDepthState stores the
    // null and records -1.
    if (state == nullptr)
        return;
    // Only the pointer is kept, so the state object has to outlive its use here.
    m_BlendState = state;
    Record("SetBlendState()");
}

void RecordingGfxDevice::SetRasterState(const DeviceRasterState* state)
{
    // Null is recorded as -1 in place of the cull mode.
    Record(Join("SetRasterState", {state != nullptr ? state->sourceState.cullMode : -1}));
}

void RecordingGfxDevice::SetDepthState(const DeviceDepthState* state)
{
    m_DepthState = state;
    Record(Join("SetDepthState", {state != nullptr ? state->sourceState.depthFunc : -1}));
}

void RecordingGfxDevice::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    Record(Join("SetStencilState", {stencilRef}));
}

void RecordingGfxDevice::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                                    float mipBias)
{
    // Records the unit, texture and dimension; calls that differ only in the other arguments give
    // the same text.
    Record(Join("SetTexture", {unit, texture, dimension}));
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                          bool hasMipMap, int colorSpace)
{
    Record(Join("SetTextureParams", {texture, filter, wrap}));
}

void RecordingGfxDevice::SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                             const float matrix[16])
{
    Record(Join("SetTextureTransform", {unit, dimension, texGen, identity ? 1 : 0}));
}

RenderSurfaceBase* RecordingGfxDevice::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                                int depth, int dimension, RenderTextureFormat format,
                                                                uint32_t createFlags)
{
    RecordedSurface* surface = new RecordedSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // A sample count of zero or less is stored as 1, here and for depth surfaces.
    surface->samples = std::max(1, samples);
    surface->flags = createFlags;
    // Marks the surface as a colour one; the depth variant leaves this field at its default.
    surface->colorSurface = 1;
    surface->format = format;
    // Paired with the decrement in DestroyRenderSurface, so the counter gives the surfaces still
    // waiting to be destroyed.
    ++m_LiveSurfaces;
    Record(Join("CreateRenderColorSurface", {texture, width, height, format}));
    return surface;
}

RenderSurfaceBase* RecordingGfxDevice::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                                int dimension, DepthBufferFormat depthFormat,
                                                                uint32_t createFlags)
{
    RecordedSurface* surface = new RecordedSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(1, samples);
    surface->flags = createFlags;
    surface->format = depthFormat;
    ++m_LiveSurfaces;
    Record(Join("CreateRenderDepthSurface", {texture, width, height, depthFormat}));
    return surface;
}

void RecordingGfxDevice::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    // Null and back buffer surfaces are left alone: nothing is recorded and the caller's pointer
    // keeps its value.
    if (surface == nullptr || surface->backBuffer)
        return;
    // An active surface is unbound before it is deleted; otherwise GetActiveRenderColorSurface
    // would hand out a dangling pointer.
    if (m_ActiveColor == surface)
        m_ActiveColor = nullptr;
    if (m_ActiveDepth == surface)
        m_ActiveDepth = nullptr;
    // Recorded before the delete, since the text needs the surface's texture ID.
    Record(Join("DestroyRenderSurface", {surface->textureID}));
    // Cast back to the type that both create methods allocate.
    delete static_cast<RecordedSurface*>(surface);
    // The parameter is a reference, so this clears the caller's own pointer as well.
    surface = nullptr;
    --m_LiveSurfaces;
}

void RecordingGfxDevice::SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                          int mipLevel, int face)
{
    // Only the first colour target is tracked. A count of 0 or a null array means there is none.
    RenderSurfaceBase* color = count > 0 && colors != nullptr ? colors[0] : nullptr;
    // Counts real changes of surface only: binding the same pair again, or changing just the mip
    // level or face, is recorded but not counted.
    if (color != m_ActiveColor || depth != m_ActiveDepth)
        ++m_Stats.counters.renderTargetChanges;
    m_ActiveColor = color;
    m_ActiveDepth = depth;
    Record(Join("SetRenderTargets", {count, mipLevel, face}));
}

void RecordingGfxDevice::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    Record("ResolveColorSurface()");
}

void RecordingGfxDevice::DiscardContents(RenderSurfaceBase*& surface)
{
    // The surface stays alive and the caller's pointer is unchanged; only DestroyRenderSurface
    // frees it.
    Record("DiscardContents()");
}

RenderSurfaceBase* RecordingGfxDevice::GetActiveRenderColorSurface(int index) const
{
    // Any index other than 0 gives null, matching the single colour target that SetRenderTargets
    // keeps.
    return index == 0 ? m_ActiveColor : nullptr;
}

void RecordingGfxDevice::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                                         int width, int height, int format, int mipCount, uint32_t uploadFlags,
                                         int skipMipLevels, int usage, int colorSpace)
{
    // The texture's own ID serves as its native name, because no driver object is created here.
    RegisterNativeTexture(texture, static_cast<uint32_t>(texture));
    Record(Join("UploadTexture2D", {texture, width, height, format, mipCount}));
}

void RecordingGfxDevice::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                                int x, int y, int width, int height, int format, int colorSpace)
{
    Record(Join("UploadTextureSubData2D", {texture, mipLevel, x, y, width, height}));
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                           int size, int format, int mipCount, uint32_t uploadFlags, int colorSpace)
{
    RegisterNativeTexture(texture, static_cast<uint32_t>(texture));
    Record(Join("UploadTextureCube", {texture, size, format, mipCount}));
}

void RecordingGfxDevice::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                         int depth, int format, int mipCount, uint32_t uploadFlags)
{
    Record(Join("UploadTexture3D", {texture, width, height, depth}));
}

void RecordingGfxDevice::DeleteTexture(TextureID texture)
{
    // Removes the name entry, so the ID no longer leads to a native texture after this call.
    GetTextureNameMap().Erase(texture);
    Record(Join("DeleteTexture", {texture}));
}

void RecordingGfxDevice::BeginFrame()
{
    // The base class does its own frame work first, so anything it records comes before this
    // entry; EndFrame keeps the same order.
    GfxDevice::BeginFrame();
    Record("BeginFrame()");
}

void RecordingGfxDevice::EndFrame()
{
    GfxDevice::EndFrame();
    Record("EndFrame()");
}

void RecordingGfxDevice::FinishRendering()
{
    Record("FinishRendering()");
}

void RecordingGfxDevice::ImmediateVertex(float x, float y, float z)
{
    // The position completes a vertex: the current normal and colour are copied along with it and
    // stay set for the next. One ImmediateColor followed by three vertices therefore colours all
    // three.
    m_Current.position = Vector3f(x, y, z);
    m_ImmediateVertices.push_back(m_Current);
}

void RecordingGfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_Current.normal = Vector3f(x, y, z);
}

void RecordingGfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_Current.color = ColorRGBA32(ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

// Texture coordinates are not kept, so the drawn vertices do not reflect them.
void RecordingGfxDevice::ImmediateTexCoordAll(float, float, float) {}

void RecordingGfxDevice::ImmediateTexCoord(int unit, float, float, float)
{
    // The values are dropped, but a unit outside 0 to kMaxTexCoordUnits - 1 is still reported as
    // an error.
    if (unit < 0 || unit >= kMaxTexCoordUnits)
        ErrorString("Invalid unit for texcoord");
}

void RecordingGfxDevice::ImmediateBegin(GfxPrimitiveType type)
{
    m_InImmediate = true;
    m_ImmediateType = type;
    // Drops vertices left from a batch that was never ended. The current normal and colour carry
    // over from before.
    m_ImmediateVertices.clear();
}

void RecordingGfxDevice::ImmediateEnd()
{
    // An end without a begin does nothing and is not recorded.
    if (!m_InImmediate)
        return;
    m_InImmediate = false;
    const int count = static_cast<int>(m_ImmediateVertices.size());
    // An empty batch counts no draw call, yet it is still recorded below with count 0 and leaves
    // the drawn list empty.
    if (count > 0) {
        // Called as for a real draw, so its entry precedes that of ImmediateEnd in the record.
        BeforeDrawCall(true);
        m_Stats.AddDrawCall(GetPrimitiveCount(count, m_ImmediateType), count);
    }
    // Swapping hands the batch over without copying. The previous batch lands in the immediate
    // list and is cleared on the next line, so the drawn list holds the latest batch only.
    m_DrawnVertices.swap(m_ImmediateVertices);
    m_ImmediateVertices.clear();
    Record(Join("ImmediateEnd", {m_ImmediateType, count}));
}

bool RecordingGfxDevice::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32)
{
    // Refused requests leave the pixels untouched and are not recorded.
    if (width <= 0 || height <= 0 || rgba32 == nullptr)
        return false;
    // The picture is the last clear colour throughout, whatever was drawn since.
    const uint8_t pixel[4] = {ToByte(m_ClearColor[0]), ToByte(m_ClearColor[1]), ToByte(m_ClearColor[2]),
                              ToByte(m_ClearColor[3])};
    // Multiplied as size_t so that large sizes do not overflow int. The caller provides width *
    // height * 4 bytes, 16 for a 2 by 2 picture.
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
        std::memcpy(rgba32 + i * 4, pixel, 4);
    Record(Join("CaptureScreenshot", {left, bottom, width, height}));
    return true;
}

bool RecordingGfxDevice::ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                                       int destY)
{
    Record(Join("ReadbackImage", {left, bottom, width, height, destX, destY}));
    // No pixels are written into the image; the result says only whether it has any storage. The
    // call is recorded either way.
    return !image.IsEmpty();
}

void RecordingGfxDevice::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y,
                                               int width, int height)
{
    Record(Join("GrabIntoRenderTexture", {x, y, width, height}));
}

void RecordingGfxDevice::BeforeDrawCall(bool immediateMode)
{
    // The flag is written as 1 for immediate drawing and 0 otherwise, which lets the two kinds of
    // draw be told apart in the text.
    Record(Join("BeforeDrawCall", {immediateMode ? 1 : 0}));
}

void RecordingGfxDevice::SetShadersThreadable(GpuProgram* const programs[], const GpuProgramParameters* const params[],
                                              const uint8_t* const paramsBuffer[])
{
    // None of the arrays is read, so their contents have no influence on the record.
    Record("SetShadersThreadable()");
}

void RecordingGfxDevice::ApplyBackfaceMode()
{
    // Records the winding in force at the moment of the call: 1 when front faces are clockwise.
    Record(Join("ApplyBackfaceMode", {IsFrontFaceClockwise() ? 1 : 0}));
}
