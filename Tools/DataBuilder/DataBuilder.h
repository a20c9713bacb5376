// The data builder: creates the objects of a scene description through the object model, sets
// their fields through their own transfers (guided by their type trees) and writes each file
// with the persistent manager. It needs the memory manager, the runtime start-up callbacks, the
// registered classes and an installed persistent manager. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Tools/DataBuilder/SceneDescription.h"

class Object;

class DataBuilder {
public:
    DataBuilder() = default;
    /// Destroys the objects it made.
    ~DataBuilder();
    DataBuilder(const DataBuilder&) = delete;
    DataBuilder& operator=(const DataBuilder&) = delete;

    /// Builds every file of the description into the folder (created when missing); false with
    /// the first error. Files already written stay written.
    bool Build(const SceneDescription& description, const std::string& outputFolder);
    /// Reads, parses and builds a description file.
    bool BuildFromFile(const std::string& descriptionPath, const std::string& outputFolder);

    const std::string& GetError() const { return m_Error; }

private:
    bool CreateObjects(const SceneFile& file, std::vector<Object*>& objects);
    bool Fail(const std::string& message);

    std::vector<Object*> m_Objects;
    std::string m_Error;
};

/// Registers the engine classes the builder can make (and their bases), builds the class tables
/// and runs the classes' initialisation. Once per process, before the first build; the program
/// runs the clean-up hooks (CallClassCleanupHooks) at its end.
void RegisterDataBuilderClasses();
