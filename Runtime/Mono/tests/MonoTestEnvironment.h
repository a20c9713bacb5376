// Shared set-up of the scripting tests: the runtime started once per process from the build
// tree's data folder, a manager with the engine and fixture assemblies, a capture of console
// output, and temporary data folders holding a chosen set of assemblies.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/MonoManager.h"

EngineString GetTestDataFolder();
EngineString GetTestManagedFolder();
/// Starts the runtime on the first call (console text of the start goes to the capture).
void StartTestScriptingRuntime();

/// The manager of [OrvelEngine.dll, "", MonoTestFixtures.dll] on the build tree's data folder,
/// made and loaded on first use.
MonoManager& GetFixtureMonoManager();
/// A fixture class of namespace MonoTestFixtures (OrvelEngine when `engine` is set).
ScriptingClassPtr GetFixtureClass(const char* className, bool engine = false);

/// Collects everything written to the console while it lives.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    const std::string& Text() const;
    int Count(const std::string& text) const;
    bool Contains(const std::string& text) const { return Count(text) > 0; }
    void Clear();
};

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
