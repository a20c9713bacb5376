// Engine messages reaching components: delivery while handlers change the component list or
// destroy the game object, the broadcast to active game objects, the supported-message mask and
// the will-handle query.
#include <gtest/gtest.h>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {

// Stands for a script's own answer to CanScriptHandle. The fixture does not reset it, so a test
// that depends on it sets it first.
bool s_ScriptImplementsMessage;
void HandleScriptMessage(Object* receiver, int messageID, MessageData& data)
{
    RecordMessage(receiver, messageID, data);
}
bool CanScriptHandle(Object*, int, MessageData&)
{
    return s_ScriptImplementsMessage;
}

class EngineMessageTest : public GameObjectTest {
protected:
    // Two kinds of registration: class A gets one handler for each of two messages, while scripts
    // get a single handler for all messages plus a query that decides for each one. Nothing is
    // registered for B or C; the first test still expects B to hear kOnTransformChanged, and C not
    // to.
    void RegisterHandlers() override
    {
        MessageRegistry& registry = *GetMessageRegistry();
        registry.RegisterHandler(kRecordingComponentA, kOnLevelWasLoaded, RecordMessage, kMessageParameterInt);
        registry.RegisterHandler(kRecordingComponentA, kOnTransformChanged, RecordMessage, kMessageParameterInt);
        registry.RegisterAllMessagesHandler(kMonoBehaviourClassID, HandleScriptMessage, CanScriptHandle);
    }

    // Lists the receivers in order of delivery. Some may have been destroyed since, so the
    // pointers are for comparing, not for use.
    std::vector<Object*> Receivers() const
    {
        std::vector<Object*> receivers;
        for (const Delivery& delivery : Deliveries())
            receivers.push_back(delivery.receiver);
        return receivers;
    }
};
}

TEST_F(EngineMessageTest, OnlyComponentsWhoseClassHandlesTheMessageHearIt)
{
    GameObject* gameObject = NewGameObject();
    auto* a = AddRecording<kRecordingComponentA>(*gameObject);
    AddRecording<kRecordingComponentC>(*gameObject);
    auto* b = AddRecording<kRecordingComponentB>(*gameObject);
    MessageData data(kMessageParameterInt, 3);
    gameObject->SendEngineMessage(kOnTransformChanged, data);
    EXPECT_EQ(Receivers(), (std::vector<Object*>{a, b}));
    EXPECT_EQ(Deliveries()[1].data, 3);
    EXPECT_EQ(Deliveries()[1].dataType, int(kMessageParameterInt));

    // Through a component, and not at all from a detached one.
    Deliveries().clear();
    // Sending through a component reaches the whole game object, the sender and its neighbour
    // alike.
    b->SendEngineMessage(kOnTransformChanged);
    EXPECT_EQ(Receivers(), (std::vector<Object*>{a, b}));
    Deliveries().clear();
    // Produced but not added to a game object, so there is no component list to deliver to.
    auto* detached = static_cast<Component*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    detached->SendEngineMessage(kOnTransformChanged);
    EXPECT_TRUE(Deliveries().empty());
}

TEST_F(EngineMessageTest, DeliveryFollowsTheListAsHandlersChangeIt)
{
    GameObject* gameObject = NewGameObject();
    auto* first = AddRecording<kRecordingComponentA>(*gameObject);
    auto* second = AddRecording<kRecordingComponentA>(*gameObject);
    auto* third = AddRecording<kRecordingComponentA>(*gameObject);
    // The first handler removes and destroys the last component: the walk ends at the new end.
    bool removed = false;
    first->onMessage = [&](RecordingComponent&, int, MessageData&) {
        if (removed)
            return;
        // Set before the list is changed, so the handler removes a component only once, though it
        // hears the second send of this test as well.
        removed = true;
        // Index 2 is the third component. It leaves the list before it is destroyed, so the walk
        // does not come upon a dead pointer.
        gameObject->RemoveComponentAtIndex(2);
        DestroySingleObject(third);
    };
    gameObject->SendEngineMessage(kOnTransformChanged);
    EXPECT_EQ(Receivers(), (std::vector<Object*>{first, second}));

    // A component added during the walk is reached too, since the count is read on every step.
    Deliveries().clear();
    RecordingComponent* added = nullptr;
    second->onMessage = [&](RecordingComponent&, int, MessageData&) {
        // The check limits this to one new component. It is appended behind the second, so the
        // walk that is under way still gets to it.
        if (added == nullptr)
            added = AddRecording<kRecordingComponentA>(*gameObject);
    };
    gameObject->SendEngineMessage(kOnTransformChanged);
    EXPECT_EQ(Receivers(), (std::vector<Object*>{first, second, added}));
}

TEST_F(EngineMessageTest, DeliveryStopsWhenAHandlerDestroysTheGameObject)
{
    GameObject* gameObject = NewGameObject();
    auto* first = AddRecording<kRecordingComponentA>(*gameObject);
    AddRecording<kRecordingComponentA>(*gameObject);
    // This destroys the components along with the game object, including the one whose handler is
    // running. Delivery must not read the component list afterwards, and the second component
    // hears nothing.
    first->onMessage = [&](RecordingComponent&, int, MessageData&) { DestroyGameObjectAndComponents(gameObject); };
    gameObject->SendEngineMessage(kOnTransformChanged);
    EXPECT_EQ(Receivers(), std::vector<Object*>{first});
}

TEST_F(EngineMessageTest, BroadcastReachesActiveObjectsInIDOrderAndSkipsOnesDestroyedOnTheWay)
{
    // Run-time IDs count down: the last one made has the lowest ID and hears first.
    GameObject* late = NewActiveGameObject("late");
    GameObject* middle = NewActiveGameObject("middle");
    GameObject* inactive = NewGameObject("inactive");
    GameObject* early = NewActiveGameObject("early");
    auto* lateListener = AddRecording<kRecordingComponentA>(*late);
    AddRecording<kRecordingComponentA>(*middle);
    // Kept for the lookup at the end, when the pointer to middle is dead.
    const int32_t middleID = middle->GetInstanceID();
    AddRecording<kRecordingComponentA>(*inactive);
    auto* earlyListener = AddRecording<kRecordingComponentA>(*early);
    // The expected order rests on these IDs, so the test stops here if they are not falling.
    ASSERT_LT(early->GetInstanceID(), middle->GetInstanceID());
    ASSERT_LT(middle->GetInstanceID(), late->GetInstanceID());

    GameObject* madeDuringBroadcast = nullptr;
    // Early hears the message first and destroys middle before its turn. The object made here gets
    // a lower ID than early and is not reached by this broadcast.
    earlyListener->onMessage = [&](RecordingComponent&, int, MessageData&) {
        DestroyGameObjectAndComponents(middle);
        madeDuringBroadcast = NewActiveGameObject("new");
        AddRecording<kRecordingComponentA>(*madeDuringBroadcast);
    };
    // Drops anything recorded while the objects were set up, so that only the broadcast is
    // compared.
    Deliveries().clear();
    MessageData level(kMessageParameterInt, 2);
    BroadcastMessageToActiveGameObjects(kOnLevelWasLoaded, level);

    EXPECT_EQ(Receivers(), (std::vector<Object*>{earlyListener, lateListener}));
    EXPECT_EQ(Deliveries()[1].data, 2);
    EXPECT_EQ(InstanceIDMap::Lookup(middleID), nullptr);
    ASSERT_NE(madeDuringBroadcast, nullptr);
}

TEST_F(EngineMessageTest, TheMaskFollowsTheComponentsAndTellsThemWhenItChanges)
{
    GameObject* gameObject = NewGameObject();
    auto* plain = AddRecording<kRecordingComponentC>(*gameObject);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0);
    EXPECT_TRUE(plain->maskChanges.empty());

    auto* contributorOne = static_cast<RecordingComponent*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    // The contribution has to be set before the component is added, because adding it updates the
    // mask. That is why the component is produced by hand.
    contributorOne->contribution = 1;
    gameObject->AddComponentInternal(contributorOne);
    auto* contributorFour = static_cast<RecordingComponent*>(Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    contributorFour->contribution = 4;
    gameObject->AddComponentInternal(contributorFour);
    // The mask joins the bits of the components: 1 | 4 = 5.
    EXPECT_EQ(gameObject->GetSupportedMessages(), 5);
    // The plain component was there from the start and is told of each change, first 1 and then 5.
    // The newcomer is told as well, of the mask that already includes its own bit.
    EXPECT_EQ(plain->maskChanges, (std::vector<int>{1, 5}));
    EXPECT_EQ(contributorFour->maskChanges, std::vector<int>{5});

    // Removing the component behind bit 4 tells the rest the smaller mask; removing a component
    // that contributes nothing tells nobody.
    gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(contributorFour));
    EXPECT_EQ(gameObject->GetSupportedMessages(), 1);
    EXPECT_EQ(plain->maskChanges, (std::vector<int>{1, 5, 1}));
    EXPECT_EQ(contributorOne->maskChanges, (std::vector<int>{1, 5, 1}));
    // It had left the list when the mask shrank to 1, so it did not hear of that change.
    EXPECT_EQ(contributorFour->maskChanges, std::vector<int>{5});
    gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(plain));
    EXPECT_EQ(contributorOne->maskChanges, (std::vector<int>{1, 5, 1}));
    EXPECT_EQ(gameObject->RecalculateSupportedMessages(), 1);
}

TEST_F(EngineMessageTest, WillHandleMessageAsksScriptsWhetherTheyImplementIt)
{
    GameObject* gameObject = NewGameObject();
    AddNewComponent(*gameObject, kMonoBehaviourClassID);
    // The script handler is registered for all messages, so the answer rests on the query alone:
    // with the flag off, the message counts as not handled.
    s_ScriptImplementsMessage = false;
    EXPECT_FALSE(gameObject->WillHandleMessage(kOnLevelWasLoaded));
    s_ScriptImplementsMessage = true;
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnLevelWasLoaded));
    // Not sent to scripts, and no component has its own handler for it.
    EXPECT_FALSE(gameObject->WillHandleMessage(kOnTransformChanged));
    AddRecording<kRecordingComponentA>(*gameObject);
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnTransformChanged));
    // Asking is not sending: none of the queries called a handler.
    EXPECT_TRUE(Deliveries().empty());
}
