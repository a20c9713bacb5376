// Costs of the bridge's hot paths: string conversion on and off the short-ASCII fast path next to
// a plain loop, calling a parameterless script method through its direct entry against the
// runtime's invoke, a frame's empty script Update per behaviour next to the raw entry of the
// method, an internal call from managed code next to a managed call of the same shape, and the
// engine objects behind wrappers of mixed classes with the count of by-name field lookups.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include <string>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectOperations.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingUtility.h"

namespace {

int SilentConsole(ConsoleType, const char*, va_list)
{
    return 0;
}

MonoManager& Manager()
{
    static MonoManager* manager = nullptr;
    if (manager == nullptr)
    {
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
        manager->SetAssemblyNames({"OrvelEngine.dll", "", "MonoTestFixtures.dll"});
        manager->ReloadAssembly();
        SetConsoleOutputHook(nullptr);
    }
    return *manager;
}

void StringToUtf8(benchmark::State& state)
{
    Manager();
    const std::string text(size_t(state.range(0)), 'a');
    MonoString* string = CreateScriptingStringFromUtf8(text.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(ConvertScriptingStringToUtf8(string));
}
BENCHMARK(StringToUtf8)->Arg(16)->Arg(256)->Arg(257)->Arg(4096);

// The reference: a plain loop encoding the string's UTF-16 units into a new string.
void StringToUtf8PlainLoop(benchmark::State& state)
{
    Manager();
    const std::string text(size_t(state.range(0)), 'a');
    MonoString* string = CreateScriptingStringFromUtf8(text.c_str());
    for (auto _ : state)
    {
        const int length = mono_string_length(string);
        const mono_unichar2* units = mono_string_chars(string);
        std::string result;
        result.reserve(size_t(length) * 3);
        for (int i = 0; i < length; ++i)
        {
            const unsigned unit = units[i];
            if (unit < 0x80)
                result.push_back(char(unit));
            else if (unit < 0x800)
            {
                result.push_back(char(0xC0 | (unit >> 6)));
                result.push_back(char(0x80 | (unit & 0x3F)));
            }
            else
            {
                result.push_back(char(0xE0 | (unit >> 12)));
                result.push_back(char(0x80 | ((unit >> 6) & 0x3F)));
                result.push_back(char(0x80 | (unit & 0x3F)));
            }
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(StringToUtf8PlainLoop)->Arg(16)->Arg(256)->Arg(257)->Arg(4096);

void ParameterlessInstanceCall(benchmark::State& state)
{
    MonoManager& manager = Manager();
    SetScriptingAheadOfTimeMode(state.range(0) != 0);
    ScriptingMethodFactory_Mono factory;
    ScriptingTypeRegistry types(&manager);
    ScriptingMethodRegistry registry(&factory, &types);
    MonoClass* klass = manager.FindClassInLoadedAssemblies("BaseScript", "MonoTestFixtures");
    ScriptingInvocation invocation(registry.GetMethod(klass, "OnlyInBase"));
    invocation.object = NewScriptingObject(klass);
    for (auto _ : state)
        benchmark::DoNotOptimize(invocation.InvokeSimple());
    state.SetLabel(state.range(0) != 0 ? "direct entry" : "runtime invoke");
    SetScriptingAheadOfTimeMode(false);
}
BENCHMARK(ParameterlessInstanceCall)->Arg(0)->Arg(1);

// The object model with the script classes, as a player has it, once.
void StartScriptComponents()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    MonoManager& manager = Manager();
    // The player calls scripts through their direct entries.
    SetScriptingAheadOfTimeMode(true);
    InstallScriptBindings();
    RegisterMonoClasses();
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    InitializeManagerContext();
    CallInitializeClassHooks();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();
    manager.BuildClassIDTable();
}

const int kBehaviours = 1000;

// Active game objects each with a started script component whose Update is empty.
const std::vector<MonoBehaviour*>& EmptyUpdateBehaviours()
{
    static std::vector<MonoBehaviour*> behaviours;
    if (!behaviours.empty())
        return behaviours;
    StartScriptComponents();
    MonoScript* script =
        static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->SetName("EmptyUpdateScript");
    script->Init("", "EmptyUpdateScript", "MonoTestFixtures", "MonoTestFixtures.dll", false);
    script->AwakeAfterLoad(kDefaultAwakeFromLoad);
    for (int i = 0; i < kBehaviours; ++i)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(script));
        gameObject->AddComponentInternal(behaviour);
        gameObject->Activate();
        behaviours.push_back(behaviour);
    }
    // The first pass starts them.
    GetBehaviourManager().Update();
    return behaviours;
}

// One frame's Update pass over the behaviours, per behaviour.
void EmptyScriptUpdate(benchmark::State& state)
{
    EmptyUpdateBehaviours();
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(EmptyScriptUpdate);

// The reference: the method's raw unmanaged entry called on each instance.
void EmptyScriptUpdateRawEntry(benchmark::State& state)
{
    const std::vector<MonoBehaviour*>& behaviours = EmptyUpdateBehaviours();
    MonoClass* klass = Manager().FindClassInLoadedAssemblies("EmptyUpdateScript", "MonoTestFixtures");
    typedef void (*Entry)(MonoObject*, MonoException**);
    Entry entry = reinterpret_cast<Entry>(mono_method_get_unmanaged_thunk(mono_class_get_method_from_name(klass, "Update", 0)));
    std::vector<MonoObject*> instances;
    for (MonoBehaviour* behaviour : behaviours)
        instances.push_back(behaviour->GetInstance());
    for (auto _ : state)
    {
        for (MonoObject* instance : instances)
        {
            MonoException* exception = nullptr;
            entry(instance, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(EmptyScriptUpdateRawEntry);

// The engine objects behind wrappers of three classes in turn (a script component, its game
// object, a text asset), as the bindings of a frame resolve them; the counter is the by-name
// field lookups per resolution (0 once each class was met).
void WrapperToEngineObjectMixedClasses(benchmark::State& state)
{
    const std::vector<MonoBehaviour*>& behaviours = EmptyUpdateBehaviours();
    Object* asset = Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    const ScriptingObjectPtr wrappers[] = {behaviours[0]->GetInstance(),
                                           GetScriptingWrapperForObject(behaviours[0]->GetGameObject()),
                                           GetScriptingWrapperForObject(asset)};
    for (ScriptingObjectPtr wrapper : wrappers)
        ScriptingObjectToEngineObject(wrapper);
    const uint64_t before = GetScriptingWrapperFieldLookupCount();
    for (auto _ : state)
    {
        for (ScriptingObjectPtr wrapper : wrappers)
            benchmark::DoNotOptimize(ScriptingObjectToEngineObject(wrapper));
    }
    const int64_t resolutions = state.iterations() * 3;
    state.SetItemsProcessed(resolutions);
    state.counters["lookups_by_name_per_resolution"] =
        double(GetScriptingWrapperFieldLookupCount() - before) / double(resolutions);
    DestroySingleObject(asset);
}
BENCHMARK(WrapperToEngineObjectMixedClasses);

int32_t NativeAdd(int32_t value, int32_t step)
{
    return value + step;
}

// Managed loops of 1000 calls: to an internal call, and to a managed method of the same shape.
void ManagedLoop(benchmark::State& state, const char* method)
{
    MonoManager& manager = Manager();
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        AddScriptingInternalCall("MonoTestFixtures.NativeCallLoop::Add", reinterpret_cast<const void*>(NativeAdd));
    }
    MonoClass* klass = manager.FindClassInLoadedAssemblies("NativeCallLoop", "MonoTestFixtures");
    int32_t count = 1000;
    void* arguments[] = {&count};
    for (auto _ : state)
        benchmark::DoNotOptimize(CallStaticMethodByName(klass, method, arguments));
    state.SetItemsProcessed(state.iterations() * count);
}

void InternalCallFromManaged(benchmark::State& state)
{
    ManagedLoop(state, "CallNative");
}
BENCHMARK(InternalCallFromManaged);

void ManagedCallFromManaged(benchmark::State& state)
{
    ManagedLoop(state, "CallManaged");
}
BENCHMARK(ManagedCallFromManaged);

}
