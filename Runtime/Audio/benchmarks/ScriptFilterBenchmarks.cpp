// The script filter's round trip per 1024-frame stereo block on a thread of its own, as the mixer
// runs it (attach to the scripting runtime, invoke "OnAudioFilterRead", copy in and out), next to
// a native gain filter over the same block; and the longest block while the main thread forces
// collections and the script leaves garbage behind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Platform/FMOD/FMOD.h"
#include "Platform/FMOD/SoundSystemStandIn.h"
#include "Runtime/Audio/AudioClassRegistration.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

namespace {

const unsigned int kFrames = 1024;
const int kChannels = 2;
/// Blocks per measured batch; each batch runs on a fresh thread, as an unattached mixer would.
const int kBatch = 64;

int SilentConsole(ConsoleType, const char*, va_list)
{
    return 0;
}

MonoManager& Scripts()
{
    static MonoManager* manager = nullptr;
    if (manager != nullptr)
        return *manager;
    if (!InstanceIDMap::Exists())
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
    }
    SetConsoleOutputHook(SilentConsole);
    const EngineString data = ORVEL_BENCHMARK_DATA_DIR;
    const EngineString managed = JoinPath(data, "Managed");
    InitializeScriptingRuntime({managed}, managed);
    InstallScriptBindings();
    SetCurrentDirectory(data);
    manager = new MonoManager();
    manager->SetAssemblyNames({"OrvelEngine.dll", "", "AudioTestFixtures.dll"});
    manager->ReloadAssembly();
    SetScriptingAheadOfTimeMode(true);
    RegisterMonoClasses();
    RegisterAudioClasses();
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    InitializeManagerContext();
    CallInitializeClassHooks();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();
    manager->BuildClassIDTable();
    RegisterAudioModule();
    FMOD::StandIn::RemoveOutputDevice();
    AudioManager* audio =
        static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(ManagerContext::kAudioManager, audio);
    audio->AwakeAfterLoad(kDefaultAwakeFromLoad);
    SetConsoleOutputHook(nullptr);
    return *manager;
}

/// An enabled script filter of the fixture class on an active game object; its DSP.
FMOD::DSP* ScriptFilterDSP(const char* className)
{
    MonoManager& manager = Scripts();
    GameObject* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
    gameObject->Activate();
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScriptFromClass(manager.FindClassInLoadedAssemblies(className, "AudioTestFixtures"));
    gameObject->AddComponentInternal(behaviour);
    return behaviour->GetAudioFilterDSP();
}

struct Block {
    std::vector<float> in = std::vector<float>(size_t(kFrames) * kChannels, 0.25f);
    std::vector<float> out = std::vector<float>(size_t(kFrames) * kChannels);
};

FMOD_RESULT NativeGain(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int inchannels, int)
{
    for (size_t i = 0; i < size_t(length) * size_t(inchannels); ++i)
        out[i] = in[i] * 0.5f;
    return FMOD_OK;
}

/// Runs `blocks` reads of the callback on a new thread; the seconds they took.
double RunBlocks(FMOD_DSP_READCALLBACK read, FMOD::DSP* dsp, Block& block, int blocks, double* longest = nullptr)
{
    double seconds = 0.0;
    std::thread worker([&] {
        FMOD_DSP_STATE state{dsp, nullptr};
        const auto begin = std::chrono::steady_clock::now();
        auto last = begin;
        for (int i = 0; i < blocks; ++i)
        {
            read(&state, block.in.data(), block.out.data(), kFrames, kChannels, kChannels);
            const auto now = std::chrono::steady_clock::now();
            if (longest != nullptr)
                *longest = std::max(*longest, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        seconds = std::chrono::duration<double>(last - begin).count();
    });
    worker.join();
    return seconds;
}

void ScriptFilterBlock(benchmark::State& state)
{
    FMOD::DSP* dsp = ScriptFilterDSP("HalvingFilter");
    if (dsp == nullptr)
    {
        state.SkipWithError("no script filter");
        return;
    }
    Block block;
    for (auto _ : state)
        state.SetIterationTime(RunBlocks(AudioCustomFilter::ReadCallback, dsp, block, kBatch));
    if (block.out[0] != 0.125f)
        state.SkipWithError("the script did not halve the block");
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetLabel("items: 1024-frame stereo blocks");
}
BENCHMARK(ScriptFilterBlock)->UseManualTime();

void NativeGainFilterBlock(benchmark::State& state)
{
    Block block;
    for (auto _ : state)
        state.SetIterationTime(RunBlocks(NativeGain, nullptr, block, kBatch));
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetLabel("items: 1024-frame stereo blocks");
}
BENCHMARK(NativeGainFilterBlock)->UseManualTime();

// Blocks of a script that allocates on every call, while the main thread forces collections.
void ScriptFilterBlockDuringCollections(benchmark::State& state)
{
    FMOD::DSP* dsp = ScriptFilterDSP("GarbageFilter");
    MonoClass* record = Scripts().FindClassInLoadedAssemblies("FilterRecord", "AudioTestFixtures");
    if (dsp == nullptr || record == nullptr)
    {
        state.SkipWithError("no script filter");
        return;
    }
    Block block;
    double longest = 0.0;
    for (auto _ : state)
    {
        std::atomic<bool> done{false};
        double seconds = 0.0;
        std::thread mixer([&] {
            seconds = RunBlocks(AudioCustomFilter::ReadCallback, dsp, block, kBatch, &longest);
            done = true;
        });
        while (!done.load())
            CallStaticMethodByName(record, "Collect");
        mixer.join();
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["longest_block_ms"] = longest * 1000.0;
}
BENCHMARK(ScriptFilterBlockDuringCollections)->UseManualTime()->Iterations(20);

}  // namespace
