// GPU programs as the shader system stores them: text that begins with a kind prefix. The
// prefix decides whether the current device can use a program; the program classes carry what
// every device's programs share.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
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

    void AddError(const EngineString& message, int line = 0);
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
