// Quelmar::SubShader: one subshader of a run-time shader: its shared passes, tags and level of
// detail, and what is derived from them once per build: which passes the device can run, the
// render paths served, the shadow passes, whether it casts shadows and its own render queue.
// Main thread only.
#pragma once

#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/Shaders/Parser/ShaderTags.h"
#include "Runtime/Shaders/ShaderObjectMemory.h"

#include <cstdint>
#include <vector>

class ShaderErrors;

namespace Quelmar {

class Pass;
class PropertySheet;
class ShaderBuildLookup;
struct ParserSubShader;

/// Render paths a subshader serves, from its passes' light modes.
enum SubShaderLightModeFlags : uint32_t {
    kSubShaderVertexLit = 1,
    kSubShaderVertexLitLightmaps = 2,
    kSubShaderForward = 4,
    kSubShaderDeferred = 8
};

class SubShader : public ShaderObjectMemory {
public:
    SubShader() = default;
    /// Releases every pass once.
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    /// The subshader of the parse: its passes (use-passes resolved through `lookup`, which may be
    /// null), tags and LOD; null when a use-pass added no pass.
    static SubShader* CreateFromParsed(const ParserSubShader& parsed, ShaderBuildLookup* lookup, ShaderErrors& errors);
    /// A copy sharing the passes, for a fallback; derived facts cleared, checked again later.
    SubShader* CloneForFallback() const;

    /// Removes the passes the device cannot run (with warnings); false when the subshader must go.
    bool RemoveUnsupportedPasses(const PropertySheet* defaultSheet);
    void ComputeTagFlags();
    /// The first pass whose "LightMode" tag names the mode, or -1.
    int FindFirstPassWithLightMode(int mode) const;
    void ComputeChannels(const PropertySheet* defaultSheet);
    /// The pass goes in front (its count raised) and counts as valid.
    void InsertPassFirst(Pass* pass);
    /// Appends to `target` each pass named exactly `name` (counts raised); returns how many.
    int AddPassesByName(const EngineString& name, std::vector<Pass*>& target) const;
    void ReleaseGpuResources();

    int GetPassCount() const { return int(m_Passes.size()); }
    Pass* GetPass(int index) const { return m_Passes[size_t(index)]; }
    /// Kept as the build counts it, but nothing in the player reads it: a material's pass count is the length
    /// of the list (a material asks for "the pass count"), and the shadow render loops reach shadow passes
    /// through the shadow pass indices.
    int GetValidPassCount() const { return m_ValidPassCount; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    int GetLOD() const { return m_LOD; }
    uint32_t GetLightModeFlags() const { return m_LightModeFlags; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool ForwardAddSupportsShadows() const { return m_ForwardAddShadows; }
    bool HasOnlyShadowPassesLeft() const { return m_OnlyShadowPasses; }
    bool CastsShadows() const { return m_CastsShadows; }
    int GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    /// -1: the shader's queue.
    int GetOwnQueue() const { return m_OwnQueue; }
    uint32_t GetChannels() const { return m_Channels; }
    std::vector<ShaderPropertyID>& GetPropertyIDs() { return m_PropertyIDs; }

private:
    std::vector<Pass*> m_Passes;
    int m_ValidPassCount = 0;
    ShaderTagMap m_Tags;
    uint32_t m_Channels = 0;
    std::vector<ShaderPropertyID> m_PropertyIDs;
    int m_LOD = 0;
    uint32_t m_LightModeFlags = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddShadows = false;
    bool m_OnlyShadowPasses = false;
    bool m_CastsShadows = true;
    int m_ShadowCasterPass = -1;
    int m_ShadowCollectorPass = -1;
    int m_OwnQueue = -1;
};

}  // namespace Quelmar
