// The one interface through which every drawing subsystem reaches the GPU: render-state
// objects, matrices, viewport and scissor, fixed-function lights and fog, textures, GPU
// programs, render surfaces, immediate-mode drawing, frames, read-back and statistics. The base
// class keeps the built-in shader parameter block and carries the operations every device
// shares; the devices implement the rest. Exactly one device exists while graphics run, reached
// through GetGfxDevice. Main thread only, except the ID counters.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/SkinJobInfo.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

class GPUSkinningInfo;
class PixelImage;
class VBO;
struct VertexBufferData;
struct IndexBufferData;
struct GfxBatchState;
void DeleteGfxBatchState(GfxBatchState* state);
class DynamicVBO;

struct TextureBindingRecord;

/// The two combiner words of one fixed-function texture stage (a shader's SetTexture block).
struct TextureCombinerStage {
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
};

/// A pass's texture stages as the device combines them; made by CreateTextureCombiners.
struct TextureCombiners {
    std::vector<TextureCombinerStage> stages;
};

/// A material property value and its name: `value` holds its first four floats; a 4x4 matrix
/// also comes whole (column-major) in `matrix`, with `isMatrix` set; a texture is `texture` with
/// its dimension in `textureDimension` (0 for a value).
struct MaterialPropertyValue {
    ShaderPropertyID name;
    Vector4f value;
    bool isMatrix = false;
    Matrix4x4f matrix;
    TextureID texture = 0;
    int textureDimension = 0;
};

class GfxDevice {
public:
    GfxDevice();
    virtual ~GfxDevice();
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    /// Forgets every cached GL state so that the next set-call of each kind reissues it.
    virtual void InvalidateState() = 0;
    virtual void BeforePluginEvent() { InvalidateState(); }
    virtual void AfterPluginEvent() { InvalidateState(); }
    void SetExternalContext(void* context) { m_ExternalContext = context; }

    /// Clears with all colour channels and depth writes enabled for the clear.
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) = 0;
    virtual void SetInvertProjectionMatrix(bool enable);
    bool GetInvertProjectionMatrixFlag() const { return m_InvertProjectionMatrix; }

    // Render-state objects, one per distinct descriptor, alive as long as the device.
    DeviceBlendState* CreateBlendState(const GfxBlendState& state);
    DeviceDepthState* CreateDepthState(const GfxDepthState& state);
    DeviceStencilState* CreateStencilState(const GfxStencilState& state);
    DeviceRasterState* CreateRasterState(const GfxRasterState& state);

    virtual void RecordSetBlendState(const DeviceBlendState* state, float alphaRef);
    /// Null leaves the GL state untouched.
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetPassFlag(bool) {}
    virtual bool GetPassFlag() const { return false; }
    virtual void SetUserBackfaceMode(bool enable);
    virtual void SetOverrideMode(bool) {}
    virtual bool GetOverrideMode() const { return false; }

    // Matrices.
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);
    virtual void SetWorldMatrix(const Matrix4x4f& matrix);
    virtual void SetViewMatrix(const Matrix4x4f& matrix);
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix);
    /// View x world, recomputed only when either changed since the last call.
    void GetWorldViewMatrix(Matrix4x4f& out) const;
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const { return m_BuiltinParams.GetMatrixParam(kShaderMatView); }
    const Matrix4x4f& GetProjectionMatrix() const { return m_ProjectionMatrix; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const { return m_ProjectionMatrix; }
    virtual void SetInverseScale(float scale);
    /// Normalization 0 none, 1 normalize, 2 rescale; a changed back-face flag re-applies the winding.
    virtual void SetNormalizationBackface(int mode, bool backface);
    int GetNormalizationMode() const { return m_NormalizationMode; }
    bool GetBackface() const { return m_Backface; }
    bool GetUserBackface() const { return m_UserBackface; }
    /// Front faces are clockwise when the user back-face flag equals the back-face flag.
    bool IsFrontFaceClockwise() const { return m_UserBackface == m_Backface; }

    // Fixed-function state for the generated programs.
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial);
    virtual void RecordSetMaterial();
    virtual void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                             const float emissive[4], float shininess);
    virtual void RecordSetColor();
    virtual void SetColor(const float color[4]);

    // Viewport and scissor (stored by the base; devices apply them).
    virtual void SetViewport(int x, int y, int width, int height);
    void GetViewport(int out[4]) const;
    virtual void SetScissorRect(int x, int y, int width, int height);
    virtual void DisableScissor();
    bool IsScissorEnabled() const { return m_ScissorEnabled; }
    void GetScissorRect(int out[4]) const;

    // Textures.
    virtual void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                            float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMap, int colorSpace) = 0;
    /// The fixed-function texture matrix and tex-gen mode of a unit (0-7); with `identity` the
    /// matrix is taken as identity.
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) = 0;

    // Fixed-function texture stages.
    /// The stages in a record the device draws with; null when it cannot emulate that many. The
    /// base takes any number (the GLES devices refuse as many as their vertex attributes allow).
    virtual TextureCombiners* CreateTextureCombiners(int count, const TextureCombinerStage* stages);
    /// The record itself, for any device and for none.
    static TextureCombiners* NewTextureCombiners(int count, const TextureCombinerStage* stages);
    /// Frees the record and nulls the handle (the record holds no device object).
    static void DeleteTextureCombiners(TextureCombiners*& combiners);
    /// Makes the stages current for the fixed-function programs: each stage's texture binding
    /// (one per stage up to `maxTexCoords`) and constant colour (one per stage).
    virtual void SetTextureCombinersThreadable(const TextureCombiners& combiners, const TextureBindingRecord* bindings,
                                               const ColorRGBA* colors)
    {
        (void)combiners;
        (void)bindings;
        (void)colors;
    }
    virtual void SetMaterialProperties(const std::vector<MaterialPropertyValue>& properties);
    const std::vector<MaterialPropertyValue>& GetMaterialProperties() const { return m_MaterialProperties; }

    // GPU programs.
    /// Classifies the text and builds the program when this device can use it (null otherwise).
    GpuProgram* CreateGpuProgram(const EngineString& source, GpuProgramCreateInfo& output);
    virtual bool IsShaderActive() const { return false; }
    void DeleteGpuProgram(GpuProgram* program) { delete program; }
    virtual void SetConstantBufferInfo(int, int) {}

    // Fixed-function lights and fog.
    virtual void DisableLights(int startLight);
    virtual void SetLight(int light, const GfxVertexLight& data);
    virtual void SetAmbient(const float ambient[4]);
    virtual void RecordEnableFog();
    virtual void EnableFog(const FogParams& fog);
    virtual void DisableFog();
    const FogParams& GetFogParams() const { return m_FogParams; }

    // Render surfaces.
    virtual RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                        int depth, int dimension, RenderTextureFormat format,
                                                        uint32_t createFlags) = 0;
    virtual RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                        int dimension, DepthBufferFormat depthFormat,
                                                        uint32_t createFlags) = 0;
    /// Destroys it and nulls the handle; never a back-buffer surface.
    virtual void DestroyRenderSurface(RenderSurfaceBase*& surface) = 0;
    virtual void SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                  int mipLevel = 0, int face = 0) = 0;
    virtual void SetRenderTargetsWithFlags(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                           int mipLevel, int face, uint32_t)
    {
        SetRenderTargets(count, colors, depth, mipLevel, face);
    }
    virtual void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) = 0;
    virtual void DiscardContents(RenderSurfaceBase*& surface) = 0;
    virtual void ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) {}
    virtual RenderSurfaceBase* GetActiveRenderColorSurface(int index) const = 0;
    virtual RenderSurfaceBase* GetActiveRenderDepthSurface() const = 0;
    // Any thread may read them: a camera loaded on the loading thread takes the back buffer as
    // its target while the main thread sets it for the frame.
    RenderSurfaceBase* GetBackBufferColorSurface() const { return m_BackBufferColor.load(std::memory_order_acquire); }
    RenderSurfaceBase* GetBackBufferDepthSurface() const { return m_BackBufferDepth.load(std::memory_order_acquire); }
    void SetBackBufferColorSurface(RenderSurfaceBase* surface) { m_BackBufferColor.store(surface, std::memory_order_release); }
    void SetBackBufferDepthSurface(RenderSurfaceBase* surface) { m_BackBufferDepth.store(surface, std::memory_order_release); }
    virtual bool IsRenderTargetSizeSupported(int width, int height) const;

    /// Atomic process-wide counters, first ID 1; unique across threads.
    static TextureID CreateTextureID();
    virtual void FreeTextureID(TextureID) {}
    static int32_t CreateSecondaryID();
    virtual TextureID GetNativeTextureID(TextureID texture) const { return texture; }
    /// Enters or replaces the pair in the texture name map.
    virtual void RegisterNativeTexture(TextureID texture, uint32_t glName);
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                                 int height, int format, int mipCount, uint32_t uploadFlags, int skipMipLevels,
                                 int usage, int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                        int y, int width, int height, int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                   int format, int mipCount, uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                 int depth, int format, int mipCount, uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    /// The GL name of the texture from the texture name map; 0 when absent.
    uint32_t GetNativeTextureName(TextureID texture) const;

    // Vertex buffers.
    /// A new vertex buffer linked into the device's list; null on devices that draw none.
    virtual VBO* CreateVBO() { return nullptr; }
    /// Unlinks and destroys it; null is ignored.
    virtual void DeleteVBO(VBO* vbo);
    /// The device's buffer for per-frame geometry; null on devices that draw none.
    virtual DynamicVBO* GetDynamicVBO() { return nullptr; }
    /// The first live vertex buffer (walk on with VBO::GetNextInList).
    VBO* GetFirstVBO() const { return m_VBOList; }

    // CPU skinning: one job group per pass, each job deforming into the mapped stream 0 of its
    // buffer on a job-scheduler worker (on this thread when there is no scheduler or free group).
    /// Opens a group for up to `expectedCount` jobs.
    virtual void BeginSkinning(int expectedCount);
    /// Maps stream 0 of the buffer (when one is given), points a copy of the record's output at it
    /// and queues the deformation. False, with the record's scratch released and nothing queued,
    /// when the stream cannot be mapped or is smaller than the record's vertices.
    virtual bool SkinMesh(const SkinJobInfo& info, VBO* vbo);
    /// Waits for the group, unmaps each buffer and releases each record's scratch.
    virtual void EndSkinning();
    /// The jobs queued since BeginSkinning.
    int GetQueuedSkinJobCount() const { return int(m_SkinSlots.size()); }

    // GPU skinning (the OpenGL ES 3.0 device's transform feedback); devices without it give no
    // record and do nothing.
    /// A record for one skinned mesh, or null.
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() { return nullptr; }
    /// Destroys a record this device made; null is ignored.
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo*) {}
    /// Queues the record's skinning; `flushNow` runs every skinning queued so far.
    virtual void SkinOnGPU(GPUSkinningInfo*, bool flushNow) {}
    virtual void UpdateSkinSourceData(GPUSkinningInfo*, const void* vertices, const void* skin, bool dirty) {}
    virtual void UpdateSkinBonePoses(GPUSkinningInfo*, int boneCount, const Matrix4x4f* poses) {}

    // Batching: many meshes drawn by one call. A static batch draws sub-mesh ranges of one
    // combined mesh's vertex buffer through one index list; a dynamic batch transforms small
    // meshes (or sprites) on the CPU into one chunk of the dynamic buffer. One batch at a time.
    /// Whether the unit's texture-coordinate generation reads vertex positions or normals
    /// (never while a GLSL program is active); the Any forms ask of every unit in use. The batch
    /// renderer draws one by one while either Any form answers true, as pre-transformed vertices
    /// would generate other coordinates.
    virtual bool IsPositionRequiredForTexGen(int unit) const { return false; }
    virtual bool IsNormalRequiredForTexGen(int unit) const { return false; }
    virtual bool IsPositionRequiredForTexGenAny() const { return false; }
    virtual bool IsNormalRequiredForTexGenAny() const { return false; }
    void BeginStaticBatching(const VertexChannelBindings& bindings, GfxPrimitiveType topology);
    /// Appends the sub-mesh range's indices; returns the number of meshes batched so far.
    int StaticBatchMesh(int firstVertex, int vertexCount, const IndexBufferData& indices, size_t firstByte,
                        int indexCount);
    /// Draws the collected indices from the vertex buffer and counts the batch.
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType, uint32_t channels);
    /// Lends a dynamic chunk for the channels and counts; false (nothing to draw) without one.
    bool BeginDynamicBatching(const VertexChannelBindings& bindings, uint32_t channels, int vertexCount,
                              int indexCount, GfxPrimitiveType topology);
    /// Writes the mesh range's vertices through the matrix and its indices moved to the chunk's
    /// vertex base; returns the number of meshes batched so far.
    int DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, int firstVertex,
                         int vertexCount, const IndexBufferData& indices, size_t firstByte, int indexCount);
    /// The same for 20-byte sprite vertices (position, uv) with a tint.
    int DynamicBatchSprite(const Matrix4x4f& matrix, const void* vertices, int vertexCount, const uint16_t* indices,
                           int indexCount, ColorRGBA32 color);
    /// Releases the chunk, draws it with the identity world matrix and counts the batch.
    void EndDynamicBatching(int transformType);
    /// Counters of the jobs still reading mesh data; this device runs none, so 0.
    virtual uint32_t NextFenceNumber() { return 0; }
    virtual uint32_t PlaceFence() { return 0; }
    virtual void WaitForFence(uint32_t) {}
    float GetInverseScale() const { return m_BuiltinParams.GetInstanceScale().w; }

    // Frames.
    virtual bool ResetsStatsAtFrameEnd() const { return true; }
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    /// While set, draws go through every step and count in the statistics but reach no GPU; clears,
    /// uploads and state changes still happen. For frames whose picture nothing reads.
    virtual void SetDrawsDiscarded(bool discarded) { m_DrawsDiscarded = discarded; }
    bool AreDrawsDiscarded() const { return m_DrawsDiscarded; }
    /// Hands the frame to the shell's present callback.
    virtual void PresentFrame();
    void PresentFrameWithFlag(int) { PresentFrame(); }
    virtual bool IsValidState() const { return true; }
    virtual bool HandleInvalidState() { return true; }
    /// Waits until the GPU has finished all rendering.
    virtual void FinishRendering() = 0;

    // Immediate mode.
    void ImmediateShape(float x, float y, float z, float scale, ImmediateShapeType shape);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    /// Clamped to 0..1 and stored as four bytes.
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    /// Units 0..7; others log "Invalid unit for texcoord".
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(GfxPrimitiveType type) = 0;
    virtual void ImmediateEnd() = 0;

    // Read-back.
    /// Reads the rectangle of the current target as RGBA32 pixels, bottom row first.
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) = 0;
    virtual bool ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                       int height) = 0;
    virtual void BeforeDrawCall(bool immediateMode) = 0;

    // Statistics.
    void ResetFrameStats() { m_Stats.ResetFrameStats(); }
    void BeginFrameStats();
    void EndFrameStats();
    void SaveDrawStats() { m_SavedStats.CopyDrawStatsFrom(m_Stats); }
    void RestoreDrawStats() { m_Stats.CopyDrawStatsFrom(m_SavedStats); }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    /// Adds one batch and the three counts to the batching counters.
    void AddBatchingStats(int triangles, int vertices, int objects) { m_Stats.AddBatch(triangles, vertices, objects); }

    virtual void RecreateGraphicsResources() {}
    virtual RenderTextureFormat GetDefaultRenderTextureFormat() const { return kRTFormatARGB32; }
    virtual RenderTextureFormat GetDefaultHDRRenderTextureFormat() const { return kRTFormatARGBHalf; }
    virtual void* GetNativeTexturePointer(TextureID) const { return nullptr; }
    /// Runs the registered native plugins' render callbacks, invalidating the state around each.
    void IssuePluginEvent(int eventID);
    virtual void SetStereoTarget(int) {}

    // Threadable-device operations.
    virtual bool IsThreadable() const { return false; }
    /// Binds a program set and copies its parameter buffer.
    virtual void SetShadersThreadable(GpuProgram* const programs[], const GpuProgramParameters* const params[],
                                      const uint8_t* const paramsBuffer[]) = 0;
    /// Builds on first use what the set's program needs to draw with the fog mode (on the GLES
    /// devices the fog variant of its GLSL program, into the set's parameters of that mode); the
    /// shader system calls it for a stage before SetShadersThreadable while those parameters are
    /// not yet sorted.
    virtual void UpdateShaderParameters(GpuProgramSet& programs, int fogMode) {}

    BuiltinShaderParams& GetBuiltinParamValues() { return m_BuiltinParams; }
    const BuiltinShaderParams& GetBuiltinParamValues() const { return m_BuiltinParams; }
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    bool IsRecording() const { return m_IsRecording; }
    DepthBufferFormat GetCurrentTargetDepthFormat() const { return m_CurrentTargetDepthFormat; }
    RenderSurfaceBase* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderSurfaceBase* texture) { m_ActiveRenderTexture = texture; }
    /// The batch renderer stops a static batch before it would pass this many indices.
    static int GetMaxStaticBatchIndices() { return kMaxStaticBatchIndices; }

protected:
    /// Builds the GLSL ES program of `source` (the text after the prefix); the GLES devices
    /// implement it, the base builds none.
    virtual GpuProgram* CreateGlslProgram(const char* source, GpuProgramCreateInfo& output) { return nullptr; }
    /// Called when the front-face winding may have changed.
    virtual void ApplyBackfaceMode() {}

    static const int kMaxStaticBatchIndices = 49152;
    friend struct GfxBatchState;
    static const int kMaxFixedFunctionLights = 4;

    BuiltinShaderParams m_BuiltinParams;
    FogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_DrawsDiscarded = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    RenderSurfaceBase* m_ActiveRenderTexture = nullptr;
    std::vector<MaterialPropertyValue> m_MaterialProperties;
    bool m_InvertProjectionMatrix = false;
    int m_Renderer = 0;
    bool m_UsesOpenGLTextureCoords = true;
    bool m_UsesHalfTexelOffset = false;
    void* m_ExternalContext = nullptr;
    DepthBufferFormat m_CurrentTargetDepthFormat = kDepthFormatNone;
    std::atomic<RenderSurfaceBase*> m_BackBufferColor{nullptr};
    std::atomic<RenderSurfaceBase*> m_BackBufferDepth{nullptr};
    VBO* m_VBOList = nullptr;
    /// The batch being collected; made on first use, freed with the device.
    struct GfxBatchState* m_Batch = nullptr;
    /// One queued skin job: the record (its output in the mapped stream) and its buffer.
    struct SkinSlot {
        SkinJobInfo info;
        VBO* vbo = nullptr;
    };
    std::vector<SkinSlot> m_SkinSlots;
    int m_SkinGroup = -1;
    /// Slots reserved by BeginSkinning; the jobs point into them, so they never move.
    size_t m_SkinSlotCapacity = 0;

    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    mutable Matrix4x4f m_WorldViewMatrix;
    mutable bool m_WorldViewDirty = true;
    int m_NormalizationMode = 0;
    bool m_Backface = false;
    bool m_UserBackface = false;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_ScissorRect[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;

    // Fixed-function state.
    bool m_FFLighting = false;
    bool m_FFSeparateSpecular = false;
    int m_FFColorMaterial = 0;
    float m_FFMaterial[4][4] = {};
    float m_FFShininess = 0.0f;
    float m_FFColor[4] = {1, 1, 1, 1};
    float m_FFAmbient[4] = {0, 0, 0, 0};
    int32_t m_LightTypes[kMaxFixedFunctionLights] = {0, 0, 0, 0};

private:
    template <typename Descriptor>
    struct BytewiseLess {
        bool operator()(const Descriptor& a, const Descriptor& b) const;
    };
    std::map<GfxBlendState, DeviceBlendState, BytewiseLess<GfxBlendState>> m_BlendStates;
    std::map<GfxDepthState, DeviceDepthState, BytewiseLess<GfxDepthState>> m_DepthStates;
    std::map<GfxStencilState, DeviceStencilState, BytewiseLess<GfxStencilState>> m_StencilStates;
    std::map<GfxRasterState, DeviceRasterState, BytewiseLess<GfxRasterState>> m_RasterStates;

protected:
    /// Fills a new state object's device translation; called once per distinct descriptor.
    virtual void TranslateBlendState(DeviceBlendState&) {}
    virtual void TranslateDepthState(DeviceDepthState&) {}
    virtual void TranslateStencilState(DeviceStencilState&) {}
};

/// A device of the threadable family: refuses the main-thread shader path.
class GfxThreadableDevice : public GfxDevice {
public:
    GfxThreadableDevice() { m_IsThreadable = true; }
    bool IsThreadable() const override { return true; }
    /// Logs "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead".
    void SetShadersMainThread();
};

/// The vertex writers of dynamic batches. They belong to the mesh side (they read mesh vertex
/// layouts); the renderers install them at start-up. Each returns the end of what it wrote.
struct BatchVertexWriters {
    uint8_t* (*transformMesh)(uint8_t* destination, const Matrix4x4f& matrix, const VertexBufferData& vertices,
                              int firstVertex, int vertexCount, uint32_t channels) = nullptr;
    /// Also copies the sprite's indices to indexDestination, moved by vertexBase.
    uint8_t* (*transformSprite)(uint8_t* destination, uint16_t* indexDestination, uint32_t channels,
                                const Matrix4x4f& matrix, const void* vertices, int vertexCount,
                                const uint16_t* indices, int indexCount, ColorRGBA32 color, int vertexBase) = nullptr;
};
void SetBatchVertexWriters(const BatchVertexWriters& writers);

/// The current device; null before creation and after a failed one.
GfxDevice* GetGfxDevice();
/// The same object, for device-side code.
GfxDevice* GetUnderlyingGfxDevice();
bool IsGfxDevice();
/// Takes ownership; the previous device is deleted. Only device creation (and tests) call it.
void SetGfxDevice(GfxDevice* device);
/// The invert-projection flag of the current device (false without one).
bool GetInvertProjectionMatrix();

/// The shell's device factory: makes the context current and builds the device for its API,
/// or gives null.
typedef GfxDevice* (*GfxDeviceFactory)();
void SetGfxDeviceFactory(GfxDeviceFactory factory);
/// The physical memory in MB (0 when unknown) for the capabilities; answered by the shell.
typedef int (*SystemMemoryQuery)();
void SetSystemMemoryQuery(SystemMemoryQuery query);
/// What the capability probe asks the platform for its driver quirks; answered by the shell.
/// Without them the device generation counts as unknown and no system version as in range.
struct GfxPlatformQueries {
    /// The device model's generation number; 0 when unknown.
    int (*deviceGeneration)() = nullptr;
    /// Whether the system version is at or above `low` and below `high`, part by part.
    bool (*systemVersionInRange)(const char* low, const char* high) = nullptr;
};
void SetGfxPlatformQueries(const GfxPlatformQueries& queries);
const GfxPlatformQueries& GetGfxPlatformQueries();
/// Calls the factory, stores the device (also null), completes the capabilities and returns
/// whether a device was made.
bool InitializeGfxDevice();

/// The shell's present: called by PresentFrame with the frame's statistics.
typedef void (*GfxPresentCallback)(const GfxDeviceStats& stats);
void SetGfxPresentCallback(GfxPresentCallback callback);

/// Native plugins' render-event callbacks, in registration order.
typedef void (*PluginRenderEventFunction)(int eventID);
void RegisterPluginRenderEvent(PluginRenderEventFunction callback);
void ClearPluginRenderEvents();
