// orvel-databuilder: bakes a scene description into serialized files.
//     orvel-databuilder DESCRIPTION OUTPUT_FOLDER
// Exits with 0 when every file was written, 1 with a message otherwise.
#include <cstdio>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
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
    InitializeMemoryManager();
    RunRuntimeInitializers();
    RegisterDataBuilderClasses();
    InitPersistentManager();
    bool built;
    {
        DataBuilder builder;
        built = builder.BuildFromFile(argv[1], argv[2]);
        if (!built)
            std::fprintf(stderr, "orvel-databuilder: %s\n", builder.GetError().c_str());
    }
    DestroyPersistentManager();
    CallClassCleanupHooks();
    RunRuntimeCleanups();
    return built ? 0 : 1;
}
