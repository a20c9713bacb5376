// The table of the engine's built-in resources: the objects of the default-resources file (or made
// in code by a generator) named by file name and class, filled in code at start-up and asked for by
// name. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"

class Object;

class BuiltinResourceManager {
public:
    struct Resource {
        /// A constant string.
        const char* name;
        /// -1 while the class is not registered.
        int classID;
        int32_t localID;
        int32_t instanceID;
    };

    /// The default-resources file's path name: "Library/orvel default resources".
    static const char* const kDefaultResourcesPath;

    /// Fills an object produced under an entry's instance ID; the entry is made in code instead
    /// of read from the default-resources file.
    typedef void (*Generator)(Object& object);

    /// Appends an entry; the instance ID comes from the persistent manager for the path and local ID.
    void RegisterResource(int32_t localID, const char* name, const char* className);
    /// Sets the path and the ready flag, registers the built-in table in its order and sorts it.
    void InitializeResources();
    /// The entry of this local ID is made by the generator when first asked for.
    void SetGenerator(int32_t localID, Generator generator) { m_Generators[localID] = generator; }
    /// The object, made by its generator or loaded from the default-resources file when needed, or null. A listed object
    /// that does not load is reported once a name; when the file itself does not open, that is
    /// reported once and nothing more is loaded from it.
    Object* GetResource(int classID, const char* name);
    /// A resource was asked for and the default-resources file could not be opened.
    bool IsResourceFileMissing() const { return m_ResourceFileMissing; }
    /// The file is missing and the loaded data refer to it: their built-in shaders, font and skin
    /// load as null.
    bool IsResourceFileMissingForData() const;

    const EngineString& GetResourcePath() const { return m_ResourcePath; }
    const std::vector<Resource>& GetResources() const { return m_Resources; }
    bool IsReady() const { return m_Ready; }
    /// Sorts the entries by name (strcmp), then class ID.
    void SortResources();

private:
    EngineString m_ResourcePath;
    bool m_Ready = false;
    bool m_ResourceFileMissing = false;
    std::vector<Resource> m_Resources;
    std::set<std::string> m_ReportedNames;
    std::map<int32_t, Generator> m_Generators;

    bool ResourceFileOpens();
};

/// The single instance; it exists between the runtime's start-up and clean-up.
BuiltinResourceManager& GetBuiltinResourceManager();
/// Runs InitializeResources during engine initialisation, once the persistent manager exists.
void InitializeBuiltinResources();
bool AreBuiltinResourcesInitialized();
