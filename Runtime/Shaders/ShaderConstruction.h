// Building a run-time shader from shader text: the parse (a leading byte-order mark skipped),
// the error set, then the run-time objects; shaders named inside the text (use-passes,
// fallbacks, dependencies) are found through a lookup the shader asset system provides. One
// build at a time, on the main thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstddef>
#include <memory>

class ShaderErrors;

namespace Quelmar {

class RuntimeShader;
struct ParserShader;

/// How a build finds the other shaders its text names.
class ShaderBuildLookup {
public:
    /// The run-time shader of the shader of that name, built when needed; null when not found.
    virtual RuntimeShader* FindShaderForBuild(const EngineString& name) = 0;
    /// An unbaked build starts with an empty dependency list; its lookups refill it.
    virtual void ClearDependencies() = 0;

protected:
    ~ShaderBuildLookup() = default;
};

/// The parse tree of the text, or null after a syntax error (reported in `errors`).
std::unique_ptr<ParserShader> ParseQuelmarSource(const char* text, size_t length, int targetRenderer,
                                                 ShaderErrors& errors);
/// Clears `errors`, parses and builds. `parsed` receives the tree (null after a failed parse).
/// Null when the parse failed, when errors were reported, or when no subshader can run (warned
/// unless the shader says Fallback Off).
RuntimeShader* CreateRuntimeShaderFromSource(const char* text, size_t length, ShaderBuildLookup* lookup, bool baked,
                                             std::unique_ptr<ParserShader>& parsed, ShaderErrors& errors,
                                             int targetRenderer);

/// The name of the shader being built (the last one parsed): messages about it name it.
const EngineString& GetCurrentShaderName();
void SetCurrentShaderName(const EngineString& name);

/// Keeps the current shader name across a nested build.
class ScopedCurrentShaderName {
public:
    ScopedCurrentShaderName() : m_Saved(GetCurrentShaderName()) {}
    ~ScopedCurrentShaderName() { SetCurrentShaderName(m_Saved); }
    ScopedCurrentShaderName(const ScopedCurrentShaderName&) = delete;
    ScopedCurrentShaderName& operator=(const ScopedCurrentShaderName&) = delete;

private:
    EngineString m_Saved;
};

}  // namespace Quelmar
