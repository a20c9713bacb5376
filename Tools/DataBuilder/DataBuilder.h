// The data builder: creates the objects of a scene description through the object model, sets
// their fields through their own transfers (guided by their type trees) and writes each file
// with the persistent manager. It needs the memory manager, the runtime start-up callbacks, the
// registered classes and an installed persistent manager. Main thread only.
//
// Script components get their script's managed instance, so their fields are set and written
// like any other: when the description holds script components and a MonoManager, the builder
// starts the scripting runtime from the output folder's "Managed" folder (where the player
// finds it) and loads the manager's assemblies before it makes the scripts and components.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Tools/DataBuilder/SceneDescription.h"

class MonoBehaviour;
class MonoManager;
class Object;

class DataBuilder {
public:
    DataBuilder() = default;
    /// Destroys the objects it made.
    ~DataBuilder();
    DataBuilder(const DataBuilder&) = delete;
    DataBuilder& operator=(const DataBuilder&) = delete;

    /// Builds every file of the description into the folder (created when missing); false with
    /// the first error. The files are written beside the folder and moved in only when all were
    /// written, so a failed build leaves the folder as it was. Other files of the folder stay: a
    /// described file whose place holds a folder (or that needs a folder where a file is) fails
    /// the build before anything is written.
    bool Build(const SceneDescription& description, const std::string& outputFolder);
    /// Reads, parses and builds a description file.
    bool BuildFromFile(const std::string& descriptionPath, const std::string& outputFolder);
    /// Reads and parses the description files (each reads the files it names beside itself) and
    /// builds them as one description: their objects may refer to each other's, and the objects
    /// of one may be listed in another's ResourceManager.
    bool BuildFromFiles(const std::vector<std::string>& descriptionPaths, const std::string& outputFolder);

    const std::string& GetError() const { return m_Error; }

private:
    /// Per file, the class name of each described object.
    typedef std::map<std::string, std::map<int64_t, std::string>> DescribedObjects;

    /// Reads and parses one description file into `out` (its files appended).
    bool ParseFile(const std::string& descriptionPath, SceneDescription& out);
    /// The fields of the description's (first) ResourceManager with an entry for every object that
    /// names a resource path (m_ListingManager and m_ResourceFields; none when no object does).
    bool ListResources(const SceneDescription& description);
    /// Makes and writes the files into the staging folder.
    bool BuildInto(const SceneDescription& description, const std::string& outputFolder, const std::string& staging);
    /// Each file's place in the output folder is free or holds a file, and the folders on its
    /// way are folders; false with the error otherwise (a build never replaces a folder).
    bool CheckOutputNames(const SceneDescription& description, const std::string& outputFolder);
    /// Moves the staged files into the output folder, all or (undoing the moves) none.
    bool MoveIntoOutput(const SceneDescription& description, const std::string& outputFolder,
                        const std::string& staging);

    Object* CreateObject(const SceneFile& file, const SceneObject& description);
    /// Sets the described fields until a write gives back what was read.
    bool SetFields(const SceneFile& file, const SceneObject& object, Object& live, const DescribedObjects& described);
    /// Starts the runtime when needed and loads the manager's script assemblies.
    bool StartScripting(const std::string& dataFolder, MonoManager& manager, const std::string& describedManager);
    /// Gives the component the instance of its described script, so its type tree has the fields.
    void BindScript(const SceneFile& file, const SceneObject& object, MonoBehaviour& behaviour,
                    const DescribedObjects& described);
    /// A described field beyond the header of a component without instance: its error.
    bool CheckScriptlessFields(const SceneFile& file, const SceneObject& object, MonoBehaviour& behaviour);
    /// The instance ID, or 0 with the error: a described target must exist and be of the
    /// field's class.
    int32_t ResolveReference(const std::string& ownFile, const std::string& file, int64_t pathID,
                             const std::string& fieldType, const DescribedObjects& described, std::string& error) const;
    bool Fail(const std::string& message);

    std::vector<Object*> m_Objects;
    /// The ResourceManager that lists the resources, and its fields with them; null when none are.
    const SceneObject* m_ListingManager = nullptr;
    SceneValue m_ResourceFields;
    std::string m_Error;
};

/// Registers the engine classes the builder can make (and their bases), builds the class tables
/// and runs the classes' initialisation. Once per process, before the first build; the program
/// runs the clean-up hooks (CallClassCleanupHooks) at its end.
void RegisterDataBuilderClasses();
