// What the OpenGL ES 2.0 and 3.0 devices share: the cached render states and the GL calls that
// change them, clears, fixed-function lighting, material and colour, texture units and their
// parameters, immediate-mode vertex recording, the generated fixed-function programs and the
// draw set-up that uploads the built-in values before every draw. Each device adds its render
// targets, its immediate-mode draw and where matrices of uniform blocks go. Main thread only,
// with the context current.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GLES/TextureUnitStateGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttribsGLES20.h"

#include <map>
#include <memory>
#include <vector>

class ConstantBufferSetGLES;
class FixedFunctionProgramGLES;
class GlslGpuProgramGLES;

enum { kMaxTextureUnitsGLES20 = 16, kImmediateTexCoordUnits = 16 };

/// One immediate-mode vertex as it is streamed to GL (220 bytes).
struct ImmediateVertexGLES {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[kImmediateTexCoordUnits][3];
};

class GfxDeviceGLESCommon : public InterimGLESDevice {
public:
    /// Batches are ended before the vertex count passes this (511 quads, 681 triangles).
    static const int kImmediateBatchVertices = 2044;

    /// `glslVersion` is the language of the generated fixed-function programs (200 or 300).
    GfxDeviceGLESCommon(int apiLevel, int glslVersion);
    ~GfxDeviceGLESCommon() override;

    void AfterPluginEvent() override { InvalidateState(); }
    void BeforePluginEvent() override {}
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetDrawsDiscarded(bool discarded) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetColor(const float color[4]) override;
    /// Ambient, specular and emissive are stored opaque; shininess 0..1 becomes 0..128.
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess) override;
    /// Lights from `startLight` on are switched off; fewer lights are drawn.
    void DisableLights(int startLight) override;
    void DeleteTexture(TextureID texture) override;
    /// Stores the unit's tex-gen mode and matrix for the draw set-up's texture matrices.
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    /// Null when the stage count plus 3 reaches the vertex attributes (one texture coordinate
    /// attribute per stage follows the position, colour and normal).
    TextureCombiners* CreateTextureCombiners(int count, const TextureCombinerStage* stages) override;
    /// The stages' textures, transforms, colours and combiner words become the units of the
    /// fixed-function programs; no GLSL program stays current.
    void SetTextureCombinersThreadable(const TextureCombiners& combiners, const TextureBindingRecord* bindings,
                                       const ColorRGBA* colors) override;
    void* GetNativeTexturePointer(TextureID texture) const override;

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(GfxPrimitiveType type) override;

    void BeforeDrawCall(bool immediateMode) override;
    void UpdateShaderParameters(GpuProgramSet& programs, int fogMode) override;
    void SetShadersThreadable(GpuProgram* const programs[], const GpuProgramParameters* const params[],
                              const uint8_t* const paramsBuffer[]) override;
    bool IsShaderActive() const override { return m_CurrentProgram != nullptr; }
    bool IsPositionRequiredForTexGen(int unit) const override;
    bool IsNormalRequiredForTexGen(int unit) const override;
    bool IsPositionRequiredForTexGenAny() const override;
    bool IsNormalRequiredForTexGenAny() const override;

    /// The primitive type of the draw being prepared (read by the fixed-function programs).
    void SetDrawPrimitive(GfxPrimitiveType type) { m_ImmediateType = type; }
    /// Whether the draw being prepared has a colour channel; without one, the colour attribute
    /// reads the current colour.
    void SetVertexColorPresent(bool present) { m_VertexColorPresent = present; }
    TexGenChannelNeeds GetTexGenChannelNeeds() const;

    /// Makes the unit active through the unit cache (GL is called on a change only).
    void ActivateTextureUnit(int unit);
    /// GL code outside the device bound another texture on the unit (-1: on the active unit):
    /// the next SetTexture of the unit binds again.
    void ForgetTextureUnitBinding(int unit);

    /// Cached GL state, for tests.
    int GetCachedColorMask() const { return m_ColorMask; }
    int GetUsedTextureUnits() const { return m_UsedUnits; }
    const TextureUnitStateGLES& GetTextureUnit(int unit) const { return m_Units[unit]; }
    float GetCachedAlphaRef() const { return m_AlphaRef; }
    int GetCachedAlphaFunc() const { return m_AlphaFunc; }
    size_t GetFixedFunctionProgramCount() const { return m_Programs.size(); }

protected:
    void ApplyBackfaceMode() override;

    /// Binds what the draw, clear or read-back goes to, where the device defers that.
    virtual void PrepareTargetForDraw() {}
    /// The depth surface clears and draws reach now; nullptr when there is none or the device
    /// cannot name it (its draws then count against every surface's depth record).
    virtual RenderSurfaceBase* CurrentDepthSurface() const { return nullptr; }
    /// clearFlags without the depth and stencil clear of a current depth surface that still holds
    /// those values from its last whole clear.
    uint32_t WithoutUnwrittenDepthClear(uint32_t clearFlags, float depth, int stencil) const;
    /// The clear itself, then what it left in the current depth surface's record.
    void ClearAndRecordDepth(uint32_t clearFlags, const float color[4], float depth, int stencil);
    /// The current target has a colour buffer to clear and write.
    virtual bool CurrentTargetHasColor() const { return true; }
    virtual bool IsCurrentTargetMultisampled() const { return false; }
    /// Sets a built-in matrix (`rows` 3 or 4, column-major 4x4 storage) on the bound program;
    /// this base sets uniforms outside blocks only.
    virtual void UploadBuiltinMatrix(GLuint program, const GpuProgramParameters& params, const char* name,
                                     const float* matrix, int rows);
    /// Sets a uniform of the bound program from column-major 4x4 storage (`rows` 3 or 4).
    static void SetMatrixUniform(GLint location, const float* matrix, int rows);
    /// The uniform buffers the fixed-function programs use; none on OpenGL ES 2.0.
    virtual ConstantBufferSetGLES* GetConstantBufferSet() { return nullptr; }
    /// Runs after the program's values and built-ins are set, before the draw.
    virtual void FinishDrawSetup(const GpuProgramParameters&) {}

    /// Draws the recorded triangles, triangle strip or lines from the bound arrays and counts the
    /// draw; other primitive types draw nothing here (quads are drawn by each device).
    void DrawImmediateArrays(int vertexCount);
    /// The state reset both devices start InvalidateState with: every cached value forgotten,
    /// the fixed GL state put back, attribute arrays and buffer bindings cleared.
    void InvalidateCommonState();
    void ResetStateRecord();
    /// Records the texture bound to the unit (its name, dimension and the tex-gen masks).
    void RecordUnitTexture(int unit, GLuint name, int dimension);
    /// Creates the texture's GL name when it has none and binds it on unit 0 through SetTexture,
    /// leaving unit 0 active for the texture calls that follow.
    void BindTextureForUpdate(TextureID texture, int dimension, float mipBias);
    /// Binds `texture` on unit 0 through SetTexture with `mipBias` and sets its sampling on
    /// `target`; with `unbindAfterwards` unit 0 is then given texture ID 0.
    void ApplyTextureParams(TextureID texture, int dimension, GLenum target, int filter, int wrap, int anisoLevel,
                            bool hasMipMap, float mipBias, bool unbindAfterwards);
    GLuint GetOrCreateTextureName(TextureID texture);
    /// Deletes the generated shaders and programs (the context is current).
    void DeleteFixedFunctionCaches();
    /// Forgets them without GL calls (the context that made them is gone).
    void ForgetFixedFunctionCaches();
    FixedFunctionProgramGLES* GetFixedFunctionProgram();
    /// Consults `dropNearZeroAlphaTest` (OpenGL ES 2.0) or keeps every Greater test (3.0).
    void SetDropsNearZeroAlphaTest(bool drops) { m_DropsNearZeroAlphaTest = drops; }
    /// Sets the minimum and maximum blend equations without asking `hasBlendMinMax`.
    void SetAlwaysAllowsBlendMinMax(bool allows) { m_AlwaysAllowsBlendMinMax = allows; }
    /// What comparison function 0 (disabled) gives: GL_ALWAYS on OpenGL ES 2.0, GL_NEVER on 3.0.
    void SetDisabledCompareFunction(GLenum function) { m_DisabledCompareFunction = function; }

    // Cached GL state; -1 (255 for bytes) is unset.
    int m_BlendEnabled = -1;
    int m_BlendFactors[4] = {-1, -1, -1, -1};
    int m_BlendOps[2] = {-1, -1};
    int m_CullMode = -1;
    float m_PolygonOffset[2] = {-1000.0f, -1000.0f};
    int m_ColorMask = -1;
    int m_ActiveUnit = -1;
    int m_StencilRef = -1;
    float m_AlphaRef = -1.0f;
    int m_AlphaFunc = 255;
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceDepthState* m_CurrentDepth = nullptr;
    const DeviceStencilState* m_CurrentStencil = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;

    TextureUnitStateGLES m_Units[kMaxTextureUnitsGLES20];
    int m_UsedUnits = 0;
    int m_LightCount = 0;
    uint32_t m_PositionTexGenMask = 0;
    uint32_t m_NormalTexGenMask = 0;
    float m_CurrentColor[4] = {-1, -1, -1, -1};
    GlslGpuProgramGLES* m_CurrentProgram = nullptr;
    const GpuProgramParameters* m_CurrentParams = nullptr;
    std::vector<uint8_t> m_ParamsBuffer;

    // Immediate mode.
    std::vector<ImmediateVertexGLES> m_ImmediateVertices;
    ImmediateVertexGLES m_ImmediateCurrent = {};
    GfxPrimitiveType m_ImmediateType = kPrimitiveTriangles;
    bool m_VertexColorPresent = true;
    /// Depth-writing draws into a depth surface the device could not name: a record made
    /// before one of them no longer tells what its surface holds.
    uint32_t m_UnnamedDepthWrites = 0;

private:
    int m_GLSLVersion;
    bool m_DropsNearZeroAlphaTest = true;
    bool m_AlwaysAllowsBlendMinMax = false;
    GLenum m_DisabledCompareFunction = GL_ALWAYS;

    // Generated fixed-function shaders and programs, kept until the context is lost.
    std::map<FixedFunctionStateGLES, GLuint> m_VertexShaders;
    std::map<FixedFunctionStateGLES, GLuint> m_FragmentShaders;
    std::map<FixedFunctionStateGLES, std::unique_ptr<FixedFunctionProgramGLES>> m_Programs;
};
