// Level loads and the player's frame on built data: a whole level of 1k, 10k and 50k objects
// (game objects with their transforms) and an empty one loaded through the preload queue, each
// next to a copy of the level file's bytes; one frame of the player loop with the level loaded
// next to the frame's preload step alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/GameManagerLoading.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

namespace {

// Objects per level, by level index; each game object comes with its transform.
const int kLevelObjects[] = {0, 1000, 10000, 50000};
const int kLevelCount = int(sizeof(kLevelObjects) / sizeof(kLevelObjects[0]));

int SilentConsole(ConsoleType, const char*, va_list)
{
    return 0;
}

std::string LevelDescription(int objects)
{
    std::string text;
    for (int pair = 0; pair < objects / 2; ++pair) {
        const std::string gameObject = std::to_string(2 * pair + 1);
        const std::string transform = std::to_string(2 * pair + 2);
        text += "  object " + gameObject + " GameObject\n    m_Name = \"Object " + gameObject +
                "\"\n    m_Component = [{first: 4, second: ref(" + transform + ")}]\n  object " + transform +
                " Transform\n    m_GameObject = ref(" + gameObject + ")\n";
    }
    return text;
}

std::string LevelFileName(int index)
{
    return index == 0 ? "mainData" : "level" + std::to_string(index - 1);
}

// Builds the data once: a first data file with the settings and the empty level, then one file
// per larger level; loads the global managers and the first level as the player does.
const std::string& DataFolder()
{
    static std::string folder;
    if (!folder.empty())
        return folder;
    InitializeMemoryManager();
    RunRuntimeInitializers();
    SetConsoleOutputHook(SilentConsole);
    RegisterDataBuilderClasses();
    char pattern[] = "/tmp/orvel-level-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    folder = pattern;
    std::atexit([] { DeleteFileOrDirectory(folder); });
    SetCurrentDirectory(folder);
    PersistentManager* builderManager = ORVEL_NEW(PathNamePersistentManager, kMemSerialization)(2);

    std::string levels;
    for (int index = 0; index < kLevelCount; ++index)
        levels += std::string(index == 0 ? "" : ", ") + "\"Scenes/Level" + std::to_string(index) + "\"";
    std::string text = "file \"mainData\"\n  object 1 PlayerSettings\n  object 2 BuildSettings\n    levels = [" +
                       levels + "]\n  object 3 TimeManager\n";
    for (int index = 1; index < kLevelCount; ++index)
        text += "file \"" + LevelFileName(index) + "\"\n" + LevelDescription(kLevelObjects[index]);
    SceneDescription description;
    std::string error;
    if (!ParseSceneDescription(text, description, error))
        std::abort();
    {
        DataBuilder builder;
        if (!builder.Build(description, folder))
            std::abort();
    }
    // A fresh manager, as a new process would load the data.
    ORVEL_DELETE(builderManager, kMemSerialization);
    ORVEL_NEW(PathNamePersistentManager, kMemSerialization)(2);
    InitializeManagerContext();
    if (!PlayerLoadGlobalManagers("mainData").empty())
        std::abort();
    PlayerLoadFirstLevel();
    return folder;
}

void LoadLevelOf(int index)
{
    if (!LoadLevel("", index, false))
        std::abort();
    GetPreloadManager().UpdatePreloading();
}

// A level switch to the level, counted per object of the level; the empty level is the first.
void BM_LoadLevel(benchmark::State& state)
{
    DataFolder();
    const int index = int(state.range(0));
    for (auto _ : state) {
        LoadLevelOf(index);
        // Back to the empty level outside the timing, so every load switches from it.
        state.PauseTiming();
        LoadLevelOf(0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * std::max(1, kLevelObjects[index]));
    state.SetLabel(std::to_string(kLevelObjects[index]) + " objects");
}
BENCHMARK(BM_LoadLevel)->DenseRange(0, kLevelCount - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: a copy of the level file's bytes already in memory.
void BM_LevelBytesMemcpy(benchmark::State& state)
{
    const std::string path = DataFolder() + "/" + LevelFileName(int(state.range(0)));
    std::vector<char> bytes(size_t(GetFileLength(path)));
    ReadFileIntoBuffer(path, bytes.data(), bytes.size());
    std::vector<char> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * std::max(1, kLevelObjects[state.range(0)]));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LevelBytesMemcpy)->DenseRange(1, kLevelCount - 1);

// One frame of the player loop on the empty level.
void BM_PlayerFrame(benchmark::State& state)
{
    DataFolder();
    for (auto _ : state)
        PlayerLoop();
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The frame's preload step alone, with nothing queued.
void BM_PreloadStep(benchmark::State& state)
{
    DataFolder();
    for (auto _ : state)
        GetPreloadManager().UpdatePreloading();
}
BENCHMARK(BM_PreloadStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
