// orvel-databuilder: bakes scene descriptions into serialized files.
//     orvel-databuilder DESCRIPTION... OUTPUT_FOLDER
// Several descriptions are built as one: their objects may refer to each other's.
// Exits with 0 when every file was written, 1 with a message otherwise.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s DESCRIPTION... OUTPUT_FOLDER\n", argv[0]);
        return 1;
    }
    // The engine's file functions take absolute paths.
    char workingFolder[4096];
    const std::string base = getcwd(workingFolder, sizeof(workingFolder)) != nullptr ? workingFolder : "";
    const auto absolute = [&](const char* path) {
        return path[0] == '/' || base.empty() ? std::string(path) : base + "/" + path;
    };
    std::vector<std::string> descriptions;
    for (int i = 1; i + 1 < argc; ++i)
        descriptions.push_back(absolute(argv[i]));
    const std::string output = absolute(argv[argc - 1]);
    InitializeMemoryManager();
    RunRuntimeInitializers();
    RegisterDataBuilderClasses();
    InitPersistentManager();
    bool built;
    {
        DataBuilder builder;
        built = builder.BuildFromFiles(descriptions, output);
        if (!built)
            std::fprintf(stderr, "orvel-databuilder: %s\n", builder.GetError().c_str());
    }
    // The scripting runtime runs when the description held script components; its finalizers
    // need the engine, so it shuts down first.
    CleanupScriptingRuntime();
    DestroyPersistentManager();
    CallClassCleanupHooks();
    RunRuntimeCleanups();
    return built ? 0 : 1;
}
