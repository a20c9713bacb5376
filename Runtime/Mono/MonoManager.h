// The scripting manager of this runtime: loads the engine assembly and the script assemblies
// listed in m_AssemblyNames from the data folder's "Managed" folder, builds the tables between
// native and managed classes, fills the common table and answers class lookups by name. Main
// thread only.
#pragma once

#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/AssemblySelection.h"
#include "Runtime/Mono/IScriptingTypeProvider.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/ClassIDs.h"

/// Results of ReloadAssembly.
enum AssemblyLoadResult {
    kAssemblyLoadSucceeded = 0,
    kAssemblyLoadScriptFailed = 1,
    kAssemblyLoadEngineFailed = 2
};

class MonoManager : public ScriptingManager, public IScriptingTypeProvider {
public:
    enum { kClassID = kMonoManagerClassID };
    /// Index of the engine's own assembly; index 1 is never loaded; scripts start at 2.
    enum { kEngineAssemblyIndex = 0, kEditorAssemblyIndex = 1, kFirstScriptAssemblyIndex = 2 };

    explicit MonoManager(MemoryLabel label = kMemScriptManager);
    ~MonoManager() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// GlobalGameManager's fields, "m_Scripts" and "m_AssemblyNames" (version 2).
    DECLARE_OBJECT_SERIALIZE()

    /// The after-load step: reloads the assemblies whatever the load mode.
    void AwakeAfterLoad(AwakeFromLoadMode loadMode) override;
    /// 0 on success, 1 when a script assembly failed, 2 when the engine assembly failed.
    int ReloadAssembly();

    /// Assembly file names in load order (serialized as "m_AssemblyNames").
    const std::vector<EngineString>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<EngineString>& names) { m_AssemblyNames = names; }
    /// Exact, case-sensitive match; -1 when not listed.
    int GetAssemblyIndexFromName(const char* assemblyName) const;
    int GetAssemblyIndexFromImage(ScriptingImagePtr image) const;
    /// Null while the engine assembly is not loaded.
    ScriptingImagePtr GetEngineImage() const;
    ScriptingImagePtr GetScriptImage(int index) const;

    ScriptingClassPtr FindClassInAssembly(const char* className, const char* nameSpace, const char* assemblyName) const;
    /// The core library first, then every loaded image in index order; the first hit wins.
    ScriptingClassPtr FindClassInLoadedAssemblies(const char* className, const char* nameSpace) const;
    /// A class of namespace OrvelEngine in the engine assembly; a miss that is not optional is
    /// reported.
    ScriptingClassPtr GetEngineClass(const char* className, bool optional) const;

    void BuildClassIDTable() override;
    virtual void InitializeCommonTable();

    // IScriptingTypeProvider: the assembly name is ignored.
    ScriptingClassPtr FindClass(const char* assemblyName, const char* nameSpace, const char* className) override;
    ScriptingTypePtr TypeFromClass(ScriptingClassPtr klass) override { return klass; }
    void ReleaseType(ScriptingTypePtr) override {}

    /// Loads the selected assemblies; true when one of them failed.
    bool LoadAssemblySet(const AssemblySelection& selection);
    AssemblySelection SelectAvailableAssemblies() const;

private:
    /// 2 when the engine assembly failed to load, else 0.
    int PrepareReload(double& startTime);
    int FinishReload(double startTime);
    void ConfigureRuntimeSecurity();
    void ReleaseScriptComponentsInExecutionOrder();

    std::vector<ScriptingImagePtr> m_ScriptImages;
    std::vector<EngineString> m_AssemblyNames;
    std::vector<MonoVTable*> m_ClassIDVTables;
};

/// Registers class 116 "MonoManager" (GlobalGameManager first when needed).
void RegisterClass_MonoManager();
void AddClassHook_MonoManager();

MonoManager& GetMonoManager();
/// For callers that accept no manager (before the first data file is loaded).
MonoManager* FindMonoManager();

/// The first method of that name (any parameter count) of the class found by name in
/// namespace OrvelEngine, else OrvelEditor, else OrvelEditorInternal.
ScriptingRuntimeMethodPtr FindEngineStaticMethod(const char* className, const char* methodName);
/// Replaces the output with the engine module's post-processed form of the stack trace.
void PostprocessScriptingStackTrace(const char* stackTrace, EngineString& output);
/// An object of the class ID's managed class, without constructor; null when there is none.
ScriptingObjectPtr CreateManagedWrapperForClassID(int classID);
