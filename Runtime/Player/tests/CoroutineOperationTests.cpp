// Coroutines waiting on the player's own background operations through the table the engine
// installs: the wait ends when the main thread takes the finished operation in, a stopped wait
// leaves the operation without callback and unreleased coroutine, and the managed wrapper's
// finalizer releases the wrapped operation.
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoClassRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/WrapperHeldRecords.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/EngineModules.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

const char* const kScriptClass = "OperationWaitingScript";
const char* const kScriptNamespace = "PlayerTestScripts";
const char* const kScriptAssembly = "PlayerTestScripts.dll";

std::atomic<int> s_DeletedOperations{0};

// Done on the loading thread once its gate opens; nothing to do on the main thread.
class GatedOperation : public PreloadManagerOperation {
public:
    ~GatedOperation() override { ++s_DeletedOperations; }
    void Perform() override
    {
        while (!gate.load())
            Thread::Sleep(0.001);
        MarkDone(1.0f);
    }
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() const override { return false; }
    bool MustCompleteNextFrame() const override { return false; }

    std::atomic<bool> gate{false};
};

// The build's data folder: its managed folder holds the engine and test script assemblies.
EngineString BuildDataFolder()
{
    return JoinPath(ORVEL_BUILD_BUNDLE_DIR, "Data");
}

MonoManager& GetScriptManager()
{
    static MonoManager* manager = nullptr;
    if (manager == nullptr || FindMonoManager() != manager)
    {
        EngineString previous = GetCurrentDirectory();
        SetCurrentDirectory(BuildDataFolder());
        // Never destroyed: scripts of earlier tests may still name it.
        manager = new MonoManager();
        manager->SetAssemblyNames({"OrvelEngine.dll", "", kScriptAssembly});
        EXPECT_EQ(kAssemblyLoadSucceeded, manager->ReloadAssembly());
        SetCurrentDirectory(previous);
    }
    return *manager;
}

}  // namespace

class CoroutineOperationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!IsScriptingRuntimeRunning())
        {
            const EngineString managed = JoinPath(BuildDataFolder(), "Managed");
            // As the shell does: the runtime's start records the static modules once.
            InstallStaticModuleRecorders();
            ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
        }
        ResetClassRegistryForTests();
        GetScriptManager();
        RegisterMonoClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        InitializeManagerContext();
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
        GetScriptManager().BuildClassIDTable();
        InstallAsyncOperationScripting();
        InstallScriptBindings();
        m_DelayedCalls = static_cast<DelayedCallManager*>(
            Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kDelayedCallManager, m_DelayedCalls);
        m_ScriptClass = GetScriptManager().FindClassInLoadedAssemblies(kScriptClass, kScriptNamespace);
        ASSERT_NE(nullptr, m_ScriptClass);
        TakeTrace();
        s_DeletedOperations = 0;
    }

    void TearDown() override
    {
        DestroyPreloadManager();
        if (m_GameObject != nullptr)
            DestroyGameObjectWithComponents(*m_GameObject);
        if (m_Script != nullptr)
            DestroySingleObject(m_Script);
        SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
        DestroySingleObject(m_DelayedCalls);
        SetCoroutineOperationFunctions(nullptr);
        CallClassCleanupHooks();
        DestroyMessageRegistry();
    }

    MonoBehaviour* NewScriptedObject()
    {
        m_Script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Script->SetName(kScriptClass);
        m_Script->Init("", kScriptClass, kScriptNamespace, kScriptAssembly, false);
        m_Script->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_GameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_GameObject->SetName(kScriptClass);
        m_GameObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
        MonoBehaviour* behaviour =
            static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(m_Script));
        m_GameObject->AddComponentInternal(behaviour);
        m_GameObject->Activate();
        return behaviour;
    }

    std::string TakeTrace()
    {
        ScriptingObjectPtr text = CallStaticMethodByName(m_ScriptClass, "TakeTrace");
        return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str();
    }

    ScriptingObjectPtr CallStatic(const char* method, ScriptingObjectPtr argument)
    {
        void* arguments[] = {argument};
        return CallStaticMethodByName(m_ScriptClass, method, arguments);
    }

    // What the wrapper's InternalDestroy threw ("class|message"), "" when nothing.
    std::string Destroy(ScriptingObjectPtr wrapper)
    {
        ScriptingObjectPtr text = CallStatic("Destroy", wrapper);
        return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(text)).c_str();
    }

    // Starts the script's coroutine on the operation; the managed Coroutine is returned.
    ScriptingObjectPtr Begin(MonoBehaviour* behaviour, ScriptingObjectPtr operation)
    {
        ScriptingInvocation invocation(behaviour->GetClass(), "Begin");
        invocation.object = behaviour->GetInstance();
        invocation.logException = true;
        invocation.arguments.AddObject(operation);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr coroutine = invocation.Invoke(&exception);
        EXPECT_EQ(nullptr, exception);
        return coroutine;
    }

    // A queued operation behind its managed wrapper, which owns the first reference; the test
    // keeps one more to watch the count.
    GatedOperation* QueueOperation(ScriptingObjectPtr& wrapper)
    {
        GatedOperation* operation = new GatedOperation();
        operation->Retain();
        GetPreloadManager().AddToQueue(operation);
        wrapper = CreateScriptingAsyncOperation(operation);
        EXPECT_EQ(operation, GetAsyncOperationOfScriptingObject(wrapper));
        return operation;
    }

    // The scripting manager until it is destroyed: one whose engine assembly is not loaded, so
    // that it knows no managed engine class (as none is known once the manager is gone). The
    // test's own manager is made again by the next test.
    Object* NewManagerWithoutEngineClasses()
    {
        Object* manager = Object::Produce(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        EXPECT_EQ(manager, FindScriptingManager());
        return manager;
    }

    // Frames of the preload queue until it is idle (at most about five seconds).
    // Frames until the queue is idle (at most ten seconds: a frame's step never waits).
    void RunPreloadingUntilIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (GetPreloadManager().IsBusy() && std::chrono::steady_clock::now() < deadline) {
            GetPreloadManager().UpdatePreloading();
            std::this_thread::yield();
        }
        GetPreloadManager().UpdatePreloading();
    }

    DelayedCallManager* m_DelayedCalls = nullptr;
    MonoScript* m_Script = nullptr;
    GameObject* m_GameObject = nullptr;
    ScriptingClassPtr m_ScriptClass = nullptr;
};

TEST_F(CoroutineOperationTest, ACoroutineYieldingAnOperationResumesWhenTheOperationCompletes)
{
    MonoBehaviour* behaviour = NewScriptedObject();
    ScriptingObjectPtr wrapper = nullptr;
    const size_t heldBefore = GetRecordsHeldByWrappersCount();
    GatedOperation* operation = QueueOperation(wrapper);
    // Recorded, so that a wrapper never finalized still gives its reference back at shut-down.
    EXPECT_EQ(heldBefore + 1, GetRecordsHeldByWrappersCount());
    ScriptingObjectPtr coroutine = Begin(behaviour, wrapper);
    EXPECT_EQ("before;", TakeTrace());
    EXPECT_TRUE(operation->HasCompletionCallback());
    // The preload queue's reference, the coroutine's, the wrapper's and the test's.
    EXPECT_EQ(4, operation->GetRefCount());

    for (int frame = 0; frame < 5; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_EQ("", TakeTrace());

    operation->gate = true;
    RunPreloadingUntilIdle();
    EXPECT_EQ("after;", TakeTrace());
    EXPECT_FALSE(operation->HasCompletionCallback());
    EXPECT_EQ(2, operation->GetRefCount());
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());

    // The wrapper's finalizer gives its reference back through InternalDestroy.
    CallStatic("FinalizeNow", wrapper);
    EXPECT_EQ(1, operation->GetRefCount());
    EXPECT_EQ(heldBefore, GetRecordsHeldByWrappersCount());
    operation->Release();
    EXPECT_EQ(1, s_DeletedOperations.load());
    CallStatic("FinalizeNow", coroutine);
}

TEST_F(CoroutineOperationTest, AStoppedWaitLeavesTheOperationWithoutCallbackAndTheCoroutineEndsOnce)
{
    MonoBehaviour* behaviour = NewScriptedObject();
    ScriptingObjectPtr wrapper = nullptr;
    GatedOperation* operation = QueueOperation(wrapper);
    ScriptingObjectPtr coroutine = Begin(behaviour, wrapper);
    EXPECT_EQ("before;", TakeTrace());

    behaviour->StopAllCoroutines();
    EXPECT_FALSE(operation->HasCompletionCallback());
    EXPECT_TRUE(behaviour->GetActiveCoroutines().IsEmpty());
    EXPECT_EQ(3, operation->GetRefCount());

    // Completing runs no callback and no clean-up of the ended coroutine.
    operation->gate = true;
    RunPreloadingUntilIdle();
    EXPECT_EQ("", TakeTrace());
    EXPECT_EQ(2, operation->GetRefCount());
    CallStatic("FinalizeNow", wrapper);
    operation->Release();
    EXPECT_EQ(1, s_DeletedOperations.load());
    CallStatic("FinalizeNow", coroutine);
}

// A wrapper gives its one reference back once, also when it is finalized at shut-down, after
// the scripting manager is gone; after that, like a wrapper that never held an operation, it
// raises the null-reference exception "GetRef". (A null self never gets this far: the runtime
// raises for a managed call on null itself.)
TEST_F(CoroutineOperationTest, AWrapperGivesItsReferenceBackOnceAndThenRaisesGetRef)
{
    ScriptingObjectPtr wrapper = nullptr;
    GatedOperation* operation = QueueOperation(wrapper);
    ASSERT_EQ(3, operation->GetRefCount());
    Object* gone = NewManagerWithoutEngineClasses();
    EXPECT_EQ("", Destroy(wrapper));
    DestroySingleObject(gone);
    EXPECT_EQ(2, operation->GetRefCount());
    EXPECT_EQ(nullptr, GetAsyncOperationOfScriptingObject(wrapper));
    const char* const raised = "System.NullReferenceException|GetRef";
    EXPECT_EQ(raised, Destroy(wrapper));
    EXPECT_EQ(2, operation->GetRefCount());
    EXPECT_EQ(raised, Destroy(CallStaticMethodByName(m_ScriptClass, "WithoutOperation")));

    operation->gate = true;
    RunPreloadingUntilIdle();
    EXPECT_EQ(1, operation->GetRefCount());
    operation->Release();
    EXPECT_EQ(1, s_DeletedOperations.load());
    // Its finalizer finds no operation and calls nothing.
    CallStatic("FinalizeNow", wrapper);
}

// Where no wrapper can be made (here the scripting manager knows no managed AsyncOperation class)
// the reference the caller handed over is given back: the queue's is the last, and the operation
// is freed once the queue is done with it.
TEST_F(CoroutineOperationTest, AnOperationNoWrapperCanBeMadeForIsFreedWithTheQueue)
{
    GatedOperation* operation = new GatedOperation();
    GetPreloadManager().AddToQueue(operation);
    ASSERT_EQ(2, operation->GetRefCount());
    Object* unable = NewManagerWithoutEngineClasses();
    const size_t heldBefore = GetRecordsHeldByWrappersCount();
    EXPECT_EQ(nullptr, CreateScriptingAsyncOperation(operation));
    DestroySingleObject(unable);
    EXPECT_EQ(heldBefore, GetRecordsHeldByWrappersCount());
    EXPECT_EQ(1, operation->GetRefCount());

    operation->gate = true;
    RunPreloadingUntilIdle();
    EXPECT_EQ(1, s_DeletedOperations.load());
}
