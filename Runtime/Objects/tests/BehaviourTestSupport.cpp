// The recording behaviour and its fixture.
#include "Runtime/Objects/tests/BehaviourTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"

// The list is a static shared by all recording behaviours, which gives one common order of calls.
// It outlives a single test, so the fixture empties it before and after each one.
std::vector<std::string>& RecordingBehaviour::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void BehaviourTest::SetUp()
{
    GameObjectTest::SetUp();
    // The class has to be registered before the classes are initialised, and both must precede the
    // first Produce.
    Object::RegisterClass(kRecordingBehaviourClassID, Behaviour::kClassID, "RecordingBehaviour",
                          sizeof(RecordingBehaviour), CreateObjectOfClass<RecordingBehaviour>, false);
    Object::InitializeAllClasses();
    InitializeBehaviourManagers();
    RecordingBehaviour::Calls().clear();
}

void BehaviourTest::TearDown()
{
    GameObjectTest::TearDown();
    CleanupBehaviourManagers();
    RecordingBehaviour::Calls().clear();
}

RecordingBehaviour* BehaviourTest::AddBehaviour(GameObject& gameObject, const std::string& label, int executionOrder)
{
    RecordingBehaviour* behaviour = static_cast<RecordingBehaviour*>(
        Object::Produce(kRecordingBehaviourClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Both values are set before attaching, because the wake may register the behaviour at once
    // under its execution order.
    behaviour->label = label;
    behaviour->executionOrder = executionOrder;
    // Attaching wakes the behaviour, which registers it when the game object is
    // active.
    gameObject.AddComponentInternal(behaviour);
    return behaviour;
}
