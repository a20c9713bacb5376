/*
 * Builds a subshader from its parse and boils its passes down to the facts a renderer asks for.
 * CreateFromParsed collects the passes, RemoveUnsupportedPasses then thins the list for the
 * device, and ComputeTagFlags and ComputeChannels read what is left. Each entry of the pass list
 * holds one count on its pass, which lets several subshaders share a pass, so whatever adds or
 * drops an entry must change the count too. The shadow pass facts are indices into that list, so
 * they go stale when it changes and must be computed after the last change.
 */
#include "Runtime/Shaders/SubShader.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConstruction.h"
#include "Runtime/Shaders/ShaderPass.h"

#include <cctype>

namespace Quelmar {

namespace {
/// Flags of a subshader whose passes all draw in every light mode.
const uint32_t kAlwaysPassFlags = kSubShaderVertexLit | kSubShaderForward;

// Tag names turned into IDs once, so that passes are compared by number rather than by string.
struct SubShaderTagIDs {
    ShaderTagID lightMode = GetShaderTagID("LIGHTMODE");
    ShaderTagID shadowCaster = GetShaderTagID("SHADOWCASTER");
    ShaderTagID shadowCollector = GetShaderTagID("SHADOWCOLLECTOR");
    ShaderTagID vertexLMRGBM = GetShaderTagID("VertexLMRGBM");
    ShaderTagID shadowSupport = GetShaderTagID("SHADOWSUPPORT");
    ShaderTagID forceNoShadowCasting = GetShaderTagID("ForceNoShadowCasting");
    ShaderTagID trueValue = GetShaderTagID("true");
    ShaderTagID queue = GetShaderTagID("QUEUE");
};

const SubShaderTagIDs& TagIDs()
{
    // Built on the first call, not during static initialization, and then kept for the whole
    // process, so the IDs must keep their meaning that long.
    static const SubShaderTagIDs s_IDs;
    return s_IDs;
}

// Gives -1 for an absent tag. Callers check for -1 before comparing, so that a missing tag is not
// taken for a value.
ShaderTagID TagValue(const ShaderTagMap& tags, ShaderTagID name)
{
    const auto found = tags.find(name);
    return found != tags.end() ? found->second : -1;
}

bool IsShadowPass(const Pass& pass)
{
    const ShaderTagID mode = TagValue(pass.GetTags(), TagIDs().lightMode);
    return mode != -1 && (mode == TagIDs().shadowCaster || mode == TagIDs().shadowCollector);
}

bool EqualIgnoringCase(const EngineString& a, const char* b)
{
    // Stops at the end of the shorter text. "Vertex" against "VertexLM" leaves the loop at index 6
    // with 'L' still unread in b, so the last line gives false. The casts matter because toupper
    // is undefined for negative char values.
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// The two prints form one message, for example "WARNING: Shader Unsupported: 'Name' - All passes
// removed".
void PrintSubShaderUnsupported(const char* message)
{
    PrintToConsole("WARNING: Shader ");
    PrintToConsole("Unsupported: '%s' - %s\n", GetCurrentShaderName().c_str(), message);
}
}

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Passes keep the order of the parse, with the passes of a use-pass inserted where it stood.
SubShader* SubShader::CreateFromParsed(const ParserSubShader& parsed, ShaderBuildLookup* lookup, ShaderErrors& errors)
{
    SubShader* subShader = new SubShader();
    subShader->m_Passes.reserve(parsed.passes.size());
    for (const auto& basePass : parsed.passes) {
        switch (basePass->kind) {
            case kParserPassNormal:
                subShader->m_Passes.push_back(Pass::CreateFromParsed(static_cast<const ParserPass&>(*basePass), errors,
                                                                     subShader->m_PropertyIDs));
                ++subShader->m_ValidPassCount;
                break;
            case kParserPassGrab:
                subShader->m_Passes.push_back(
                    Pass::CreateGrabFromParsed(static_cast<const ParserGrabPass&>(*basePass)));
                ++subShader->m_ValidPassCount;
                break;
            case kParserPassUse: {
                const EngineString& path = static_cast<const ParserUsePass&>(*basePass).path;
                // Shader names may contain slashes themselves, so the last one separates:
                // "A/B/BASE" asks for pass "BASE" of shader "A/B". A slash at index 0 would leave
                // an empty shader name.
                const size_t slash = path.rfind('/');
                int added = 0;
                if (slash == EngineString::npos || slash == 0) {
                    errors.AddShaderError("UsePass: unable to separate shader/passname part in '" + path + "'", -1,
                                          false);
                } else if (lookup != nullptr) {
                    RuntimeShader* shader = nullptr;
                    {
                        // The guard's scope covers just the lookup, since messages printed later
                        // take their name from GetCurrentShaderName.
                        ScopedCurrentShaderName keepName;
                        shader = lookup->FindShaderForBuild(path.substr(0, slash));
                    }
                    // Passes are taken from the first subshader of the found shader. Each gets a
                    // count of its own for this list.
                    if (shader != nullptr && shader->GetSubShaderCount() > 0)
                        added = shader->GetSubShader(0).AddPassesByName(path.substr(slash + 1), subShader->m_Passes);
                }
                subShader->m_ValidPassCount += added;
                if (added == 0) {
                    // A bad path, a null lookup, an unknown shader and an unknown pass name all
                    // end here. The destructor gives back the counts of the passes collected so
                    // far.
                    delete subShader;
                    return nullptr;
                }
                break;
            }
            default:
                break;
        }
    }
    MergeShaderTags(subShader->m_Tags, parsed.tags);
    subShader->m_LOD = parsed.lod;
    return subShader;
}

SubShader* SubShader::CloneForFallback() const
{
    SubShader* copy = new SubShader();
    // Copying the vector copies bare pointers, so the loop after it must raise each count, or both
    // destructors would release the same one.
    copy->m_Passes = m_Passes;
    for (Pass* pass : copy->m_Passes)
        pass->Retain();
    // Starts again from the list length because RemoveUnsupportedPasses will subtract once more.
    // With three passes, one an unsupported shadow pass, the source holds 2 and the copy 3 until
    // its own check.
    copy->m_ValidPassCount = int(m_Passes.size());
    copy->m_Tags = m_Tags;
    copy->m_Channels = m_Channels;
    copy->m_LOD = m_LOD;
    copy->m_CastsShadows = m_CastsShadows;
    copy->m_ShadowCasterPass = m_ShadowCasterPass;
    copy->m_ShadowCollectorPass = m_ShadowCollectorPass;
    return copy;
}

// Run it before ComputeTagFlags, as erasing shifts the pass indices. Without fixed function,
// losing a pass is survivable only if nothing but shadow passes remain: an unsupported base pass
// beside a shadow pass gives true, beside a working second base pass it gives false.
bool SubShader::RemoveUnsupportedPasses(const PropertySheet* defaultSheet)
{
    if (m_Passes.empty())
        return true;
    const bool fixedFunction = GetGraphicsCaps().hasFixedFunction;
    bool lostPass = false;
    for (size_t i = 0; i < m_Passes.size();) {
        Pass* pass = m_Passes[i];
        if (pass->IsSupported(defaultSheet)) {
            ++i;
            continue;
        }
        // An unsupported shadow pass stays in the list and just leaves the valid count.
        if (IsShadowPass(*pass)) {
            --m_ValidPassCount;
            ++i;
            continue;
        }
        // With fixed function, one unsupported pass rejects the whole subshader at once, except a
        // VertexLMRGBM pass, which is dropped without a warning and without setting lostPass.
        if (fixedFunction) {
            if (TagValue(pass->GetTags(), TagIDs().lightMode) != TagIDs().vertexLMRGBM)
                return false;
        } else {
            PrintToConsole("WARNING: Shader ");
            PrintToConsole("Unsupported: '%s' - Pass '%s' removed.\n", GetCurrentShaderName().c_str(),
                           pass->GetName().c_str());
            lostPass = true;
        }
        pass->Release();
        // i stays as it is, because the next pass has moved into this slot.
        m_Passes.erase(m_Passes.begin() + std::ptrdiff_t(i));
        --m_ValidPassCount;
    }
    if (!lostPass)
        return true;
    if (m_Passes.empty()) {
        PrintSubShaderUnsupported("All passes removed");
        return false;
    }
    bool onlyShadowPasses = true;
    for (const Pass* pass : m_Passes)
        onlyShadowPasses = onlyShadowPasses && IsShadowPass(*pass);
    if (onlyShadowPasses) {
        m_OnlyShadowPasses = true;
        return true;
    }
    PrintSubShaderUnsupported("Has unsupported passes");
    return false;
}

void SubShader::ComputeTagFlags()
{
    m_LightModeFlags = 0;
    m_ForwardAddShadows = false;
    bool hasAlwaysPass = false;
    for (Pass* pass : m_Passes) {
        switch (pass->ComputeLightMode()) {
            case kLightModeVertex:
                m_LightModeFlags |= kSubShaderVertexLit;
                break;
            case kLightModeVertexLM:
            case kLightModeVertexLMRGBM:
                m_LightModeFlags |= kSubShaderVertexLitLightmaps;
                break;
            case kLightModeForwardBase:
                m_LightModeFlags |= kSubShaderForward;
                break;
            case kLightModePrePassBase:
            case kLightModePrePassFinal:
                m_LightModeFlags |= kSubShaderDeferred;
                break;
            case kLightModeForwardAdd: {
                m_HasForwardAdd = true;
                // The tag's presence is enough here, whatever its value. Otherwise one program
                // with shadow keywords in any slot will do.
                bool shadows = pass->GetTags().count(TagIDs().shadowSupport) != 0;
                for (int slot = 0; slot < kShaderProgramSlotCount; ++slot) {
                    const Program* program = pass->GetState().GetProgram(slot);
                    shadows = shadows || (program != nullptr && program->UsesShadowKeywords());
                }
                m_ForwardAddShadows = m_ForwardAddShadows || shadows;
                break;
            }
            case kLightModeAlways:
                hasAlwaysPass = true;
                break;
            default:
                break;
        }
    }
    // Always passes count only when no other pass set a flag. Always with Vertex gives 1, while
    // Always with ForwardAdd gives 5, as ForwardAdd sets no flag itself.
    if (m_LightModeFlags == 0 && hasAlwaysPass)
        m_LightModeFlags = kAlwaysPassFlags;
    m_ShadowCasterPass = FindFirstPassWithLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindFirstPassWithLightMode(kLightModeShadowCollector);
    if (TagValue(m_Tags, TagIDs().forceNoShadowCasting) == TagIDs().trueValue)
        m_CastsShadows = false;
    m_OwnQueue = -1;
    const ShaderTagID queue = TagValue(m_Tags, TagIDs().queue);
    if (queue != -1) {
        const EngineString text = GetShaderTagName(queue);
        if (!ParseRenderQueue(text, m_OwnQueue)) {
            // The parser received the member itself, so it is set back to -1 in case a failed
            // parse wrote to it.
            m_OwnQueue = -1;
            ErrorString(("Undefined Queue: '" + text + "'").c_str());
        }
    }
}

// Compares names without regard to case, unlike IsShadowPass, which compares tag IDs.
int SubShader::FindFirstPassWithLightMode(int mode) const
{
    const char* name = GetLightModeName(mode);
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < m_Passes.size(); ++i) {
        const ShaderTagID value = TagValue(m_Passes[i]->GetTags(), TagIDs().lightMode);
        if (value != -1 && EqualIgnoringCase(GetShaderTagName(value), name))
            return int(i);
    }
    return -1;
}

void SubShader::ComputeChannels(const PropertySheet* defaultSheet)
{
    // Starts from zero so that channels of passes removed since the last call do not linger.
    m_Channels = 0;
    for (Pass* pass : m_Passes)
        m_Channels |= pass->GetChannels(defaultSheet);
}

// The caller keeps its own count. Every index moves up by one, so a shadow caster found at 1 is
// now at 2 and ComputeTagFlags has to run again.
void SubShader::InsertPassFirst(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_ValidPassCount;
}

// The target must not be this subshader's own list, since push_back could invalidate the running
// loop.
int SubShader::AddPassesByName(const EngineString& name, std::vector<Pass*>& target) const
{
    int added = 0;
    for (Pass* pass : m_Passes) {
        if (pass->GetName() != name)
            continue;
        pass->Retain();
        target.push_back(pass);
        ++added;
    }
    return added;
}

// The passes stay in the list with their counts. A shared pass gives up its resources for every
// subshader that holds it.
void SubShader::ReleaseGpuResources()
{
    for (Pass* pass : m_Passes)
        pass->ReleaseGpuResources();
}

}  // namespace Quelmar
