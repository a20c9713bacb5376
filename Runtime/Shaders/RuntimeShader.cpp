/*
 * Builds run-time shaders from parsed ones and selects the subshaders they use. CreateFromParsed
 * fills the default property sheet, builds the parsed subshaders, appends clones of the fallback's
 * and only then prunes, so pruning and property collection cover the clones too.
 * ComputeSubShaderSelection is a separate step to run after a build: it sets the active index, the
 * index per render path and the queue that the getters return. Other shaders are reached by name
 * through the ShaderBuildLookup, which may build them on the way.
 */
#include "Runtime/Shaders/RuntimeShader.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderConstruction.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Quelmar {

namespace {
int s_GlobalMaximumLOD = INT_MAX;

struct RenderQueueName {
    const char* name;
    int value;
};
// Names must be upper case, because ParseRenderQueue upper-cases the tag text before it compares.
const RenderQueueName kRenderQueueNames[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000}};

/// Render paths before these fall back to a lower path that an earlier subshader serves.
const int kFirstPathServedOnlyAlone = 2;

void AddDefaultProperty(PropertySheet& sheet, const ParserProperty& property)
{
    const FastPropertyName name(property.name.c_str());
    switch (property.type) {
        // A color is stored as a vector like any other; registering its name first is what tells
        // the two apart in the sheet.
        case kParserPropertyColor:
            sheet.AddColorName(name);
            sheet.SetVector(name, property.defaultValue);
            break;
        case kParserPropertyVector:
            sheet.SetVector(name, property.defaultValue);
            break;
        case kParserPropertyFloat:
        case kParserPropertyRange:
            sheet.SetFloat(name, property.defaultValue[0]);
            break;
        case kParserPropertyTexture: {
            const ParserTextureDefault& texture = property.textureDefault;
            sheet.AddDeclaredTexture(name, texture.dimension, texture.defaultName.c_str(), texture.matrixName.c_str(),
                                     texture.texGenMode);
            break;
        }
        default:
            break;
    }
}
}

void SetGlobalMaximumLOD(int lod)
{
    s_GlobalMaximumLOD = lod;
}

int GetGlobalMaximumLOD()
{
    return s_GlobalMaximumLOD;
}

bool ParseRenderQueue(const EngineString& text, int& queue)
{
    EngineString upper = text;
    // The cast keeps characters above 127 from reaching toupper as negative values, which is
    // undefined behaviour.
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const RenderQueueName& entry : kRenderQueueNames) {
        // This is a prefix test, so that an offset may follow the name: "Geometry+100" matches
        // GEOMETRY and gives 2000 + 100 = 2100, "Transparent-10" gives 2990.
        if (upper.compare(0, std::strlen(entry.name), entry.name) != 0)
            continue;
        if (upper.size() == std::strlen(entry.name)) {
            queue = entry.value;
            return true;
        }
        const char* rest = upper.c_str() + std::strlen(entry.name);
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so a value left by an
        // earlier call would reject a good offset.
        errno = 0;
        const long offset = std::strtol(rest, &end, 10);
        // An offset the queue number could not hold (beyond half the int range) fails like a missing name
        // rather than wrapping the queue round.
        if (end != rest && errno == 0 && offset >= INT_MIN / 2 && offset <= INT_MAX / 2) {
            queue = entry.value + int(offset);
            return true;
        }
    }
    return false;
}

RuntimeShader::RuntimeShader() = default;

RuntimeShader::~RuntimeShader()
{
    // The sheet is reference counted and gives up one reference here, while the subshaders,
    // including clones taken from a fallback, belong to this shader alone.
    if (m_DefaultProperties != nullptr)
        m_DefaultProperties->Release();
    for (SubShader* subShader : m_SubShaders)
        delete subShader;
}

RuntimeShader* RuntimeShader::CreateFromParsed(const ParserShader& parsed, ShaderBuildLookup* lookup, bool baked,
                                               ShaderErrors& errors)
{
    // An unbaked build records its dependencies afresh through the lookups below. A baked shader
    // keeps its list, since that list is where its names are resolved.
    if (!baked && lookup != nullptr)
        lookup->ClearDependencies();
    RuntimeShader* shader = new RuntimeShader();
    // A shader naming itself as fallback gets no fallback name, so AddFallbackSubShaders returns
    // at once. The test for an empty fallback comes first so that a nameless shader without a
    // fallback reports nothing.
    if (parsed.fallback.empty() || parsed.fallback != parsed.name)
        shader->m_FallbackName = parsed.fallback;
    else
        errors.AddShaderError("can't fallback to the same shader name '" + parsed.name + "'", 0, true);
    shader->m_CustomEditorName = parsed.customEditor;
    shader->m_Dependencies = parsed.dependencies;

    shader->m_DefaultProperties = new PropertySheet();
    for (const ParserProperty& property : parsed.properties)
        AddDefaultProperty(*shader->m_DefaultProperties, property);

    // Parsed subshaders that yield no SubShader are left out, so indices here can differ from
    // those in the parse.
    shader->m_SubShaders.reserve(parsed.subShaders.size());
    for (const auto& parsedSubShader : parsed.subShaders)
        if (SubShader* subShader = SubShader::CreateFromParsed(*parsedSubShader, lookup, errors))
            shader->m_SubShaders.push_back(subShader);

    shader->AddFallbackSubShaders(parsed, lookup);
    shader->ResolveDependenciesAndPrune(lookup, errors);
    return shader;
}

PropertySheet* RuntimeShader::MakeProperties() const
{
    return m_DefaultProperties != nullptr ? new PropertySheet(*m_DefaultProperties) : new PropertySheet();
}

ShaderTagID RuntimeShader::GetTag(ShaderTagID name, bool activeOnly) const
{
    if (m_SubShaders.empty())
        return -1;
    // The active index is used without a range check, which is why an empty shader returns above.
    // It is current only after ComputeSubShaderSelection.
    if (activeOnly) {
        const ShaderTagMap& tags = GetActiveSubShader().GetTags();
        const auto found = tags.find(name);
        return found != tags.end() ? found->second : -1;
    }
    for (const SubShader* subShader : m_SubShaders) {
        const auto found = subShader->GetTags().find(name);
        if (found != subShader->GetTags().end())
            return found->second;
    }
    return -1;
}

int RuntimeShader::GetSubShaderQueue(int index) const
{
    // An index out of range gives the shader's own queue, as does a subshader whose own queue is
    // -1.
    if (index < 0 || index >= GetSubShaderCount())
        return m_RenderQueue;
    const int own = m_SubShaders[size_t(index)]->GetOwnQueue();
    return own != -1 ? own : m_RenderQueue;
}

const EngineString* RuntimeShader::FindDependency(const EngineString& name) const
{
    // The pointer returned points into m_Dependencies and lives no longer than this shader.
    for (const auto& dependency : m_Dependencies)
        if (dependency.first == name)
            return &dependency.second;
    return nullptr;
}

void RuntimeShader::ComputeSubShaderSelection()
{
    // The light mode flags tested below come from this step, so it has to run before the paths are
    // chosen.
    for (SubShader* subShader : m_SubShaders)
        subShader->ComputeTagFlags();
    const int limit = m_MaximumLOD == -1 ? s_GlobalMaximumLOD : m_MaximumLOD;
    auto withinLimit = [limit](const SubShader* subShader) { return subShader->GetLOD() <= limit; };

    // The first subshader within the limit wins, so order in the shader is priority. With LODs
    // 400, 200 and 100 and a limit of 250, index 1 becomes active. If none fits, index 0 stays
    // active although no path gets a subshader.
    m_ActiveSubShader = 0;
    for (size_t i = 0; i < m_SubShaders.size(); ++i) {
        if (withinLimit(m_SubShaders[i])) {
            m_ActiveSubShader = int(i);
            break;
        }
    }
    for (int path = 0; path < kRenderPathCount; ++path) {
        m_PathSubShader[path] = -1;
        for (size_t i = 0; i < m_SubShaders.size(); ++i) {
            if (withinLimit(m_SubShaders[i]) && (m_SubShaders[i]->GetLightModeFlags() & (1u << path)) != 0) {
                m_PathSubShader[path] = int(i);
                break;
            }
        }
        if (path < kFirstPathServedOnlyAlone || m_PathSubShader[path] == -1)
            continue;
        // A higher path is given up when a lower path is served by an earlier subshader. If
        // subshader 0 serves path 0 and subshader 1 serves path 2, path 2 becomes -1; if one
        // subshader serves both, the indices are equal and both stay. Once the entry is -1 no
        // later comparison can change it.
        for (int before = 0; before < path; ++before)
            if (m_PathSubShader[before] != -1 && m_PathSubShader[before] < m_PathSubShader[path])
                m_PathSubShader[path] = -1;
    }

    // Queue and projector flag are reset first, so a repeated selection does not keep values from
    // an earlier active subshader. The return for an empty shader must precede GetActiveSubShader.
    m_RenderQueue = kDefaultRenderQueue;
    m_IgnoreProjector = false;
    if (m_SubShaders.empty())
        return;
    const ShaderTagID queue = GetTag(GetShaderTagID("QUEUE"), true);
    if (queue != -1) {
        const EngineString text = GetShaderTagName(queue);
        if (!ParseRenderQueue(text, m_RenderQueue)) {
            m_RenderQueue = kDefaultRenderQueue;
            ErrorString(("Undefined Queue: '" + text + "'").c_str());
        }
    }
    m_IgnoreProjector = GetTag(GetShaderTagID("IGNOREPROJECTOR"), true) == GetShaderTagID("true");
}

void RuntimeShader::AddFallbackSubShaders(const ParserShader& parsed, ShaderBuildLookup* lookup)
{
    if (m_FallbackName.empty())
        return;
    RuntimeShader* fallback = nullptr;
    if (lookup != nullptr) {
        // Finding the fallback may build it, which changes the current shader name; the scope
        // restores the name for the messages that follow.
        ScopedCurrentShaderName keepName;
        fallback = lookup->FindShaderForBuild(m_FallbackName);
    }
    if (fallback == nullptr) {
        PrintToConsole("Shader '%s': fallback shader '%s' not found\n", GetCurrentShaderName().c_str(),
                       m_FallbackName.c_str());
        return;
    }
    // The fallback's list already holds what it took from its own fallback, so one level of
    // copying brings in the whole chain. Clones are needed because each shader deletes its own
    // subshaders.
    for (const SubShader* subShader : fallback->m_SubShaders)
        m_SubShaders.push_back(subShader->CloneForFallback());
}

void RuntimeShader::ResolveDependenciesAndPrune(ShaderBuildLookup* lookup, ShaderErrors& errors)
{
    // The shader found is not kept here. The lookup matters for its side effect, as an unbaked
    // shader's lookup records the dependency, and for the message when nothing is found.
    for (const auto& dependency : m_Dependencies) {
        RuntimeShader* found = nullptr;
        if (lookup != nullptr) {
            ScopedCurrentShaderName keepName;
            found = lookup->FindShaderForBuild(dependency.second);
        }
        if (found == nullptr)
            PrintToConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                           dependency.first.c_str(), dependency.second.c_str());
    }
    // Going backwards, an erase moves only entries already visited. The decrement inside the
    // condition lets the unsigned index end at 0 and handles an empty list.
    for (size_t i = m_SubShaders.size(); i-- > 0;) {
        if (!m_SubShaders[i]->RemoveUnsupportedPasses(m_DefaultProperties)) {
            delete m_SubShaders[i];
            m_SubShaders.erase(m_SubShaders.begin() + std::ptrdiff_t(i));
        }
    }
    // This runs after pruning, so passes that were removed add nothing to the channels or to
    // m_PropertyUsage.
    for (SubShader* subShader : m_SubShaders) {
        subShader->ComputeChannels(m_DefaultProperties);
        for (int p = 0; p < subShader->GetPassCount(); ++p)
            subShader->GetPass(p)->GetState().CollectPropertyUse(m_DefaultProperties, m_PropertyUsage);
    }
}

void RuntimeShader::ReleaseGpuResources()
{
    for (SubShader* subShader : m_SubShaders)
        subShader->ReleaseGpuResources();
}

}  // namespace Quelmar
