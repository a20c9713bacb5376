/*
 * Turns parsed passes into run-time passes, decides whether the hardware can run them, and applies
 * them for drawing. CreateFromParsed collects state, programs, texture stages and the properties
 * they read; BuildPassProgram picks the variants of each program. IsSupported also creates the
 * texture combiners that ApplyPass later uses, so a pass that was not checked applies none.
 * GetChannels completes the vertex bindings on demand, and ApplyPass hands out those same bindings
 * when the state supplies none of its own.
 */
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/GrabPass.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Shaders/Parser/ChannelAssignments.h"
#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/ShaderConstruction.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TextureDimension.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace Quelmar {

namespace {
// The position of a name is its ShaderLightMode value, as ComputeLightMode casts the index it
// finds; both must keep the same order.
const char* const kLightModeNames[kLightModeCount] = {"ALWAYS",      "VERTEX",       "VERTEXLM",
                                                      "VERTEXLMRGBM", "FORWARDBASE",  "FORWARDADD",
                                                      "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER",
                                                      "SHADOWCOLLECTOR"};

// Tex-gen modes of texture entries.
const int kTexGenNone = 0;
const int kTexGenSphereMap = 1;
const int kTexGenObjectLinear = 2;
const int kTexGenEyeLinear = 3;
const int kTexGenCubeReflect = 4;
const int kTexGenCubeNormal = 5;

EngineString UpperCase(EngineString text)
{
    // The cast matters: toupper is undefined for a negative char, which bytes above 127 can be
    // where char is signed.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The message is passed as an argument and not as the format, so a percent sign in a pass name
// prints as it is. The shader named is the one whose text was parsed last.
void PrintPassUnsupported(const std::string& message)
{
    PrintToConsole("WARNING: Shader ");
    PrintToConsole("Unsupported: '%s' - %s\n", GetCurrentShaderName().c_str(), message.c_str());
}

void RegisterColor(const StateColor& color, std::vector<ShaderPropertyID>& subShaderProperties,
                   PropertyUseSet& passProperties)
{
    // A vector property supplies all four components at once, so the component properties are not
    // registered beside it.
    if (color.vectorProperty != kNoShaderPropertyID) {
        RegisterPropertyUse(subShaderProperties, passProperties, color.vectorProperty);
        return;
    }
    for (const StateValue* component : {&color.r, &color.g, &color.b, &color.a})
        RegisterPropertyUse(subShaderProperties, passProperties, component->property);
}

// Keeps only what is needed to resolve the colour later: a vector property alone, or for each
// component either its literal or its property. With r = 0.5 and g bound to a property, r stays
// the literal 0.5 and g becomes 0 plus that property.
StateColor ConvertStageColor(const StateColor& parsed)
{
    StateColor result(0.0f, 0.0f, 0.0f, 0.0f);
    if (parsed.vectorProperty != kNoShaderPropertyID) {
        result.vectorProperty = parsed.vectorProperty;
        return result;
    }
    const StateValue* from[4] = {&parsed.r, &parsed.g, &parsed.b, &parsed.a};
    StateValue* to[4] = {&result.r, &result.g, &result.b, &result.a};
    for (int i = 0; i < 4; ++i)
        *to[i] = from[i]->property == kNoShaderPropertyID ? StateValue(from[i]->value)
                                                          : StateValue(0.0f, from[i]->property);
    return result;
}
}

const char* GetLightModeName(int mode)
{
    return mode >= 0 && mode < kLightModeCount ? kLightModeNames[mode] : nullptr;
}

void Pass::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

// Builds a normal pass. Properties read by state and stages are entered in both the subshader's
// list and the pass's own set, while those of programs go to the pass's set only. The light mode
// and the combiners are not made here; ComputeLightMode and IsSupported do that.
Pass* Pass::CreateFromParsed(const ParserPass& parsed, ShaderErrors& errors,
                             std::vector<ShaderPropertyID>& subShaderProperties)
{
    Pass* pass = new Pass(kPassNormal);
    pass->m_State.InitFromParsed(parsed.state, subShaderProperties, pass->m_PropertyUse);
    ChannelAssignmentsToBindings(parsed.state.channels, pass->m_Channels);
    pass->m_Tags = parsed.state.tags;
    pass->m_Name = parsed.state.name;

    for (int slot = 0; slot < kShaderProgramSlotCount; ++slot) {
        if (!parsed.programs[slot])
            continue;
        Program* program = BuildPassProgram(*parsed.programs[slot], slot, parsed.state.gpuProgramID, errors,
                                            pass->m_PropertyUse);
        // The channels each attached program needs are gathered over all slots; GetChannels adds
        // them to the bound ones. The local reference is given up right after, so the program must
        // not be used past this point.
        pass->m_ProgramChannels |= pass->m_State.AttachProgram(slot, program);
        program->Release();
    }

    pass->m_Stages.resize(parsed.stages.size());
    for (size_t i = 0; i < parsed.stages.size(); ++i) {
        const ParserTextureStage& from = parsed.stages[i];
        TextureStage& to = pass->m_Stages[i];
        to.texture = from.texture;
        RegisterPropertyUse(subShaderProperties, pass->m_PropertyUse, from.texture);
        to.matrix = from.matrix;
        RegisterPropertyUse(subShaderProperties, pass->m_PropertyUse, from.matrix);
        to.colorCombiner = from.colorCombiner;
        to.alphaCombiner = from.alphaCombiner;
        if (from.hasConstantColor) {
            to.constantColor = ConvertStageColor(from.constantColor);
            to.hasConstantColor = true;
            RegisterColor(from.constantColor, subShaderProperties, pass->m_PropertyUse);
        }
    }
    return pass;
}

Pass* Pass::CreateGrabFromParsed(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(kPassGrab);
    pass->m_Name = parsed.name;
    pass->m_Tags = parsed.tags;
    // A grab pass without a texture name leaves m_GrabTextureName at its initial value.
    if (!parsed.textureName.empty())
        pass->m_GrabTextureName = GetShaderPropertyID(parsed.textureName.c_str());
    return pass;
}

// Works out the light mode and packs it with the option bits into m_LightModeWord. Without a
// LIGHTMODE tag, lighting decides between Vertex and Always. A tag overrides that, whatever its
// letter case: "ForwardBase" becomes "FORWARDBASE", found at index 4. An unknown value is logged
// and counts as Always, even when lighting is on.
ShaderLightMode Pass::ComputeLightMode()
{
    ShaderLightMode mode = m_State.IsLightingOn() ? kLightModeVertex : kLightModeAlways;
    const auto tag = m_Tags.find(GetShaderTagID("LIGHTMODE"));
    if (tag != m_Tags.end()) {
        const EngineString text = GetShaderTagName(tag->second);
        const EngineString upper = UpperCase(text);
        mode = kLightModeAlways;
        int found = 0;
        while (found < kLightModeCount && upper != kLightModeNames[found])
            ++found;
        if (found < kLightModeCount)
            mode = ShaderLightMode(found);
        else
            ErrorString(("Invalid lightMode: " + text).c_str());
    }
    uint32_t options = 0;
    // The value is searched for the option's name and not compared whole, so the option may stand
    // among others in the tag.
    const auto require = m_Tags.find(GetShaderTagID("REQUIREOPTIONS"));
    if (require != m_Tags.end() &&
        UpperCase(GetShaderTagName(require->second)).find("SOFTVEGETATION") != EngineString::npos)
        options |= kLightModeSoftVegetationBit;
    m_LightModeWord = (uint32_t(mode) << kLightModeShift) | options;
    return mode;
}

Pass::~Pass()
{
    GfxDevice::DeleteTextureCombiners(m_TextureCombiners);
}

// Makes one record entry per stage, in stage order, and returns false when no record could be
// made, which IsSupported reports as an unsupported pass.
bool Pass::CreateTextureCombiners()
{
    std::vector<TextureCombinerStage> stages;
    stages.reserve(m_Stages.size());
    for (const TextureStage& stage : m_Stages)
        stages.push_back(TextureCombinerStage{stage.colorCombiner, stage.alphaCombiner});
    // The record is made from the stages alone. The sheet, the primary-colour flag and the separate-specular flag
    // of the description have no reader: the OpenGL ES devices generate their fixed-function programs at draw time
    // from the lighting, colour-material and channel state current then (SetFFLighting), which a pass
    // applies before its combiners. Without a device nothing draws: the record takes the stages as they are.
    GfxDevice* device = GetGfxDevice();
    m_TextureCombiners = device != nullptr ? device->CreateTextureCombiners(int(stages.size()), stages.data())
                                           : GfxDevice::NewTextureCombiners(int(stages.size()), stages.data());
    return m_TextureCombiners != nullptr;
}

void Pass::ApplyTextureCombiners(GfxDevice& device, const PropertySheet* sheet) const
{
    // At most 8 units take textures, and a device emulates fewer than 16 stages.
    enum { kMaxBoundStages = 8, kMaxStages = 16 };
    // Textures and colours have separate limits. With 10 stages and maxTexCoords at 4, four
    // textures are looked up but all 10 constant colours are resolved, since a later stage can
    // still combine with a colour.
    const int count = std::min(int(m_Stages.size()), int(kMaxStages));
    const int bound = std::min({count, GetGraphicsCaps().maxTexCoords, int(kMaxBoundStages)});
    TextureBindingRecord bindings[kMaxBoundStages];
    ColorRGBA colors[kMaxStages];
    for (int i = 0; i < bound; ++i)
        bindings[i] = LookupTexture(sheet, m_Stages[size_t(i)].texture, kTexDimAny);
    for (int i = 0; i < count; ++i) {
        float color[4];
        ResolveStateColor(m_Stages[size_t(i)].constantColor, sheet, color);
        colors[i] = ColorRGBA(color[0], color[1], color[2], color[3]);
    }
    device.SetTextureCombinersThreadable(*m_TextureCombiners, bindings, colors);
}

// Answers by kind: a use pass is never drawable itself, a grab pass depends on render-texture
// support, and a normal pass needs usable programs and state, then a combiner record. The record
// is made on the first successful check and kept, while the program and state checks run on every
// call.
bool Pass::IsSupported(const PropertySheet* sheet)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (m_Kind == kPassUse)
        return false;
    if (m_Kind == kPassGrab)
        return RenderTexture::IsEnabled() && caps.maxMRTs >= 1 && caps.hasGrabPass;
    const bool bothPrograms = m_State.GetProgram(kProgramKindVertex) != nullptr &&
                              m_State.GetProgram(kProgramKindFragment) != nullptr;
    // Without fixed-function hardware nothing can stand in for a missing stage, so a vertex or a
    // fragment program alone is not enough.
    if (!caps.hasFixedFunction && !bothPrograms) {
        PrintPassUnsupported("Pass '" + m_Name + "' has no shader programs (Fixed-Function not supported)");
        return false;
    }
    if (!m_State.IsStateSupported()) {
        PrintPassUnsupported("Pass '" + m_Name + "' shader state not supported");
        return false;
    }
    if (m_TextureCombiners != nullptr)
        return true;
    if (!CreateTextureCombiners()) {
        PrintPassUnsupported("Invalid texture combiner");
        return false;
    }
    return true;
}

// Derives the bindings for a pass that declares none: position always, normals for lighting,
// colours when a colour-material mode is set, then whatever each texture's coordinate generation
// needs.
void Pass::ComputeDefaultChannels(const PropertySheet* sheet)
{
    m_Channels = VertexChannelBindings();
    m_Channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    if (m_State.IsLightingOn())
        m_Channels.Bind(kShaderChannelNormal, kVertexInputNormal);
    if (m_State.GetColorMaterialMode() != 0)
        m_Channels.Bind(kShaderChannelColor, kVertexInputColor);
    // Generated modes based on the normal bind normals, and object-linear needs only the position
    // bound above. The rest, including a texture that cannot be looked up, read the first
    // texture-coordinate channel into their unit.
    auto bindForTexGen = [&](ShaderPropertyID texture, int unit) {
        int dimension = 0, texGen = 0;
        if (!LookupTextureDimensionAndTexGen(sheet, texture, dimension, texGen))
            texGen = kTexGenNone;
        switch (texGen) {
            case kTexGenSphereMap:
            case kTexGenCubeReflect:
            case kTexGenCubeNormal:
                m_Channels.Bind(kShaderChannelNormal, kVertexInputNormal);
                break;
            case kTexGenObjectLinear:
                break;
            case kTexGenNone:
            case kTexGenEyeLinear:
            default:
                m_Channels.Bind(kShaderChannelTexCoord0, kVertexInputTexCoord0 + unit);
                break;
        }
    };
    for (size_t i = 0; i < m_Stages.size(); ++i)
        bindForTexGen(m_Stages[i].texture, int(i));
    // With a fragment program and no vertex program, the program's textures need coordinates too.
    // All variants are visited, so the bindings cover whichever one is later chosen.
    Program* fragment = m_State.GetProgram(kProgramKindFragment);
    if (fragment != nullptr && m_State.GetProgram(kProgramKindVertex) == nullptr)
        for (int v = 0; v < fragment->GetVariantCount(); ++v)
            for (const auto& texture : fragment->GetVariantAt(v)->GetParams().GetTextureParams())
                bindForTexGen(texture.name, texture.unit);
}

// Finishes m_Channels and returns the mask of mesh channels the pass reads. Declared bindings have
// their generic texture coordinate resolved here; a pass without any gets the defaults once, based
// on the sheet of that first call.
uint32_t Pass::GetChannels(const PropertySheet* sheet)
{
    // Computing the defaults also makes targetMask non-zero, so the flag is what keeps them from
    // being taken for declared bindings on the next call.
    if (m_Channels.targetMask != 0 && !m_DefaultChannelsComputed) {
        const int boundToGeneric = m_Channels.inputs[kVertexInputTexCoord];
        if (m_State.GetProgram(kProgramKindVertex) != nullptr) {
            m_Channels.Unbind(kVertexInputTexCoord);
        } else if (boundToGeneric != kUnboundChannel) {
            // The generic source goes to the unit of each stage without coordinate generation. If
            // the second of three stages generates its coordinates, units 0 and 2 are bound and
            // unit 1 is not. The generic input is then unbound, so later calls skip this step.
            for (size_t i = 0; i < m_Stages.size(); ++i) {
                // Starting at -1 means a lookup that writes nothing binds nothing, unlike in
                // ComputeDefaultChannels, where a failed lookup counts as no generation.
                int dimension = 0, texGen = -1;
                LookupTextureDimensionAndTexGen(sheet, m_Stages[i].texture, dimension, texGen);
                if (texGen == kTexGenNone)
                    m_Channels.Bind(ShaderChannel(boundToGeneric), kVertexInputTexCoord0 + int(i));
            }
            m_Channels.Unbind(kVertexInputTexCoord);
        }
        m_Channels.Bind(kShaderChannelVertex, kVertexInputVertex);
    } else if (!m_DefaultChannelsComputed) {
        ComputeDefaultChannels(sheet);
        m_DefaultChannelsComputed = true;
    }
    return m_Channels.sourceMask | m_ProgramChannels;
}

// Returns the bindings to draw with, or null for a grab or use pass, which draws no geometry. The
// pointer may lead into this pass, so it must not outlive it, and m_Channels is complete only
// after GetChannels has run.
const VertexChannelBindings* Pass::ApplyPass(uint32_t key, const PropertySheet* sheet, ShaderStateOwner* owner)
{
    if (m_Kind == kPassGrab)
        GrabPassCapture(*this);
    if (m_Kind != kPassNormal)
        return nullptr;
    const VertexChannelBindings* bindings = m_State.Apply(key, sheet, owner);
    GfxDevice* device = GetGfxDevice();
    // Combiners serve fixed-function drawing only. The device is asked after the state is applied,
    // so the answer reflects this pass and not the one before.
    if (m_TextureCombiners != nullptr && device != nullptr && !device->IsShaderActive())
        ApplyTextureCombiners(*device, sheet);
    return bindings != nullptr ? bindings : &m_Channels;
}

void Pass::ReleaseGpuResources()
{
    m_State.ReleaseDeviceStates();
    GfxDevice::DeleteTextureCombiners(m_TextureCombiners);
}

// Builds the program of one slot from its parsed subprograms, grouped by keyword mask. A group
// keeps its supported variants and falls back to the failed ones only when it has no others, so
// the mask does not vanish from the program. The result is never null, even when every subprogram
// was skipped.
Program* BuildPassProgram(const ParserProgram& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                          PropertyUseSet& passProperties)
{
    // Caching the index is sound because built-in keywords get the same index again after
    // CleanupShaderKeywords.
    static const int s_ShadowsNative = GetShaderKeywordIndex("SHADOWS_NATIVE");
    // The check avoids a shift by 64, which is undefined. Index 11 gives the bit 0x800.
    const uint64_t shadowsNativeBit = s_ShadowsNative < kMaxShaderKeywords ? uint64_t(1) << s_ShadowsNative : 0;
    GfxDevice* device = GetGfxDevice();
    const int renderer = device != nullptr ? device->GetRenderer() : 0;

    struct Group {
        uint64_t mask;
        std::vector<SubProgram*> compiled;
        std::vector<SubProgram*> failed;
    };
    std::vector<Group> groups;
    // Maps a mask to a position and not to a pointer, as groups may move when the vector grows.
    // The vector keeps the order in which masks first appear.
    std::map<uint64_t, size_t> groupOfMask;
    for (const auto& subProgram : parsed.subPrograms) {
        const uint64_t mask = subProgram->keywordMask;
        auto found = groupOfMask.find(mask);
        if (found == groupOfMask.end()) {
            found = groupOfMask.emplace(mask, groups.size()).first;
            groups.push_back(Group{mask, {}, {}});
        }
        // Variants using native shadow maps are left out on hardware that lacks them, unless the
        // renderer accepts any program.
        const bool shadowsAllowed =
            renderer == kGfxRendererAny || GetGraphicsCaps().hasNativeShadowMap || (mask & shadowsNativeBit) == 0;
        if (!shadowsAllowed || !CheckGpuProgramUsable(subProgram->source.c_str(), renderer))
            continue;
        SubProgram* created = SubProgram::CreateFromParsed(*subProgram, errors, passProperties);
        Group& group = groups[found->second];
        (created->IsGpuProgramSupported() ? group.compiled : group.failed).push_back(created);
    }

    size_t count = 0;
    // Must count exactly what the loop below adds. Two compiled and one failed variant for mask 0,
    // plus one failed variant for mask 0x800, give 2 + 1 = 3.
    for (const Group& group : groups)
        count += group.compiled.empty() ? group.failed.size() : group.compiled.size();
    Program* program = new Program(int(count), slot);
    program->SetGpuProgramID(gpuProgramID);
    for (Group& group : groups) {
        std::vector<SubProgram*>& chosen = group.compiled.empty() ? group.failed : group.compiled;
        // The list not chosen: the failed variants beside compiled ones, or the empty compiled
        // list. Its variants never reach the program, so they are deleted here.
        std::vector<SubProgram*>& dropped = group.compiled.empty() ? group.compiled : group.failed;
        for (SubProgram* variant : chosen)
            program->AddVariant(variant, group.mask);
        for (SubProgram* variant : dropped)
            delete variant;
    }
    return program;
}

}  // namespace Quelmar
