// Engine-message delivery, the per-component cost of which is one bit test for components whose
// class does not handle the message: a game object with many components of which one listens.
#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageRegistry.h"

namespace {
enum { kSilentClassID = 10, kListeningClassID = 12 };

class SilentComponent : public Component {
public:
    explicit SilentComponent(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kSilentClassID; }
};

class ListeningComponent : public Component {
public:
    enum { kClassID = kListeningClassID };
    explicit ListeningComponent(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kListeningClassID; }
    int heard = 0;
};

// The cast relies on the handler being registered for kListeningClassID alone, so no other
// component class is passed in.
void CountMessage(Object* receiver, int, MessageData&)
{
    ++static_cast<ListeningComponent*>(receiver)->heard;
}

// Builds a game object with the given number of silent components and one listener. The first call
// also does the one-time set-up, whose order matters: classes are registered before objects of
// them are produced, the message registry exists before the handler is added, and the handler
// tables are built after that.
GameObject* MakeGameObject(int silentComponents)
{
    static bool started = false;
    if (!started)
    {
        started = true;
        // The benchmarks of this program share one start-up.
        if (!InstanceIDMap::Exists())
        {
            InitializeMemoryManager();
            RunRuntimeInitializers();
        }
        AddClassHook_GameObject();
        AddClassHook_Component();
        Object::InitializeAllClasses();
        Object::RegisterClass(kSilentClassID, Component::kClassID, "SilentComponent", sizeof(SilentComponent),
                              CreateObjectOfClass<SilentComponent>, false);
        Object::RegisterClass(kListeningClassID, Component::kClassID, "ListeningComponent", sizeof(ListeningComponent),
                              CreateObjectOfClass<ListeningComponent>, false);
        // Repeated for the two component classes, which were registered after the first call.
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        GetMessageRegistry()->RegisterHandler(kListeningClassID, kOnTransformChanged, CountMessage, kMessageParameterInt);
        BuildMessageHandlerTables();
    }
    GameObject* gameObject =
        static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    for (int i = 0; i < silentComponents; ++i)
        gameObject->AddComponentInternal(
            static_cast<Component*>(Object::Produce(kSilentClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    // The listener is added last, behind all the silent components.
    gameObject->AddComponentInternal(
        static_cast<Component*>(Object::Produce(kListeningClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    return gameObject;
}

void SendToOneListenerAmongSilentComponents(benchmark::State& state)
{
    GameObject* gameObject = MakeGameObject(int(state.range(0)));
    // Built once outside the loop, so that the timing covers only the delivery.
    MessageData data(kMessageParameterInt, 1);
    for (auto _ : state)
        gameObject->SendEngineMessage(kOnTransformChanged, data);
    // Counts components, not messages: with 64 silent ones each iteration adds 65 items, which
    // makes the reported rate a per-component figure.
    state.SetItemsProcessed(int64_t(state.iterations()) * (state.range(0) + 1));
}
// Zero silent components gives the cost of the listener alone, the base against which the runs
// with 8 and 64 show what silent components add.
BENCHMARK(SendToOneListenerAmongSilentComponents)->Arg(0)->Arg(8)->Arg(64);

void SendToNoListener(benchmark::State& state)
{
    GameObject* gameObject = MakeGameObject(int(state.range(0)));
    // No handler is registered here for this message, not even for the listening class, so the run
    // measures the walk without the counting call.
    for (auto _ : state)
        gameObject->SendEngineMessage(kOnLayersChanged);
    state.SetItemsProcessed(int64_t(state.iterations()) * (state.range(0) + 1));
}
BENCHMARK(SendToNoListener)->Arg(8)->Arg(64);
}
