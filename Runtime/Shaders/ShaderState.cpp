#include "Runtime/Shaders/ShaderState.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Parser/ParserState.h"
#include "Runtime/Shaders/PassParameterHash.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/PropertyUseSet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"

#include <algorithm>
#include <memory>

namespace Quelmar {

namespace {
int s_SceneFogMode = 0;
bool s_PassStencilStates = true;
const Pass* s_ErrorShaderPass = nullptr;

const int kMaxBlendFactor = kBlendOneMinusSrcAlpha;
/// The last of the logical operations.
const int kMaxBlendOperation = 20;
const int kFirstLogicalBlendOperation = 5;
const int kMaxStencilOperation = kStencilOpDecrWrap;
const int kStencilMaskBits = 0xFF;

/// Truncated and clamped; a value beyond the bounds (or not a number, which a script may store) is clamped
/// before the conversion, which could not represent it.
int ClampToInt(float value, int low, int high)
{
    if (!(value > float(low)))
        return low;
    if (value >= float(high))
        return high;
    return std::max(low, std::min(high, int(value)));
}

/// The converted colour: a vector property alone, else each component's literal or property.
StateColor ConvertColor(const StateColor& parsed, std::vector<ShaderPropertyID>& subShaderProperties,
                        PropertyUseSet& passProperties)
{
    StateColor result;
    result.r = result.g = result.b = result.a = StateValue(0.0f);
    if (parsed.vectorProperty != kNoShaderPropertyID) {
        result.vectorProperty = parsed.vectorProperty;
        RegisterPropertyUse(subShaderProperties, passProperties, parsed.vectorProperty);
        return result;
    }
    const StateValue* from[4] = {&parsed.r, &parsed.g, &parsed.b, &parsed.a};
    StateValue* to[4] = {&result.r, &result.g, &result.b, &result.a};
    for (int i = 0; i < 4; ++i) {
        *to[i] = from[i]->property == kNoShaderPropertyID ? StateValue(from[i]->value)
                                                          : StateValue(0.0f, from[i]->property);
        RegisterPropertyUse(subShaderProperties, passProperties, from[i]->property);
    }
    return result;
}

StencilFaceValues ConvertFace(const ParserStencilFace& parsed)
{
    StencilFaceValues face;
    face.compare = parsed.compare;
    face.pass = parsed.pass;
    face.fail = parsed.fail;
    face.zFail = parsed.zFail;
    return face;
}

void SetFace(const StencilFaceValues& face, const PropertySheet* sheet, CompareFunction& compare, StencilOp& pass,
             StencilOp& fail, StencilOp& zFail)
{
    compare = CompareFunction(ClampToInt(ResolveStateValue(face.compare, sheet), 0, kFuncAlways));
    pass = StencilOp(ClampToInt(ResolveStateValue(face.pass, sheet), 0, kMaxStencilOperation));
    fail = StencilOp(ClampToInt(ResolveStateValue(face.fail, sheet), 0, kMaxStencilOperation));
    zFail = StencilOp(ClampToInt(ResolveStateValue(face.zFail, sheet), 0, kMaxStencilOperation));
}

}

bool StencilFaceValues::IsDefault() const
{
    return compare == StateValue(kFuncAlways) && pass == StateValue(kStencilOpKeep) &&
           fail == StateValue(kStencilOpKeep) && zFail == StateValue(kStencilOpKeep);
}

float ResolveStateValue(const StateValue& value, const PropertySheet* sheet)
{
    if (value.property == kNoShaderPropertyID)
        return value.value;
    return LookupFloat(sheet, value.property);
}

void ResolveStateColor(const StateColor& color, const PropertySheet* sheet, float out[4])
{
    if (color.vectorProperty != kNoShaderPropertyID) {
        const Vector4f value = LookupVector(sheet, color.vectorProperty);
        out[0] = value.x;
        out[1] = value.y;
        out[2] = value.z;
        out[3] = value.w;
        return;
    }
    out[0] = ResolveStateValue(color.r, sheet);
    out[1] = ResolveStateValue(color.g, sheet);
    out[2] = ResolveStateValue(color.b, sheet);
    out[3] = ResolveStateValue(color.a, sheet);
}

void SetSceneFogMode(int mode)
{
    s_SceneFogMode = mode;
}

int GetSceneFogMode()
{
    return s_SceneFogMode;
}

void SetPassStencilStatesEnabled(bool enabled)
{
    s_PassStencilStates = enabled;
}

bool ArePassStencilStatesEnabled()
{
    return s_PassStencilStates;
}

void SetErrorShaderPass(const Pass* pass)
{
    s_ErrorShaderPass = pass;
}

const Pass* GetErrorShaderPass()
{
    return s_ErrorShaderPass;
}

template <typename Visit>
void ShaderState::ForEachDeviceValue(Visit visit) const
{
    for (const StateValue* value : {&m_SrcBlend, &m_DstBlend, &m_SrcBlendAlpha, &m_DstBlendAlpha, &m_BlendOp,
                                    &m_BlendOpAlpha, &m_ColorMask, &m_AlphaTest, &m_AlphaToMask, &m_ZWrite, &m_ZTest,
                                    &m_CullMode, &m_OffsetUnits, &m_OffsetFactor, &m_StencilReadMask,
                                    &m_StencilWriteMask})
        visit(*value);
    for (const StencilFaceValues* face : {&m_Stencil, &m_StencilFront, &m_StencilBack})
        for (const StateValue* value : {&face->compare, &face->pass, &face->fail, &face->zFail})
            visit(*value);
}

void ShaderState::InitFromParsed(const ParserState& parsed, std::vector<ShaderPropertyID>& subShaderProperties,
                                 PropertyUseSet& passProperties)
{
    auto registerUse = [&](const StateValue& value) {
        RegisterPropertyUse(subShaderProperties, passProperties, value.property);
        return value;
    };
    m_Shininess = registerUse(parsed.shininess);
    m_Lighting = parsed.lighting;
    m_Color = ConvertColor(parsed.color, subShaderProperties, passProperties);
    m_Diffuse = ConvertColor(parsed.diffuse, subShaderProperties, passProperties);
    m_Ambient = ConvertColor(parsed.ambient, subShaderProperties, passProperties);
    m_Specular = ConvertColor(parsed.specular, subShaderProperties, passProperties);
    m_Emission = ConvertColor(parsed.emission, subShaderProperties, passProperties);
    m_SeparateSpecular = parsed.separateSpecular;
    m_FogStart = registerUse(parsed.fogStart);
    m_FogEnd = registerUse(parsed.fogEnd);
    m_FogDensity = registerUse(parsed.fogDensity);
    m_FogColor = ConvertColor(parsed.fogColor, subShaderProperties, passProperties);
    m_FogMode = parsed.fogMode;
    m_ColorMaterialMode = parsed.colorMaterialMode;
    m_AlphaTestReference = registerUse(parsed.alphaTestReference);

    m_SrcBlend = parsed.srcBlend;
    m_DstBlend = parsed.dstBlend;
    m_SrcBlendAlpha = parsed.srcBlendAlpha;
    m_DstBlendAlpha = parsed.dstBlendAlpha;
    m_BlendOp = parsed.blendOp;
    m_BlendOpAlpha = parsed.blendOpAlpha;
    m_ColorMask = parsed.colorMask;
    m_AlphaTest = parsed.alphaTest;
    m_AlphaToMask = parsed.alphaToMask;
    m_ZWrite = parsed.zWrite;
    m_ZTest = parsed.zTest;
    m_CullMode = parsed.cull;
    m_OffsetUnits = parsed.offsetUnits;
    m_OffsetFactor = parsed.offsetFactor;

    m_StencilReference = registerUse(parsed.stencilRef);
    m_StencilReadMask = parsed.stencilReadMask;
    m_StencilWriteMask = parsed.stencilWriteMask;
    m_Stencil = ConvertFace(parsed.stencil);
    m_StencilFront = ConvertFace(parsed.stencilFront);
    m_StencilBack = ConvertFace(parsed.stencilBack);

    GetDeviceStates(0, GetGlobalProperties());
}

uint32_t ShaderState::AttachProgram(int slot, Program* program)
{
    if (program == nullptr || slot < 0 || slot >= kShaderProgramSlotCount)
        return 0;
    if (!program->IsSupported()) {
        m_Unsupported = true;
        return 0;
    }
    program->AddRef();
    if (m_Programs[slot] != nullptr)
        m_Programs[slot]->Release();
    m_Programs[slot] = program;
    return program->ComputeChannels();
}

void ShaderState::ReleasePrograms()
{
    for (Program*& program : m_Programs) {
        if (program != nullptr)
            program->Release();
        program = nullptr;
    }
}

void ShaderState::CollectPropertyUse(const PropertySheet* defaultSheet, std::vector<ShaderPropertyID>& shaderProperties)
{
    m_StateProperties.clear();
    m_DependsOnMissingProperties = false;
    ForEachDeviceValue([&](const StateValue& value) {
        if (!IsUserPropertyID(value.property))
            return;
        if (std::find(m_StateProperties.begin(), m_StateProperties.end(), value.property) == m_StateProperties.end())
            m_StateProperties.push_back(value.property);
        if (defaultSheet == nullptr || defaultSheet->GetFloats().count(FastPropertyName(value.property)) == 0)
            m_DependsOnMissingProperties = true;
    });
    for (ShaderPropertyID id : m_StateProperties)
        if (std::find(shaderProperties.begin(), shaderProperties.end(), id) == shaderProperties.end())
            shaderProperties.push_back(id);
}

const ShaderState::DeviceStates& ShaderState::GetDeviceStates(uint32_t key, const PropertySheet* sheet)
{
    GfxDevice* device = GetGfxDevice();
    size_t index = 0;
    while (index < m_DeviceStates.size() && m_DeviceStates[index].key != key)
        ++index;
    // An entry made without a device is completed once there is one.
    if (index < m_DeviceStates.size() && (m_DeviceStates[index].blend != nullptr || device == nullptr))
        return m_DeviceStates[index];
    if (index == m_DeviceStates.size())
        m_DeviceStates.push_back(DeviceStates{key, nullptr, nullptr, nullptr, nullptr});
    DeviceStates& entry = m_DeviceStates[index];
    if (device == nullptr)
        return entry;
    auto resolve = [sheet](const StateValue& value) { return ResolveStateValue(value, sheet); };

    GfxBlendState blend;
    blend.srcBlend = BlendMode(ClampToInt(resolve(m_SrcBlend), 0, kMaxBlendFactor));
    blend.dstBlend = BlendMode(ClampToInt(resolve(m_DstBlend), 0, kMaxBlendFactor));
    blend.srcBlendAlpha = BlendMode(ClampToInt(resolve(m_SrcBlendAlpha), 0, kMaxBlendFactor));
    blend.dstBlendAlpha = BlendMode(ClampToInt(resolve(m_DstBlendAlpha), 0, kMaxBlendFactor));
    blend.blendOp = BlendOp(ClampToInt(resolve(m_BlendOp), 0, kMaxBlendOperation));
    blend.blendOpAlpha = BlendOp(ClampToInt(resolve(m_BlendOpAlpha), 0, kMaxBlendOperation));
    blend.renderTargetWriteMask = uint32_t(ClampToInt(resolve(m_ColorMask), 0, kColorWriteAll));
    blend.alphaTest = CompareFunction(ClampToInt(resolve(m_AlphaTest), 0, kFuncAlways));
    blend.alphaToMask = resolve(m_AlphaToMask) != 0.0f ? 1 : 0;
    entry.blend = device->CreateBlendState(blend);

    GfxDepthState depth;
    depth.depthWrite = resolve(m_ZWrite) != 0.0f ? 1 : 0;
    depth.depthFunc = CompareFunction(ClampToInt(resolve(m_ZTest), 0, kFuncAlways));
    entry.depth = device->CreateDepthState(depth);

    GfxRasterState raster;
    raster.cullMode = CullMode(ClampToInt(resolve(m_CullMode), 0, kCullBack));
    raster.depthBias = float(int(resolve(m_OffsetUnits)));
    raster.slopeScaledDepthBias = resolve(m_OffsetFactor);
    entry.raster = device->CreateRasterState(raster);

    GfxStencilState stencil;
    stencil.readMask = uint8_t(int(resolve(m_StencilReadMask)) & kStencilMaskBits);
    stencil.writeMask = uint8_t(int(resolve(m_StencilWriteMask)) & kStencilMaskBits);
    const StencilFaceValues* front = m_StencilFront.IsDefault() ? nullptr : &m_StencilFront;
    const StencilFaceValues* back = m_StencilBack.IsDefault() ? nullptr : &m_StencilBack;
    if (!m_Stencil.IsDefault()) {
        if (raster.cullMode == kCullFront) {
            back = &m_Stencil;
        } else if (raster.cullMode == kCullOff) {
            front = &m_Stencil;
            back = &m_Stencil;
        } else {
            front = &m_Stencil;
        }
    }
    if (front != nullptr) {
        SetFace(*front, sheet, stencil.stencilFuncFront, stencil.stencilPassOpFront, stencil.stencilFailOpFront,
                stencil.stencilZFailOpFront);
        stencil.stencilEnable = 1;
    }
    if (back != nullptr) {
        SetFace(*back, sheet, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
                stencil.stencilZFailOpBack);
        stencil.stencilEnable = 1;
    }
    entry.stencil = device->CreateStencilState(stencil);
    return entry;
}

bool ShaderState::IsStateSupported() const
{
    if (m_Unsupported)
        return false;
    if (m_DeviceStates.empty() || m_DeviceStates.front().blend == nullptr)
        return true;
    const GfxBlendState& blend = m_DeviceStates.front().blend->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool colorFactor = blend.srcBlend == kBlendSrcColor || blend.srcBlend == kBlendOneMinusSrcColor ||
                             blend.dstBlend == kBlendDstColor || blend.dstBlend == kBlendOneMinusDstColor;
    if (colorFactor && !caps.hasAllBlendFactors)
        return false;
    const bool separate = blend.srcBlend != blend.srcBlendAlpha || blend.dstBlend != blend.dstBlendAlpha ||
                          blend.blendOp != blend.blendOpAlpha;
    if (separate && !caps.hasSeparateAlphaBlend)
        return false;
    for (int op : {int(blend.blendOp), int(blend.blendOpAlpha)}) {
        if ((op == kBlendOpSub || op == kBlendOpRevSub) && !caps.hasBlendSubtract)
            return false;
        if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.hasBlendMinMax)
            return false;
    }
    if (blend.blendOp >= kFirstLogicalBlendOperation && !caps.hasBlendLogicOps)
        return false;
    return true;
}

const VertexChannelBindings* ShaderState::Apply(uint32_t key, const PropertySheet* sheet, ShaderStateOwner* owner)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;

    const int fogMode = m_FogMode == kParserFogModeGlobal ? GetSceneFogMode() : m_FogMode;
    if (fogMode != 0) {
        FogParams fog;
        fog.mode = fogMode;
        float color[4];
        ResolveStateColor(m_FogColor, sheet, color);
        fog.color = ColorRGBA(color[0], color[1], color[2], color[3]);
        fog.start = ResolveStateValue(m_FogStart, sheet);
        fog.end = ResolveStateValue(m_FogEnd, sheet);
        fog.density = ResolveStateValue(m_FogDensity, sheet);
        device->EnableFog(fog);
    } else {
        device->DisableFog();
    }

    const uint64_t keywords = ActiveShaderKeywords().GetMask();
    SubProgram* variants[kShaderProgramSlotCount] = {};
    for (int slot = 0; slot < kShaderProgramSlotCount; ++slot)
        if (m_Programs[slot] != nullptr)
            variants[slot] = m_Programs[slot]->GetVariant(keywords);
    SubProgram* fragment = variants[kProgramKindFragment];
    const GpuProgramGL* fragmentProgram =
        fragment != nullptr ? dynamic_cast<const GpuProgramGL*>(fragment->GetGpuProgram()) : nullptr;
    if (variants[kProgramKindVertex] == nullptr && fragmentProgram != nullptr &&
        fragmentProgram->GetKind() == GpuProgramGL::kKindGLSLES) {
        const Pass* errorPass = GetErrorShaderPass();
        for (int slot = 0; slot < kShaderProgramSlotCount; ++slot) {
            Program* stand = errorPass != nullptr ? errorPass->GetState().GetProgram(slot) : nullptr;
            variants[slot] = stand != nullptr && stand->GetVariantCount() > 0 ? stand->GetVariantAt(0) : nullptr;
        }
        if (owner != nullptr)
            owner->QueueForReload();
    }

    // Both OpenGL ES devices are threadable devices, so the sub-programs always go to the device with their
    // prepared parameter values; the hand-over of the sub-programs and the sheet to a device that is not
    // threadable has no device to serve.
    GpuProgram* programs[kShaderProgramSlotCount] = {};
    const GpuProgramParameters* params[kShaderProgramSlotCount] = {};
    const uint8_t* buffers[kShaderProgramSlotCount] = {};
    std::unique_ptr<uint8_t[]> storage[kShaderProgramSlotCount];
    const SheetPropertySource source(sheet);
    for (int slot = 0; slot < kShaderProgramSlotCount; ++slot) {
        if (variants[slot] == nullptr)
            continue;
        SubProgram& variant = *variants[slot];
        if (variant.GetParams(fogMode).GetState() != GpuProgramParameters::kSorted)
            device->UpdateShaderParameters(variant.GetProgramSet(), fogMode);
        // A fog variant the device could not build leaves its list empty: the plain program
        // draws, with the plain parameters.
        GpuProgramParameters* fogParams = &variant.GetParams(fogMode);
        GpuProgramParameters& slotParams =
            fogParams->GetState() == GpuProgramParameters::kEmpty ? variant.GetParams(0) : *fogParams;
        programs[slot] = variant.GetGpuProgram();
        params[slot] = &slotParams;
        slotParams.MakeReady();
        storage[slot].reset(new uint8_t[size_t(std::max(0, slotParams.GetValueBufferSize()))]);
        slotParams.PrepareValues(source, storage[slot].get());
        buffers[slot] = storage[slot].get();
    }
    device->SetShadersThreadable(programs, params, buffers);

    device->SetFFLighting(m_Lighting != 0, m_SeparateSpecular != 0, m_ColorMaterialMode);
    if (m_Lighting != 0 || m_Programs[kProgramKindVertex] != nullptr) {
        float ambient[4], diffuse[4], specular[4], emission[4];
        ResolveStateColor(m_Ambient, sheet, ambient);
        ResolveStateColor(m_Diffuse, sheet, diffuse);
        ResolveStateColor(m_Specular, sheet, specular);
        ResolveStateColor(m_Emission, sheet, emission);
        device->SetMaterial(ambient, diffuse, specular, emission, ResolveStateValue(m_Shininess, sheet));
    }
    float color[4];
    ResolveStateColor(m_Color, sheet, color);
    device->SetColor(color);

    if (m_DependsOnMissingProperties) {
        key = HashPropertyValues(m_StateProperties, sheet);
        GetDeviceStates(key, sheet);
    }
    const DeviceStates* states = m_DeviceStates.empty() ? nullptr : &m_DeviceStates.front();
    for (const DeviceStates& entry : m_DeviceStates)
        if (entry.key == key)
            states = &entry;
    if (states != nullptr) {
        device->SetBlendState(states->blend, ResolveStateValue(m_AlphaTestReference, sheet));
        device->SetDepthState(states->depth);
        device->SetRasterState(states->raster);
        if (ArePassStencilStatesEnabled())
            device->SetStencilState(states->stencil, int(ResolveStateValue(m_StencilReference, sheet)));
    }
    SubProgram* vertex = variants[kProgramKindVertex];
    return vertex != nullptr ? &vertex->GetChannels() : nullptr;
}

}  // namespace Quelmar
