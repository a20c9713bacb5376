// Quelmar::Pass: one pass of a run-time shader: its render state with the GPU programs, the
// vertex inputs of fixed-function drawing, the fixed-function texture stages, its name, kind
// and tags, and the user properties it reads. Built once from the parse; reference counted,
// since fallback subshaders and use-passes share passes. Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/Parser/ShaderTags.h"
#include "Runtime/Shaders/Parser/StateValue.h"
#include "Runtime/Shaders/PropertyUseSet.h"
#include "Runtime/Shaders/ShaderObjectMemory.h"
#include "Runtime/Shaders/ShaderState.h"

#include <cstdint>
#include <vector>

class GfxDevice;
class ShaderErrors;
struct TextureCombiners;
struct VertexChannelBindings;

namespace Quelmar {

struct ParserPass;
struct ParserGrabPass;
struct ParserProgram;

/// One fixed-function texture stage (a SetTexture block).
struct TextureStage {
    ShaderPropertyID texture = kNoShaderPropertyID;
    ShaderPropertyID matrix = kNoShaderPropertyID;
    /// The packed combiner words of the parse.
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    StateColor constantColor = StateColor(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasConstantColor = false;
};

enum PassKind { kPassNormal = 0, kPassUse = 1, kPassGrab = 2 };

/// Light modes, named by the "LightMode" tag (compared without regard to letter case).
enum ShaderLightMode {
    kLightModeAlways = 0,
    kLightModeVertex,
    kLightModeVertexLM,
    kLightModeVertexLMRGBM,
    kLightModeForwardBase,
    kLightModeForwardAdd,
    kLightModePrePassBase,
    kLightModePrePassFinal,
    kLightModeShadowCaster,
    kLightModeShadowCollector,
    kLightModeCount
};
/// The tag text of the light mode ("ALWAYS" ... "SHADOWCOLLECTOR"); null out of range.
const char* GetLightModeName(int mode);

/// The light-mode word: the mode in the high bits, and this bit when the pass needs the
/// soft-vegetation option.
const int kLightModeShift = 16;
const uint32_t kLightModeSoftVegetationBit = 1;

class Pass : public ShaderObjectMemory {
public:
    explicit Pass(PassKind kind) : m_Kind(kind) {}
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    /// A normal pass from the parse: state, bindings, tags, name, programs and texture stages.
    /// Every user property it reads is appended once to `subShaderProperties`.
    static Pass* CreateFromParsed(const ParserPass& parsed, ShaderErrors& errors,
                                  std::vector<ShaderPropertyID>& subShaderProperties);
    /// A grab pass: name, tags and the grab texture's property id.
    static Pass* CreateGrabFromParsed(const ParserGrabPass& parsed);

    /// The light mode from the "LightMode" tag (1 with lighting on and no tag, 0 for an unknown
    /// name, logged); also stores the light-mode word with the "RequireOptions" bit.
    ShaderLightMode ComputeLightMode();
    /// Whether the device can draw the pass; what it cannot is printed as a warning.
    bool IsSupported(const PropertySheet* sheet);
    /// The vertex channels the pass reads: its bindings (fixed-function defaults made once when
    /// the text has none) and its programs' channels.
    uint32_t GetChannels(const PropertySheet* sheet);
    /// Sets up the device to draw with the pass; the vertex inputs to draw with, or null for a
    /// pass that draws nothing.
    const VertexChannelBindings* ApplyPass(uint32_t key, const PropertySheet* sheet, ShaderStateOwner* owner);
    /// Forgets the device objects of the state and the combiners.
    void ReleaseGpuResources();

    void Retain() { ++m_RefCount; }
    /// Deletes the pass when the last holder releases it.
    void Release();
    int GetRefCount() const { return m_RefCount; }

    ShaderState& GetState() { return m_State; }
    const ShaderState& GetState() const { return m_State; }
    const VertexChannelBindings& GetChannels() const { return m_Channels; }
    uint32_t GetProgramChannels() const { return m_ProgramChannels; }
    const EngineString& GetName() const { return m_Name; }
    PassKind GetKind() const { return m_Kind; }
    const std::vector<TextureStage>& GetStages() const { return m_Stages; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    ShaderPropertyID GetGrabTextureName() const { return m_GrabTextureName; }
    const PropertyUseSet& GetPropertyUse() const { return m_PropertyUse; }
    uint32_t GetLightModeWord() const { return m_LightModeWord; }
    ShaderLightMode GetLightMode() const { return ShaderLightMode(m_LightModeWord >> kLightModeShift); }
    bool HasTextureCombiners() const { return m_TextureCombiners != nullptr; }

private:
    ~Pass();
    /// The device's record of the stages' combiners; false when the device cannot emulate them.
    bool CreateTextureCombiners();
    /// Binds the stages' textures and colours, found in the sheet, for a fixed-function draw.
    void ApplyTextureCombiners(GfxDevice& device, const PropertySheet* sheet) const;
    void ComputeDefaultChannels(const PropertySheet* sheet);

    ShaderState m_State;
    VertexChannelBindings m_Channels;
    uint32_t m_ProgramChannels = 0;
    EngineString m_Name;
    PassKind m_Kind;
    std::vector<TextureStage> m_Stages;
    TextureCombiners* m_TextureCombiners = nullptr;
    bool m_DefaultChannelsComputed = false;
    int m_RefCount = 1;
    uint32_t m_LightModeWord = 0;
    ShaderTagMap m_Tags;
    ShaderPropertyID m_GrabTextureName = kNoShaderPropertyID;
    PropertyUseSet m_PropertyUse;
};

/// The program of one slot from a parsed program block: one variant per accepted sub-program,
/// preferring, for each keyword combination, the sub-programs that compiled.
Program* BuildPassProgram(const ParserProgram& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                          PropertyUseSet& passProperties);

}  // namespace Quelmar
