// A device without GPU for CPU-only tests of the rendering subsystems: it keeps the base
// device's behaviour (state objects, matrices, built-in parameters, lights, fog, statistics)
// and records every device-specific call as a line of text, with the immediate-mode vertices,
// the render targets and the draws counted the way a device counts them.
#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

#include <string>
#include <vector>

// Stands behind the same virtual interface as a GPU-backed device, so code under test drives it
// normally and the test then reads the outcome through plain getters. Calls gather as text in one
// list, while blend and depth state, active surfaces and immediate-mode vertices live in separate
// fields. Clearing the call list leaves those fields alone, so a test can drop its setup calls and
// keep what they established. The tex-gen answers are the exception to recording: they come from
// two flags that the test sets beforehand.
class RecordingGfxDevice : public GfxThreadableDevice {
public:
    // There is no texture coordinate field, so coordinates passed to the ImmediateTexCoord calls
    // cannot be read back from these records. The colour is held as ColorRGBA32 although
    // ImmediateColor takes four floats, so expected colours must be compared in the stored form.
    struct ImmediateVertexRecord {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
    };
    // The colour and depth create calls take different format types; a plain int lets one struct
    // serve both.
    struct RecordedSurface : RenderSurfaceBase {
        int format = 0;
    };

    // Being explicit, it keeps a bare renderer number from silently converting into a device.
    explicit RecordingGfxDevice(int rendererKind = kGfxRendererGLES20);
    ~RecordingGfxDevice() override;

    /// The recorded calls, in order, as "Name(arguments)".
    const std::vector<std::string>& GetCalls() const { return m_Calls; }
    // Empties the text list only: vertices, clear colour, active surfaces and the surface count
    // keep their values. References to strings obtained through GetCalls are invalid afterwards.
    void ClearCalls() { m_Calls.clear(); }
    /// How many recorded calls begin with the name.
    int CountCalls(const char* name) const;
    /// Vertices of the last ImmediateBegin..ImmediateEnd.
    const std::vector<ImmediateVertexRecord>& GetImmediateVertices() const { return m_DrawnVertices; }
    // Starts as triangles, so that value alone does not prove that an immediate batch was begun.
    GfxPrimitiveType GetImmediatePrimitive() const { return m_ImmediateType; }
    // Returns the stored pointer itself, which lets a test check identity against the state object
    // it passed in. It is null at first, and the object must still be alive if the caller
    // dereferences it.
    const DeviceBlendState* GetCurrentBlendState() const { return m_BlendState; }
    const DeviceDepthState* GetCurrentDepthState() const { return m_DepthState; }
    int GetLiveSurfaceCount() const { return m_LiveSurfaces; }
    /// What the tex-gen queries answer for every unit.
    void SetTexGenRequirements(bool positions, bool normals)
    {
        m_TexGenPositions = positions;
        m_TexGenNormals = normals;
    }
    // The unit is ignored, so the per-unit and the Any queries cannot disagree. After
    // SetTexGenRequirements(true, false), units 0 and 7 both need positions and neither needs
    // normals.
    bool IsPositionRequiredForTexGen(int) const override { return m_TexGenPositions; }
    bool IsNormalRequiredForTexGen(int) const override { return m_TexGenNormals; }
    bool IsPositionRequiredForTexGenAny() const override { return m_TexGenPositions; }
    bool IsNormalRequiredForTexGenAny() const override { return m_TexGenNormals; }

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    // Accepted without effect and without a recorded line, so CountCalls cannot be used to check
    // for it.
    void SetInvertProjectionMatrix(bool) override {}
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;

    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                int dimension, RenderTextureFormat format,
                                                uint32_t createFlags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                DepthBufferFormat depthFormat, uint32_t createFlags) override;
    // The pointer is taken by reference so that the caller's own variable can be changed. For the
    // same reason a RecordedSurface* variable does not bind here; callers must hold a
    // RenderSurfaceBase*.
    void DestroyRenderSurface(RenderSurfaceBase*& surface) override;
    // Default arguments follow the static type of the expression, so a call through a base pointer
    // uses the defaults declared in the base, not these.
    void SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth, int mipLevel = 0,
                          int face = 0) override;
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase*& surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int index) const override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() const override { return m_ActiveDepth; }

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usage,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, int format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           int format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;

    void BeginFrame() override;
    void EndFrame() override;
    void FinishRendering() override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;
    void ImmediateEnd() override;

    /// Fills the pixels with the last clear colour (opaque black before any clear).
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(PixelImage& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    void SetShadersThreadable(GpuProgram* const programs[], const GpuProgramParameters* const params[],
                              const uint8_t* const paramsBuffer[]) override;

protected:
    void ApplyBackfaceMode() override;

private:
    // Appending keeps the list in call order. It grows until ClearCalls, and growth can move the
    // strings, so references to elements must not be held across further device calls.
    void Record(const std::string& call) { m_Calls.push_back(call); }

    static const int kMaxTexCoordUnits = 8;

    std::vector<std::string> m_Calls;
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceDepthState* m_DepthState = nullptr;
    // One pointer is kept here although SetRenderTargets accepts an array of colour surfaces.
    RenderSurfaceBase* m_ActiveColor = nullptr;
    RenderSurfaceBase* m_ActiveDepth = nullptr;
    // Kept per device rather than shared, so each new device starts from zero.
    int m_LiveSurfaces = 0;
    bool m_InImmediate = false;
    GfxPrimitiveType m_ImmediateType = kPrimitiveTriangles;
    ImmediateVertexRecord m_Current;
    // GetImmediateVertices reads m_DrawnVertices, not this list, so vertices present only here are
    // invisible to callers.
    std::vector<ImmediateVertexRecord> m_ImmediateVertices;
    std::vector<ImmediateVertexRecord> m_DrawnVertices;
    // Alpha starts at 1; an all-zero initialiser would give transparent black instead of opaque
    // black.
    float m_ClearColor[4] = {0, 0, 0, 1};
    // Both flags start false, so tex-gen asks for nothing until a test says otherwise.
    bool m_TexGenPositions = false;
    bool m_TexGenNormals = false;
};
