// Quelmar::RuntimeShader: a built shader: its subshaders (the fallback's appended), the
// subshader active for the level-of-detail limit and the one serving each render path, the
// render queue and tags, the default property sheet new materials copy, and the properties its
// passes read. Owned by the shader asset. Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/ShaderPropertyNames.h"
#include "Runtime/Shaders/Parser/ShaderTags.h"
#include "Runtime/Shaders/ShaderObjectMemory.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

class ShaderErrors;

namespace Quelmar {

class PropertySheet;
class ShaderBuildLookup;
class SubShader;
struct ParserShader;

/// Render paths: vertex-lit, vertex-lit with lightmaps, forward, deferred lighting.
enum { kRenderPathCount = 4 };
}  // namespace Quelmar
/// Subshader selection of a shader per render path (`GetSubShaderIndexForPath`).
enum {
    kSubShaderPathVertexLit = 0,
    kSubShaderPathVertexLitLightmapped = 1,
    kSubShaderPathForward = 2,
    kSubShaderPathDeferred = 3
};
namespace Quelmar {
const int kDefaultRenderQueue = 2000;

class RuntimeShader : public ShaderObjectMemory {
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    /// The shader of the parse: names, dependencies, default sheet, subshaders, then the
    /// fallback's subshaders and the pruning of those the device cannot run.
    static RuntimeShader* CreateFromParsed(const ParserShader& parsed, ShaderBuildLookup* lookup, bool baked,
                                           ShaderErrors& errors);

    /// A new sheet copied from the default sheet.
    PropertySheet* MakeProperties() const;
    /// The tag's value id in the active subshader (or the first subshader having it); -1.
    ShaderTagID GetTag(ShaderTagID name, bool activeOnly) const;
    int GetSubShaderQueue(int index) const;
    /// The shader name of the first dependency of exactly that name, or null.
    const EngineString* FindDependency(const EngineString& name) const;
    /// Subshader flags, the active subshader, the subshader of each render path, queue and
    /// projector flag; run after every build.
    void ComputeSubShaderSelection();
    void AddFallbackSubShaders(const ParserShader& parsed, ShaderBuildLookup* lookup);
    void ResolveDependenciesAndPrune(ShaderBuildLookup* lookup, ShaderErrors& errors);
    void ReleaseGpuResources();

    int GetSubShaderCount() const { return int(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[size_t(index)]; }
    /// Takes ownership.
    void AddSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    SubShader& GetActiveSubShader() const { return GetSubShader(m_ActiveSubShader); }
    /// -1 when no subshader serves the path.
    int GetSubShaderIndexForPath(int path) const { return m_PathSubShader[path]; }
    int GetRenderQueue() const { return m_RenderQueue; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    /// -1: the global maximum. Nothing in the player sets a shader's own maximum, nor the global one past the
    /// shader system's start-up: the shader asset has no script setting for either, so in the game every shader
    /// selects with the limit INT_MAX; the tests set both to check the selection.
    void SetMaximumLOD(int lod) { m_MaximumLOD = lod; }
    /// The engine has no projectors, so nothing reads this flag; the selection sets it as the shader's tags say.
    bool IgnoresProjector() const { return m_IgnoreProjector; }
    const PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
    const std::vector<ShaderPropertyID>& GetPropertyUsage() const { return m_PropertyUsage; }
    const EngineString& GetFallbackName() const { return m_FallbackName; }
    const EngineString& GetCustomEditorName() const { return m_CustomEditorName; }
    const std::vector<std::pair<EngineString, EngineString>>& GetDependencies() const { return m_Dependencies; }

private:
    std::vector<SubShader*> m_SubShaders;
    int m_PathSubShader[kRenderPathCount] = {-1, -1, -1, -1};
    int m_ActiveSubShader = 0;
    int m_RenderQueue = kDefaultRenderQueue;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    std::vector<ShaderPropertyID> m_PropertyUsage;
    PropertySheet* m_DefaultProperties = nullptr;
    EngineString m_CustomEditorName;
    EngineString m_FallbackName;
    std::vector<std::pair<EngineString, EngineString>> m_Dependencies;
};

/// The queue of a "Queue" tag value: a queue name (any letter case) with an optional signed
/// offset; false when no name fits.
bool ParseRenderQueue(const EngineString& text, int& queue);

/// The level of detail shaders without a maximum of their own are limited to.
void SetGlobalMaximumLOD(int lod);
int GetGlobalMaximumLOD();

}  // namespace Quelmar
