// orvel-databuilder: bakes a scene description into serialized files.
//     orvel-databuilder DESCRIPTION OUTPUT_FOLDER
// Exits with 0 when every file was written, 1 with a message otherwise.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTPUT_FOLDER\n", argv[0]);
        return 1;
    }
    // The engine's file functions take absolute paths.
    char workingFolder[4096];
    const std::string base = getcwd(workingFolder, sizeof(workingFolder)) != nullptr ? workingFolder : "";
    const auto absolute = [&](const char* path) {
        return path[0] == '/' || base.empty() ? std::string(path) : base + "/" + path;
    };
    const std::string description = absolute(argv[1]);
    const std::string output = absolute(argv[2]);
    InitializeMemoryManager();
    RunRuntimeInitializers();
    RegisterDataBuilderClasses();
    InitPersistentManager();
    bool built;
    {
        DataBuilder builder;
        built = builder.BuildFromFile(description, output);
        if (!built)
            std::fprintf(stderr, "orvel-databuilder: %s\n", builder.GetError().c_str());
    }
    DestroyPersistentManager();
    CallClassCleanupHooks();
    RunRuntimeCleanups();
    // The scripting runtime (started when the description held script components) is left to
    // the end of the process: its own shut-down waits for helper threads that never park.
    if (IsScriptingRuntimeRunning())
    {
        std::fflush(nullptr);
        std::_Exit(built ? 0 : 1);
    }
    return built ? 0 : 1;
}
