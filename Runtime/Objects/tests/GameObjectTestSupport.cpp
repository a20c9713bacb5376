// The game-object test fixture and the recording components and handler.
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferUtility.h"

// Builds the world that the game-object tests run in and records what reaches their components.
// SetUp registers the classes, creates the message registry, runs the hooks and builds the handler
// tables; TearDown undoes this. Deliveries and ComponentCalls are function-local statics shared by
// handler, components and tests, so they outlive a test and are cleared at both ends. The
// remaining helpers make, wake, fill and destroy game objects.
std::vector<Delivery>& Deliveries()
{
    static std::vector<Delivery> deliveries;
    return deliveries;
}

std::vector<std::string>& RecordingComponent::ComponentCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void RecordMessage(Object* receiver, int messageID, MessageData& data)
{
    // The delivery is stored before the callback runs, so messages that the callback sends are
    // listed after the one that caused them.
    Deliveries().push_back(Delivery{receiver, messageID, data.type, data.data});
    if (RecordingComponent* recording = dynamic_cast<RecordingComponent*>(receiver))
        if (recording->onMessage)
            recording->onMessage(*recording, messageID, data);
}

void GameObjectTest::SetUp()
{
    RegisterProgramClassesForTests();
    Object::RegisterClass(kRecordingComponentA, Component::kClassID, "RecordingComponentA",
                          sizeof(RecordingComponentOf<kRecordingComponentA>),
                          CreateObjectOfClass<RecordingComponentOf<kRecordingComponentA>>, false);
    // B derives from A in the class table alone; as C++ types both are separate instances of
    // RecordingComponentOf.
    Object::RegisterClass(kRecordingComponentB, kRecordingComponentA, "RecordingComponentB",
                          sizeof(RecordingComponentOf<kRecordingComponentB>),
                          CreateObjectOfClass<RecordingComponentOf<kRecordingComponentB>>, false);
    Object::RegisterClass(kRecordingComponentC, Component::kClassID, "RecordingComponentC",
                          sizeof(RecordingComponentOf<kRecordingComponentC>),
                          CreateObjectOfClass<RecordingComponentOf<kRecordingComponentC>>, false);
    // Rebuilds the derived-class table with the recording classes in it.
    Object::InitializeAllClasses();
    ResetRunTimeInstanceIDCounterForTests();
    // Derived fixtures use the registry inside RegisterHandlers, so it must exist by then, and the
    // tables are built once the handlers are in.
    CreateMessageRegistry();
    CallInitializeClassHooks();
    RegisterHandlers();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();
    Deliveries().clear();
    RecordingComponent::ComponentCalls().clear();
}

void GameObjectTest::TearDown()
{
    // Destroying objects can still add to the recorded lists, so these are cleared last.
    DestroyAllRegisteredObjects();
    CallClassCleanupHooks();
    Deliveries().clear();
    RecordingComponent::ComponentCalls().clear();
}

GameObject* GameObjectTest::NewGameObject(const char* name)
{
    GameObject* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->SetName(name);
    return gameObject;
}

GameObject* GameObjectTest::NewActiveGameObject(const char* name)
{
    GameObject* gameObject = NewGameObject(name);
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*gameObject, bytes);
    // "m_IsActive" is the last byte of the object's data.
    bytes.back() = 1;
    ReadObjectFromVector(*gameObject, bytes);
    gameObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return gameObject;
}

Component* GameObjectTest::AddNewComponent(GameObject& gameObject, int classID)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    Component* component = dynamic_cast<Component*>(object);
    // EXPECT_NE does not leave the function, so the null check below is still needed.
    EXPECT_NE(component, nullptr) << "class " << classID << " is not a component";
    if (component != nullptr)
        gameObject.AddComponentInternal(component);
    return component;
}

void GameObjectTest::DestroyGameObjectAndComponents(GameObject* gameObject)
{
    // Index 0 is taken each time because removal shrinks the list. The pointer is fetched before
    // the entry goes, and the component is detached before it is destroyed.
    while (gameObject->GetComponentCount() > 0)
    {
        Component* component = gameObject->GetComponentPtrAtIndex(0);
        gameObject->RemoveComponentAtIndex(0);
        DestroySingleObject(component);
    }
    DestroySingleObject(gameObject);
}

std::vector<GameObject*> ListContents(const GameObjectList& list)
{
    std::vector<GameObject*> contents;
    for (GameObject* gameObject : list)
        contents.push_back(gameObject);
    return contents;
}
