/*
 * Compiles parsed sub-programs through the graphics device, completes their parameter lists and
 * vertex inputs from the parse, and picks among the resulting variants by shader keywords.
 * SubProgram::CreateFromParsed makes one variant and adds the properties it reads to the caller's
 * set; Program::AddVariant then takes ownership and either keeps or deletes it. GetVariant scores
 * the kept variants against the enabled keywords and remembers the winner per mask. Add the
 * variants before the first lookup, because a remembered choice is not revisited when another
 * variant arrives.
 */
#include "Runtime/Shaders/ShaderProgram.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Parser/ChannelAssignments.h"
#include "Runtime/Shaders/Parser/ParserSubProgram.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/PropertyUseSet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <bitset>

namespace Quelmar {

namespace {
/// A keyword of the variant's mask that is not enabled costs this much.
const int kMissingKeywordPenalty = 16;
const int kConstantBufferAlignment = 16;

int CountBits(uint64_t mask)
{
    return int(std::bitset<64>(mask).count());
}

// Looks the names up again on each call; a name whose index is not below kMaxShaderKeywords adds
// no bit.
uint64_t ShadowKeywordsMask()
{
    uint64_t mask = 0;
    for (const char* name : {"SHADOWS_DEPTH", "SHADOWS_CUBE", "SHADOWS_SCREEN"}) {
        const int index = GetShaderKeywordIndex(name);
        if (index < kMaxShaderKeywords)
            mask |= uint64_t(1) << index;
    }
    return mask;
}

// Serves both loose parameters (constantBuffer -1) and those inside a buffer, which pass the index
// AddConstantBuffer returned.
void AddValueParameters(GpuProgramParameters& params, const std::vector<ParserVectorParameter>& vectors,
                        const std::vector<ParserMatrixParameter>& matrices, int constantBuffer,
                        PropertyNamesSet& names)
{
    const int kMatrixColumns = 4;
    for (const ParserVectorParameter& vector : vectors)
        params.AddVectorParam(vector.index, ShaderParamType(vector.type), vector.dimension, vector.name.c_str(),
                              constantBuffer, &names);
    for (const ParserMatrixParameter& matrix : matrices)
        params.AddMatrixParam(matrix.index, matrix.name.c_str(), matrix.rowCount, kMatrixColumns, constantBuffer,
                              &names);
}
}

// With variant mask 0b011 and enabled keywords 0b101, one keyword matches and one is missing, so
// the score is 1 - 16 = -15. A variant with an empty mask scores 0 and would win here.
int ScoreVariant(uint64_t variantMask, uint64_t enabledKeywords)
{
    const int missing = CountBits(variantMask & ~enabledKeywords);
    return CountBits(variantMask & enabledKeywords) - kMissingKeywordPenalty * missing;
}

SubProgram::SubProgram(const EngineString& source, ShaderErrors& errors, PropertyNamesSet* names)
{
    GpuProgramCreateInfo& info = m_CreateInfo;
    info.names = names;
    if (GfxDevice* device = GetGfxDevice())
        m_GpuProgram = device->CreateGpuProgram(source, info);
    // The collection belongs to the caller and ends with the creation.
    info.names = nullptr;
    // GetParams(0) hands out a reference to this list, so one must exist even when there was no
    // device to fill it.
    if (!info.params)
        info.params.reset(new GpuProgramParameters());
    // The set keeps plain pointers into this object, so it is valid only while the SubProgram
    // lives and stays at its address.
    m_ProgramSet.program = m_GpuProgram;
    m_ProgramSet.createInfo = &info;
    m_ProgramSet.params[0] = info.params.get();
    for (int mode = 1; mode < kFogModeCount; ++mode) {
        if (info.paramsPerFogMode)
            m_FogParams[mode].reset(new GpuProgramParameters());
        // With a shared list, parameters added later through GetParams(0) are seen by every fog
        // mode.
        m_ProgramSet.params[mode] = info.paramsPerFogMode ? m_FogParams[mode].get() : info.params.get();
    }
    if (info.errors)
        for (const auto& message : *info.errors)
            errors.AddShaderError(message.first, message.second, false);
}

SubProgram::~SubProgram()
{
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr)
        device->DeleteGpuProgram(m_GpuProgram);
    else
        delete m_GpuProgram;
}

bool SubProgram::IsGpuProgramSupported() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported() && !m_NotSupported;
}

SubProgram* SubProgram::CreateFromParsed(const ParserSubProgram& parsed, ShaderErrors& errors,
                                         PropertyUseSet& propertyUse)
{
    PropertyNamesSet names;
    SubProgram* program = new SubProgram(parsed.source, errors, &names);
    // Bindings set during creation win; the parse's assignments fill in only when there are none,
    // and the vertex position is the last resort.
    if (program->GetChannels().targetMask == 0)
        ChannelAssignmentsToBindings(parsed.channels, program->GetChannels());
    if (program->GetChannels().targetMask == 0)
        program->GetChannels().Bind(kShaderChannelVertex, kVertexInputVertex);

    GpuProgramParameters& params = program->GetParams(0);
    AddValueParameters(params, parsed.vectorParams, parsed.matrixParams, -1, names);
    GfxDevice* device = GetGfxDevice();
    for (const ParserConstantBuffer& buffer : parsed.constantBuffers) {
        // Rounds up to a multiple of 16: 20 bytes become (20 + 15) / 16 * 16 = 32, while 16 stays
        // 16.
        const int size =
            (buffer.size + kConstantBufferAlignment - 1) / kConstantBufferAlignment * kConstantBufferAlignment;
        int bindPoint = -1;
        // Bindings are matched by name; the last match wins, and without a match the bind point
        // stays -1.
        for (size_t i = 0; i < parsed.constantBufferBindings.size(); ++i)
            if (parsed.constantBufferBindings[i].name == buffer.name)
                bindPoint = parsed.constantBufferBindings[i].index;
        const int index = params.AddConstantBuffer(buffer.name.c_str(), size, bindPoint);
        if (device != nullptr)
            device->SetConstantBufferInfo(GetShaderPropertyID(buffer.name.c_str()), size);
        AddValueParameters(params, buffer.vectorParams, buffer.matrixParams, index, names);
    }
    params.MakeReady();
    for (const ParserTextureParameter& texture : parsed.textureParams)
        params.AddTextureParam(texture.index, texture.samplerIndex, texture.name.c_str(), texture.dimension, &names);
    // A program with more textures than the device has units is marked here, so that AddVariant
    // later rejects it unless the device accepts every program.
    if (program->m_GpuProgram != nullptr && int(params.GetTextureParams().size()) > GetGraphicsCaps().maxTexUnits)
        program->MarkNotSupported();
    for (const ParserBufferBinding& buffer : parsed.bufferParams)
        params.AddBufferParam(buffer.index, buffer.name.c_str(), &names);
    for (ShaderPropertyID id : names.names)
        propertyUse.Insert(id);
    return program;
}

Program::Program(int reserve, int kind) : m_Kind(kind)
{
    m_Variants.reserve(size_t(std::max(0, reserve)));
    m_KeywordMasks.reserve(size_t(std::max(0, reserve)));
}

Program::~Program()
{
    for (SubProgram* variant : m_Variants)
        delete variant;
}

void Program::AddVariant(SubProgram* subProgram, uint64_t keywordMask)
{
    m_HasVariants = true;
    GfxDevice* device = GetGfxDevice();
    const bool acceptsAll = device != nullptr && device->GetRenderer() == kGfxRendererAny;
    // The two vectors run in parallel, so a variant and its mask must be pushed together. A
    // rejected variant is deleted below, so the caller must not use its pointer after this call.
    if (subProgram->IsGpuProgramSupported() || acceptsAll) {
        m_Variants.push_back(subProgram);
        m_KeywordMasks.push_back(keywordMask);
        return;
    }
    m_HadFailedVariant = true;
    delete subProgram;
}

SubProgram* Program::GetVariant(uint64_t enabledKeywords)
{
    if (m_Variants.empty() && m_GpuProgramID == -1)
        return nullptr;
    const auto cached = m_VariantCache.find(enabledKeywords);
    if (cached != m_VariantCache.end())
        return cached->second;
    SubProgram* best = nullptr;
    int bestScore = 0;
    for (size_t i = 0; i < m_Variants.size(); ++i) {
        const int score = ScoreVariant(m_KeywordMasks[i], enabledKeywords);
        // The null test admits the first variant even with a negative score. The strict comparison
        // lets the earlier variant win a tie: masks 0b01 and 0b10 with nothing enabled both score
        // -16, and the first is taken.
        if (best == nullptr || score > bestScore) {
            best = m_Variants[i];
            bestScore = score;
        }
    }
    m_VariantCache.emplace(enabledKeywords, best);
    return best;
}

uint32_t Program::ComputeChannels()
{
    const uint64_t shadowKeywords = ShadowKeywordsMask();
    // Cleared first so that a repeated call reflects only the variants held now.
    m_UsesShadowKeywords = false;
    uint32_t channels = 0;
    for (size_t i = 0; i < m_Variants.size(); ++i) {
        if ((m_KeywordMasks[i] & shadowKeywords) != 0)
            m_UsesShadowKeywords = true;
        channels |= m_Variants[i]->GetChannelMask();
    }
    return channels;
}

}  // namespace Quelmar
