// Shared set-up of the scripting tests: the runtime started once per process from the build
// tree's data folder, a manager with the engine and fixture assemblies (and the shared console
// capture), and temporary data folders holding a chosen set of assemblies.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingEngineInterface.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

EngineString GetTestDataFolder();
EngineString GetTestManagedFolder();
/// Starts the runtime on the first call (console text of the start goes to the capture).
void StartTestScriptingRuntime();

/// The manager of [OrvelEngine.dll, "", MonoTestFixtures.dll] on the build tree's data folder,
/// made and loaded on first use.
MonoManager& GetFixtureMonoManager();
/// What the runtime's start printed.
const std::string& GetTestRuntimeStartOutput();
/// How many methods the runtime compiled on the calling thread while `run` ran.
int CountMethodsCompiledDuring(const std::function<void()>& run);

/// A fixture class of namespace MonoTestFixtures (OrvelEngine when `engine` is set).
ScriptingClassPtr GetFixtureClass(const char* className, bool engine = false);

/// A data folder below the temporary folder whose "Managed" folder holds copies of the given
/// assemblies of the build tree (or the given bytes); removed with the object.
class TemporaryDataFolder {
public:
    TemporaryDataFolder();
    ~TemporaryDataFolder();
    void CopyAssembly(const std::string& name, const std::string& asName = "");
    void WriteFile(const std::string& relativePath, const std::string& bytes);
    const EngineString& Path() const { return m_Path; }

private:
    EngineString m_Path;
};

/// Makes the folder the engine's current directory for the object's lifetime.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const EngineString& folder);
    ~CurrentDirectoryScope();

private:
    EngineString m_Previous;
};

/// An object model made of tables: registered classes, live objects and script assets.
/// Installed for the object's lifetime.
class FakeScriptingEngine : public IScriptingEngineInterface {
public:
    struct ClassEntry {
        std::string name;
        int baseClassID;
    };

    FakeScriptingEngine() { SetScriptingEngineInterface(this); }
    ~FakeScriptingEngine() override { SetScriptingEngineInterface(nullptr); }

    void GetClassIDsDerivedFromObject(std::vector<int>& classIDs) override
    {
        for (const auto& entry : classes)
            classIDs.push_back(entry.first);
    }
    EngineString GetClassName(int classID) override
    {
        auto found = classes.find(classID);
        return found != classes.end() ? found->second.name : EngineString();
    }
    int GetBaseClassID(int classID) override
    {
        auto found = classes.find(classID);
        return found != classes.end() ? found->second.baseClassID : 0;
    }
    void FindLiveObjectsDerivedFrom(int classID, std::vector<int>& instanceIDs) override
    {
        auto found = liveObjects.find(classID);
        if (found != liveObjects.end())
            instanceIDs = found->second;
    }
    int GetScriptExecutionOrder(int instanceID) override
    {
        auto found = executionOrders.find(instanceID);
        return found != executionOrders.end() ? found->second : 0;
    }
    void ReleaseScriptComponentInstance(int instanceID) override { released.push_back(instanceID); }
    void DetachAllScriptingWrappers() override { ++detachCalls; }
    void StopPreloadingForReload() override { ++stopPreloadCalls; }
    void SetSocketSecurityEnabled(bool enabled) override { socketSecurity = enabled ? 1 : 0; }
    bool GetScriptAssetInfo(int instanceID, ScriptAssetInfo& info) override
    {
        auto found = scriptAssets.find(instanceID);
        if (found == scriptAssets.end())
            return false;
        info = found->second;
        return true;
    }

    std::map<int, ClassEntry> classes;
    std::map<int, std::vector<int>> liveObjects;
    std::map<int, int> executionOrders;
    std::map<int, ScriptAssetInfo> scriptAssets;
    std::vector<int> released;
    int detachCalls = 0;
    int stopPreloadCalls = 0;
    int socketSecurity = -1;
};
