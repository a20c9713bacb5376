// Quelmar::ShaderState: the render state of one pass as value-or-property pairs (blending,
// depth, culling and depth bias, stencil, alpha test, fixed-function lighting, material,
// colour and fog) with its six program slots. The device state objects are made from it with
// a property sheet, clamped, and cached per key; applying it for a draw sets fog, programs,
// fixed-function values and the device states in a fixed order. Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Parser/StateValue.h"
#include "Runtime/Shaders/ShaderProgram.h"

#include <cstdint>
#include <vector>

class GfxDevice;
struct VertexChannelBindings;

namespace Quelmar {

class Pass;
class PropertySheet;
class PropertyUseSet;
struct ParserState;

/// The shader asset a pass belongs to, as far as applying a pass needs it.
class ShaderStateOwner {
public:
    /// The pass had to draw with the error shader's programs: rebuild the shader later.
    virtual void QueueForReload() = 0;

protected:
    ~ShaderStateOwner() = default;
};

/// Stencil operations and compare function of one face group, in the order they are applied.
struct StencilFaceValues {
    StateValue compare = StateValue(kFuncAlways);
    StateValue pass, fail, zFail;

    /// Compare Always and Keep everywhere, without properties.
    bool IsDefault() const;
};

class ShaderState {
public:
    struct DeviceStates {
        uint32_t key;
        const DeviceBlendState* blend;
        const DeviceDepthState* depth;
        const DeviceRasterState* raster;
        const DeviceStencilState* stencil;
    };

    ShaderState() = default;
    ~ShaderState() { ReleasePrograms(); }
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    /// Converts the parsed record; every property it reads goes through RegisterPropertyUse.
    /// Ends by making the device states of key 0 with the global sheet.
    void InitFromParsed(const ParserState& parsed, std::vector<ShaderPropertyID>& subShaderProperties,
                        PropertyUseSet& passProperties);
    /// Stores a supported program in the slot and returns its channel mask. A null program gives
    /// 0; an unsupported one marks the state unsupported and gives 0.
    uint32_t AttachProgram(int slot, Program* program);
    /// Rebuilds the list of properties the device states read, marks the state as depending on
    /// them when one is missing from the default sheet, and appends new ones to the shader's list.
    void CollectPropertyUse(const PropertySheet* defaultSheet, std::vector<ShaderPropertyID>& shaderProperties);
    /// The cached device states of the key, made from the values resolved with the sheet on a miss.
    const DeviceStates& GetDeviceStates(uint32_t key, const PropertySheet* sheet);
    /// Whether the device can blend as the state asks (and every program attached).
    bool IsStateSupported() const;
    /// Sets up the device for a draw; returns the vertex inputs of the vertex program chosen, or null.
    const VertexChannelBindings* Apply(uint32_t key, const PropertySheet* sheet, ShaderStateOwner* owner);
    void ReleasePrograms();
    /// Forgets the device states (the device owns them).
    void ReleaseDeviceStates() { m_DeviceStates.clear(); }

    Program* GetProgram(int slot) const { return m_Programs[slot]; }
    bool IsUnsupported() const { return m_Unsupported; }
    bool DependsOnMissingProperties() const { return m_DependsOnMissingProperties; }
    const std::vector<ShaderPropertyID>& GetStateProperties() const { return m_StateProperties; }
    const std::vector<DeviceStates>& GetCachedDeviceStates() const { return m_DeviceStates; }
    bool IsLightingOn() const { return m_Lighting != 0; }
    bool IsSeparateSpecular() const { return m_SeparateSpecular != 0; }
    int GetColorMaterialMode() const { return m_ColorMaterialMode; }
    int GetFogMode() const { return m_FogMode; }
    const StateValue& GetCullMode() const { return m_CullMode; }
    const StateColor& GetFogColor() const { return m_FogColor; }
    const StateValue& GetFogStart() const { return m_FogStart; }

private:
    /// Calls `visit` for each of the values the device states are made from.
    template <typename Visit>
    void ForEachDeviceValue(Visit visit) const;

    std::vector<DeviceStates> m_DeviceStates;
    StateValue m_AlphaTestReference, m_Shininess;
    StateColor m_Color, m_Diffuse, m_Ambient, m_Specular, m_Emission;
    StateValue m_StencilReference;
    uint8_t m_Lighting = 0;
    uint8_t m_SeparateSpecular = 0;
    StateValue m_FogStart, m_FogEnd, m_FogDensity;
    StateColor m_FogColor;
    int m_FogMode = -1;
    int m_ColorMaterialMode = 0;
    Program* m_Programs[kShaderProgramSlotCount] = {};
    bool m_Unsupported = false;
    std::vector<ShaderPropertyID> m_StateProperties;
    bool m_DependsOnMissingProperties = false;

    StateValue m_SrcBlend, m_DstBlend, m_SrcBlendAlpha, m_DstBlendAlpha, m_BlendOp, m_BlendOpAlpha, m_ColorMask,
        m_AlphaTest, m_AlphaToMask;
    StateValue m_ZWrite, m_ZTest;
    StateValue m_CullMode, m_OffsetUnits, m_OffsetFactor;
    StateValue m_StencilReadMask, m_StencilWriteMask;
    StencilFaceValues m_Stencil, m_StencilFront, m_StencilBack;
};

/// Resolves the pair with the sheet: the literal, or the property's float.
float ResolveStateValue(const StateValue& value, const PropertySheet* sheet);
/// The vector property's value, or each component resolved.
void ResolveStateColor(const StateColor& color, const PropertySheet* sheet, float out[4]);

/// The fog mode of the scene, used by passes whose fog mode is -1; the renderer publishes it.
void SetSceneFogMode(int mode);
int GetSceneFogMode();
/// Passes set their stencil state unless the renderer switched this off (lights of the
/// deferred path).
void SetPassStencilStatesEnabled(bool enabled);
bool ArePassStencilStatesEnabled();
/// The pass whose programs stand in when a pass has no vertex variant for the keywords; set by
/// the shader asset system from the error shader (not owned; null for none).
void SetErrorShaderPass(const Pass* pass);
const Pass* GetErrorShaderPass();

}  // namespace Quelmar
