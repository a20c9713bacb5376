// Shared helpers of the pass tests: a recording device that builds stand-in GPU programs (the
// text decides whether one compiles), and parsing one shader text into a built pass.
#pragma once

#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Parser/ParserShader.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Runtime/Shaders/ShaderPass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

/// A program of the stand-in device: supported unless its text contains "FAIL".
class StandInGpuProgram : public GpuProgramGL {
public:
    explicit StandInGpuProgram(bool compiled)
    {
        m_Kind = kKindGLSLES;
        m_NotSupported = !compiled;
    }
};

/// Records like its base and builds a stand-in program for every text it is given; a text
/// containing "COLOR" reads the colour channel on input 2.
class ProgramRecordingDevice : public RecordingGfxDevice {
public:
    explicit ProgramRecordingDevice(int renderer = kGfxRendererGLES20) : RecordingGfxDevice(renderer) {}
    int compiles = 0;
    std::vector<std::string> shadersSet;

    void SetShadersThreadable(GpuProgram* const programs[], const GpuProgramParameters* const params[],
                              const uint8_t* const buffers[]) override
    {
        std::string line = "SetShaders(";
        for (int slot = 0; slot < Quelmar::kShaderProgramSlotCount; ++slot)
            line += programs[slot] != nullptr ? "P" : "-";
        shadersSet.push_back(line + ")");
        RecordingGfxDevice::SetShadersThreadable(programs, params, buffers);
    }

protected:
    GpuProgram* CreateGlslProgram(const char* source, GpuProgramCreateInfo& output) override
    {
        ++compiles;
        if (std::strstr(source, "COLOR") != nullptr)
            output.channels.Bind(kShaderChannelColor, 2);
        if (std::strstr(source, "ERRMSG") != nullptr)
            output.AddError("stand-in compile message", 3);
        return new StandInGpuProgram(std::strstr(source, "FAIL") == nullptr);
    }
};

/// Installs a device for the scope and removes it at the end.
class ScopedTestDevice {
public:
    explicit ScopedTestDevice(GfxDevice* device) : m_Device(device) { SetGfxDevice(device); }
    ~ScopedTestDevice() { SetGfxDevice(nullptr); }
    template <typename T>
    T& As() const
    {
        return static_cast<T&>(*m_Device);
    }

private:
    GfxDevice* m_Device;
};

/// Releases a pass at the end of the scope.
struct PassDeleter {
    void operator()(Quelmar::Pass* pass) const
    {
        if (pass != nullptr)
            pass->Release();
    }
};
typedef std::unique_ptr<Quelmar::Pass, PassDeleter> PassPtr;

/// A shader text parsed for the current device's renderer.
struct ParsedShaderText {
    ShaderErrors errors;
    ShaderParseOutput output;

    explicit ParsedShaderText(const std::string& text)
    {
        GfxDevice* device = GetGfxDevice();
        const int renderer = device != nullptr ? device->GetRenderer() : kGfxRendererGLES20;
        EXPECT_EQ(kShaderParseOK, ParseShaderText(text.data(), text.size(), renderer, errors, output)) << text;
    }
    const Quelmar::ParserBasePass& BasePass(size_t subShader, size_t pass) const
    {
        return *output.shader->subShaders.at(subShader)->passes.at(pass);
    }
    const Quelmar::ParserPass& PassAt(size_t subShader = 0, size_t pass = 0) const
    {
        return static_cast<const Quelmar::ParserPass&>(BasePass(subShader, pass));
    }
};

/// The text of a shader with one pass of the given body.
inline std::string OnePassShader(const std::string& passBody)
{
    return "Shader \"Test\" { SubShader { Pass { " + passBody + " } } }";
}

/// Builds the first pass of the shader text; `errors` and `properties` receive what the build reports.
inline PassPtr BuildPass(const std::string& passBody, std::vector<ShaderPropertyID>* properties = nullptr,
                         ShaderErrors* errors = nullptr)
{
    ParsedShaderText parsed(OnePassShader(passBody));
    if (!parsed.output.shader)
        return PassPtr();
    std::vector<ShaderPropertyID> local;
    ShaderErrors localErrors;
    return PassPtr(Quelmar::Pass::CreateFromParsed(parsed.PassAt(), errors != nullptr ? *errors : localErrors,
                                                   properties != nullptr ? *properties : local));
}
