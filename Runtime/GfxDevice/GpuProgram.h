// GPU programs as the shader system stores them: text that begins with a kind prefix. The
// prefix decides whether the current device can use a program; the program classes carry what
// every device's programs share.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// The device's renderer kind: which program texts it accepts.
enum GfxRendererKind : int32_t {
    /// Accepts every program; no device of this system uses it.
    kGfxRendererAny = 4,
    kGfxRendererGLES20 = 8,
    /// Accepted wherever the GLES 2.0 kind is.
    kGfxRendererGLES20Alt = 10,
    kGfxRendererGLES30 = 11
};

enum GpuProgramTextKind {
    kProgramTextDesktopGL,
    kProgramTextGLES3,
    kProgramTextGLES,
    kProgramTextATIfs,
    kProgramTextOtherPlatform,
    kProgramTextError,
    kProgramTextUnknown,
    kProgramTextEmpty
};

/// The kind of a program text; "!!GLES3" is told apart from "!!GLES". `prefixLength` gets the
/// characters of the prefix (the program source follows them).
GpuProgramTextKind ClassifyGpuProgramText(const char* text, size_t* prefixLength = nullptr);
/// Whether a device of the kind can use the text; the shader system skips other sub-programs.
bool CheckGpuProgramUsable(const char* text, int rendererKind);

/// Errors of one program creation: message and line.
typedef std::vector<std::pair<EngineString, int>> GpuProgramErrors;

/// What program creation hands back to the shader system.
struct GpuProgramCreateInfo {
    int32_t status = 0;
    std::unique_ptr<GpuProgramParameters> params;
    /// Made at the first error.
    std::unique_ptr<GpuProgramErrors> errors;
    VertexChannelBindings channels;
    /// The caller's collection of ordinary property names, or null.
    PropertyNamesSet* names = nullptr;
    /// The program needs a parameter list of its own for each fog mode (its fog variants are
    /// linked programs with uniform locations of their own).
    bool paramsPerFogMode = false;

    void AddError(const EngineString& message, int line = 0);
};

class GpuProgram;

/// A compiled program as the shader system keeps it for the device: the program, a parameter
/// list per fog mode (all four the same list unless creation asked for one per mode) and what
/// its creation handed back.
struct GpuProgramSet {
    GpuProgram* program = nullptr;
    GpuProgramParameters* params[kFogModeCount] = {};
    GpuProgramCreateInfo* createInfo = nullptr;

    /// The list of the fog mode; that of mode 0 for a negative or unknown mode.
    GpuProgramParameters& GetParams(int fogMode) const
    {
        return *params[fogMode > 0 && fogMode < kFogModeCount ? fogMode : 0];
    }
};

class GpuProgram {
public:
    virtual ~GpuProgram() {}
    virtual void ApplyHint(int32_t) {}
    virtual bool IsSupported() const = 0;
};

class GpuProgramGL : public GpuProgram {
public:
    /// The program kind of GLSL ES programs.
    static const int32_t kKindGLSLES = 6;

    bool IsSupported() const override { return !m_NotSupported; }
    int32_t GetKind() const { return m_Kind; }

protected:
    int32_t m_Kind = -1;
    bool m_NotSupported = false;
    bool m_Flag = false;
    int32_t m_Value = 0;
    EngineString m_Source;
    uint32_t m_GLNames[4] = {0, 0, 0, 0};
};
