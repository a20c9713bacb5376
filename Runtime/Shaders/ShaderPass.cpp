#include "Runtime/Shaders/ShaderPass.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Parser/ChannelAssignments.h"
#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>

namespace Quelmar {

namespace {
void RegisterColor(const StateColor& color, std::vector<ShaderPropertyID>& subShaderProperties,
                   PropertyUseSet& passProperties)
{
    if (color.vectorProperty != kNoShaderPropertyID) {
        RegisterPropertyUse(subShaderProperties, passProperties, color.vectorProperty);
        return;
    }
    for (const StateValue* component : {&color.r, &color.g, &color.b, &color.a})
        RegisterPropertyUse(subShaderProperties, passProperties, component->property);
}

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

void Pass::Release()
{
    if (--m_RefCount == 0)
        delete this;
}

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
    if (!parsed.textureName.empty())
        pass->m_GrabTextureName = GetShaderPropertyID(parsed.textureName.c_str());
    return pass;
}

Program* BuildPassProgram(const ParserProgram& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                          PropertyUseSet& passProperties)
{
    static const int s_ShadowsNative = GetShaderKeywordIndex("SHADOWS_NATIVE");
    const uint64_t shadowsNativeBit = s_ShadowsNative < kMaxShaderKeywords ? uint64_t(1) << s_ShadowsNative : 0;
    GfxDevice* device = GetGfxDevice();
    const int renderer = device != nullptr ? device->GetRenderer() : 0;

    struct Group {
        uint64_t mask;
        std::vector<SubProgram*> compiled;
        std::vector<SubProgram*> failed;
    };
    std::vector<Group> groups;
    std::map<uint64_t, size_t> groupOfMask;
    for (const auto& subProgram : parsed.subPrograms) {
        const uint64_t mask = subProgram->keywordMask;
        auto found = groupOfMask.find(mask);
        if (found == groupOfMask.end()) {
            found = groupOfMask.emplace(mask, groups.size()).first;
            groups.push_back(Group{mask, {}, {}});
        }
        const bool shadowsAllowed =
            renderer == kGfxRendererAny || GetGraphicsCaps().hasNativeShadowMap || (mask & shadowsNativeBit) == 0;
        if (!shadowsAllowed || !CheckGpuProgramUsable(subProgram->source.c_str(), renderer))
            continue;
        SubProgram* created = SubProgram::CreateFromParsed(*subProgram, errors, passProperties);
        Group& group = groups[found->second];
        (created->IsGpuProgramSupported() ? group.compiled : group.failed).push_back(created);
    }

    size_t count = 0;
    for (const Group& group : groups)
        count += group.compiled.empty() ? group.failed.size() : group.compiled.size();
    Program* program = new Program(int(count), slot);
    program->SetGpuProgramID(gpuProgramID);
    for (Group& group : groups) {
        std::vector<SubProgram*>& chosen = group.compiled.empty() ? group.failed : group.compiled;
        std::vector<SubProgram*>& dropped = group.compiled.empty() ? group.compiled : group.failed;
        for (SubProgram* variant : chosen)
            program->AddVariant(variant, group.mask);
        for (SubProgram* variant : dropped)
            delete variant;
    }
    return program;
}

}  // namespace Quelmar
