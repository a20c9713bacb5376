// Fixtures of the game-object and message tests: component classes that record what they hear,
// a handler that records deliveries, and a fixture that starts the class table, the message
// registry and the active lists the way engine start-up does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"

/// Class IDs of the recording components; none is used by the program. B derives from A.
enum {
    kRecordingComponentA = 10,
    kRecordingComponentB = 12,
    kRecordingComponentC = 14
};

/// A component that records its calls and lets a test choose its contribution to the mask and
/// what it does when a message reaches it.
class RecordingComponent : public Component {
public:
    explicit RecordingComponent(MemoryLabel label) : Component(label) {}

    int CollectSupportedMessages() override { return contribution; }
    void SupportedMessagesChanged(int mask) override { maskChanges.push_back(mask); }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        awakeModes.push_back(mode);
        ComponentCalls().push_back("awake " + std::string(GetName()) + " " + std::to_string(mode));
        Component::AwakeAfterLoad(mode);
        if (onAwake)
            onAwake(*this, mode);
    }
    void Deactivate(int mode) override
    {
        deactivateModes.push_back(mode);
        ComponentCalls().push_back("deactivate " + std::string(GetName()) + " " + std::to_string(mode));
        if (onDeactivate)
            onDeactivate(*this, mode);
    }
    void WillBeDestroyed() override
    {
        Component::WillBeDestroyed();
        if (onWillBeDestroyed)
            onWillBeDestroyed(*this);
    }

    /// Awake and deactivate calls of every recording component, in order: "awake <game object
    /// name> <mode>", "deactivate <name> <mode>".
    static std::vector<std::string>& ComponentCalls();

    int contribution = 0;
    std::vector<int> maskChanges;
    std::vector<int> awakeModes;
    std::vector<int> deactivateModes;
    std::function<void(RecordingComponent& component, int mode)> onAwake;
    std::function<void(RecordingComponent& component, int mode)> onDeactivate;
    std::function<void(RecordingComponent& component)> onWillBeDestroyed;
    /// Called by the recording handler after the delivery is recorded.
    std::function<void(RecordingComponent& receiver, int messageID, MessageData& data)> onMessage;
};

template <int ClassID>
class RecordingComponentOf : public RecordingComponent {
public:
    enum { kClassID = ClassID };
    explicit RecordingComponentOf(MemoryLabel label) : RecordingComponent(label) {}
    int GetClassID() const override { return ClassID; }
};

struct Delivery {
    Object* receiver;
    int messageID;
    int dataType;
    intptr_t data;
};
/// Every delivery of RecordMessage since the fixture started.
std::vector<Delivery>& Deliveries();
/// A message handler that records the delivery, then runs the receiver's onMessage.
void RecordMessage(Object* receiver, int messageID, MessageData& data);

/// Registers the program's classes plus the recording components, creates the message registry,
/// runs the initialise hooks (the active lists), lets the test register handlers, then builds the
/// tables. TearDown destroys every object and runs the clean-up hooks.
class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Handler registrations of the fixture, between CreateMessageRegistry and the table build.
    virtual void RegisterHandlers() {}

    GameObject* NewGameObject(const char* name = "Object");
    /// A game object that is active in the hierarchy and linked in its active list: loaded with
    /// its own flag set, then woken.
    GameObject* NewActiveGameObject(const char* name = "Active");
    Component* AddNewComponent(GameObject& gameObject, int classID);
    template <int ClassID>
    RecordingComponentOf<ClassID>* AddRecording(GameObject& gameObject)
    {
        return static_cast<RecordingComponentOf<ClassID>*>(AddNewComponent(gameObject, ClassID));
    }
    /// Detaches and destroys the components, then destroys the game object.
    void DestroyGameObjectAndComponents(GameObject* gameObject);
};

/// The game objects of a list, in order.
std::vector<GameObject*> ListContents(const GameObjectList& list);
