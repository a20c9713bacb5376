// Quelmar::Program: one GPU program slot of a pass as a set of compiled variants, each made for
// one combination of shader keywords; the variant that best fits the enabled keywords is chosen
// once per combination and remembered. Quelmar::SubProgram: one compiled variant with its
// parameters and vertex inputs. Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class ShaderErrors;

namespace Quelmar {

struct ParserSubProgram;
class PropertyUseSet;

/// Program kinds, which are also the program slots of a pass.
enum ShaderProgramKind {
    kProgramKindVertex = 1,
    kProgramKindFragment = 2,
    kProgramKindGeometry = 3,
    kProgramKindHull = 4,
    kProgramKindDomain = 5
};
enum { kShaderProgramSlotCount = 6 };

class SubProgram {
public:
    /// Has the current device compile the source (no program without a device); the device's
    /// messages go to `errors` and the names its parameters read to `names` (may be null).
    SubProgram(const EngineString& source, ShaderErrors& errors, PropertyNamesSet* names);
    /// Deletes the device program.
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    /// Compiles the parsed sub-program and completes its parameters and vertex inputs from the
    /// parse; every user property its parameters read goes to `propertyUse`.
    static SubProgram* CreateFromParsed(const ParserSubProgram& parsed, ShaderErrors& errors,
                                        PropertyUseSet& propertyUse);

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    /// The program exists, reports itself supported and was not marked unsupported here.
    bool IsGpuProgramSupported() const;
    void MarkNotSupported() { m_NotSupported = true; }
    /// The parameters of the fog mode (mode 0's for a negative mode): one list serves every mode
    /// unless the device asked for one per mode; a mode's own list stays empty until the device
    /// builds the program's variant for that mode (`GfxDevice::UpdateShaderParameters`).
    GpuProgramParameters& GetParams(int fogMode = 0) { return m_ProgramSet.GetParams(fogMode); }
    const GpuProgramParameters& GetParams(int fogMode = 0) const { return m_ProgramSet.GetParams(fogMode); }
    /// The program with its lists and creation info, as the device's fog variants take it.
    GpuProgramSet& GetProgramSet() { return m_ProgramSet; }
    const VertexChannelBindings& GetChannels() const { return m_CreateInfo.channels; }
    VertexChannelBindings& GetChannels() { return m_CreateInfo.channels; }
    uint32_t GetChannelMask() const { return m_CreateInfo.channels.sourceMask; }

private:
    /// Holds the parameters of fog mode 0 and the program's channel bindings.
    GpuProgramCreateInfo m_CreateInfo;
    /// The lists of fog modes 1 to 3 when the program has one per mode.
    std::unique_ptr<GpuProgramParameters> m_FogParams[kFogModeCount];
    GpuProgramSet m_ProgramSet;
    GpuProgram* m_GpuProgram = nullptr;
    bool m_NotSupported = false;
};

class Program : public ThreadSharedObject {
public:
    Program(int reserve, int kind);
    Program(const Program&) = delete;

    /// Keeps the variant when its GPU program is supported (or the device accepts every
    /// program); otherwise deletes it and remembers that a variant failed.
    void AddVariant(SubProgram* subProgram, uint64_t keywordMask);
    bool IsSupported() const { return (m_HasVariants || m_GpuProgramID != -1) && !m_HadFailedVariant; }
    /// The variant that best fits the enabled keywords (cached per mask); null without variants.
    SubProgram* GetVariant(uint64_t enabledKeywords);
    /// Detects the shadow keywords, then gives the OR of the variants' channel masks.
    uint32_t ComputeChannels();

    int GetVariantCount() const { return int(m_Variants.size()); }
    SubProgram* GetVariantAt(int index) const { return m_Variants[size_t(index)]; }
    uint64_t GetVariantMask(int index) const { return m_KeywordMasks[size_t(index)]; }
    int GetKind() const { return m_Kind; }
    int GetGpuProgramID() const { return m_GpuProgramID; }
    void SetGpuProgramID(int id) { m_GpuProgramID = id; }
    bool HasVariants() const { return m_HasVariants; }
    bool HadFailedVariant() const { return m_HadFailedVariant; }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }

protected:
    ~Program() override;

private:
    std::vector<SubProgram*> m_Variants;
    std::vector<uint64_t> m_KeywordMasks;
    std::unordered_map<uint64_t, SubProgram*> m_VariantCache;
    int m_GpuProgramID = -1;
    int m_Kind;
    bool m_HasVariants = false;
    bool m_HadFailedVariant = false;
    bool m_UsesShadowKeywords = false;
};

/// The variant score: keywords both enabled and in the mask, less 16 for each keyword of the
/// mask that is not enabled.
int ScoreVariant(uint64_t variantMask, uint64_t enabledKeywords);

}  // namespace Quelmar
