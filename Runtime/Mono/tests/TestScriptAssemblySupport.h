// Tests whose scripts live in an assembly of their own beside the engine's: the manager that
// loads both from a data folder, script components of its classes on game objects, and the calls
// of a checks class whose static methods answer with what failed.
#pragma once

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

/// A manager of [OrvelEngine.dll, "", assembly] loaded from the data folder (whose Managed folder
/// holds the assemblies), the runtime started first when it is not running and the script
/// bindings registered; never destroyed, as scripts of earlier tests may still name it.
inline MonoManager* MakeTestScriptAssemblyManager(const EngineString& data, const char* assembly)
{
    ConsoleCapture capture;
    const EngineString managed = JoinPath(data, "Managed");
    if (!IsScriptingRuntimeRunning())
    {
        EXPECT_TRUE(InitializeScriptingRuntime({managed}, managed)) << capture.Get();
    }
    InstallScriptBindings();
    const EngineString previous = GetCurrentDirectory();
    SetCurrentDirectory(data);
    MonoManager* manager = new MonoManager();
    manager->SetAssemblyNames({"OrvelEngine.dll", "", assembly});
    EXPECT_EQ(kAssemblyLoadSucceeded, manager->ReloadAssembly()) << capture.Get();
    SetCurrentDirectory(previous);
    return manager;
}

/// Makes the script asset stand for the class of the test assembly.
inline void InitTestScript(MonoScript& script, const char* className, const char* scriptNamespace, const char* assembly)
{
    script.SetName(className);
    script.Init("", className, scriptNamespace, assembly, false);
    script.AwakeAfterLoad(kDefaultAwakeFromLoad);
}

/// A script component of the script on the game object, awoken as code creates one.
inline MonoBehaviour& AttachScriptComponent(GameObject& gameObject, MonoScript& script)
{
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScript(PPtr<MonoScript>(&script));
    gameObject.AddComponentInternal(behaviour);
    behaviour->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return *behaviour;
}

/// What the checks class's static method returns: "" when all its checks hold, else what failed
/// ("no answer from <method>" without a string). A thrown exception fails the test.
inline std::string CallChecksMethod(ScriptingClassPtr checks, const char* method, void** arguments)
{
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = CallStaticMethodByName(checks, method, arguments, &exception);
    EXPECT_EQ(nullptr, exception) << method;
    if (result == nullptr)
        return std::string("no answer from ") + method;
    return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(result)).c_str();
}
