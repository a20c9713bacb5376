// Tests that start the engine on a built bundle, each in a process of its own (a death test whose
// exit code is the verdict): the engine's start without graphics, an OpenGL ES 2.0 context on
// Mesa, the start of the engine's graphics, and checks that count failures for the exit code.
#pragma once

#include "Platform/GL/EAGLContext.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/EngineModules.h"
#include "Runtime/Player/Player.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

/// The exit code of a test process whose engine, context or graphics did not start.
const int kEngineDidNotStartExitCode = 2;

/// 0 when the condition holds, else 1 with the failed check on standard error.
inline int Check(bool condition, const char* what)
{
    if (!condition)
        std::fprintf(stderr, "failed: %s\n", what);
    return condition ? 0 : 1;
}

/// Starts the scripting runtime on the bundle's managed assemblies, registers the script
/// bindings, and starts the engine without graphics on its Data folder; the process exits when
/// the runtime or the engine does not start.
inline void StartEngineWithoutGraphics(const EngineString& bundle)
{
    const EngineString managed = JoinPath(bundle, "Data/Managed");
    RuntimeStaticInitialize();
    // As the shell does: the runtime's start records the static modules once.
    InstallStaticModuleRecorders();
    const bool scripting = InitializeScriptingRuntime({managed}, managed);
    InstallScriptBindings();
    if (!scripting || !PlayerInitEngineNoGraphics(JoinPath(bundle, "Data"), bundle)) {
        std::fprintf(stderr, "the engine did not start\n");
        std::exit(kEngineDidNotStartExitCode);
    }
}

/// A current OpenGL ES 2.0 context; the process exits without one.
inline std::unique_ptr<EAGLContext> MakeCurrentGLES2Context()
{
    std::unique_ptr<EAGLContext> context(EAGLContext::Create(kEAGLRenderingAPIOpenGLES2));
    if (context == nullptr) {
        std::fprintf(stderr, "no context\n");
        std::exit(kEngineDidNotStartExitCode);
    }
    EAGLContext::SetCurrentContext(context.get());
    return context;
}

/// Starts the engine's graphics on the device already set; the process exits when they do not start.
inline void StartEngineGraphics()
{
    if (!PlayerInitEngineGraphics()) {
        std::fprintf(stderr, "the engine's graphics did not start\n");
        std::exit(kEngineDidNotStartExitCode);
    }
}
