// Message numbering, conflicting definitions, handler tables with inheritance along the class
// tree, the general handler of script components, parameter-type checks and the support table.
#include <cstring>

#include <gtest/gtest.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"

namespace {

// Checks how messages get their numbers, how handler tables are filled from registrations, and
// which handler a sent message reaches. The fixtures register handlers in RegisterHandlers; the
// tests then query the registry or send messages to freshly made objects. The handlers are plain
// functions without an object of their own, so they leave what they saw in the file-level
// variables below, while RecordMessage leaves it in Deliveries(). The tests compare these records
// to tell which of several candidate handlers was picked. A test that sends more than once has to
// clear the records in between.
std::vector<Object*> s_OwnHandlerCalls;
std::vector<std::pair<Object*, int>> s_ScriptCalls;
std::vector<MessageData> s_QueriedData;
// The answer ScriptCanHandle gives next. A test flips it between two queries to show that the
// registry asks again instead of keeping the first answer.
bool s_ScriptHasMessage;

// Kept apart from RecordMessage so that a test can tell a class's own handler from an inherited
// one: this one fills s_OwnHandlerCalls and leaves Deliveries() alone.
void RecordOwnHandler(Object* receiver, int, MessageData&)
{
    s_OwnHandlerCalls.push_back(receiver);
}

// One function serves many messages here, so the message ID is stored along with the receiver;
// without it two different messages would look the same in the record.
void HandleScriptCall(Object* receiver, int messageID, MessageData&)
{
    s_ScriptCalls.push_back(std::make_pair(receiver, messageID));
}

// Stores a copy of the data, so the test can look at it after the call, and the length of the list
// doubles as a count of the queries made.
bool ScriptCanHandle(Object*, int, MessageData& data)
{
    s_QueriedData.push_back(data);
    return s_ScriptHasMessage;
}

class MessageRegistryTest : public GameObjectTest {
protected:
    // Sets up one situation per test: a parent class and a derived class handling the same
    // message, a general handler beside a specific one, and a matching and a mismatching parameter
    // type for one message.
    void RegisterHandlers() override
    {
        MessageRegistry& registry = *GetMessageRegistry();
        registry.RegisterHandler(kRendererClassID, kOnTransformChanged, RecordMessage, kMessageParameterInt);
        registry.RegisterHandler(kMeshRendererClassID, kOnTransformChanged, RecordOwnHandler, kMessageParameterInt);
        registry.RegisterAllMessagesHandler(kMonoBehaviourClassID, HandleScriptCall, ScriptCanHandle);
        // This message is not sent to scripts, so the general handler above does not cover it; the
        // class supports it through this entry alone. The 0 stands for a handler that takes no
        // parameter.
        registry.RegisterHandler(kMonoBehaviourClassID, kOnDidVelocityChange, RecordOwnHandler, 0);
        registry.RegisterHandler(kColliderClassID, kOnJointBreak, RecordMessage, kMessageParameterFloat);
        // A mismatching parameter type: logged while the tables are built, never delivered.
        registry.RegisterHandler(kRigidbodyClassID, kOnJointBreak, RecordMessage, kMessageParameterInt);
    }
    // The recorders are file-level and outlive a fixture, so they are emptied before the base
    // class sets up; otherwise calls recorded by one test would be counted in the next one run in
    // the same process.
    void SetUp() override
    {
        s_OwnHandlerCalls.clear();
        s_ScriptCalls.clear();
        s_QueriedData.clear();
        s_ScriptHasMessage = false;
        GameObjectTest::SetUp();
    }

    Object* Produce(int classID) { return Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault); }

    // As a member it is constructed before SetUp runs, so it also holds what is logged while the
    // tables are built. Tests that compare the complete list of reports clear it first.
    LogRecorder log;
};

// Holds a pointer, not a copy, because the registry writes the number into the identifier itself
// and the test has to read it from there.
struct ExpectedID {
    const MessageIdentifier* message;
    int messageID;
};
}

// Upper-case names sort by their bytes, and a name comes before its own extensions:
// OnCollisionEnter is 9, OnCollisionEnter2D 10 and OnCollisionExit 11. Adding or renaming a
// message shifts the numbers of the names that sort after it, so the rows below have to be updated
// together.
TEST_F(MessageRegistryTest, MessagesAreNumberedInByteWiseNameOrder)
{
    const ExpectedID expected[] = {
        {&kOnTriggerEnter, 45}, {&kOnTriggerExit, 47}, {&kOnTriggerStay, 49},
        {&kOnCollisionEnter, 9}, {&kOnCollisionExit, 11}, {&kOnCollisionStay, 13},
        {&kOnCollisionEnter2D, 10}, {&kOnCollisionExit2D, 12}, {&kOnCollisionStay2D, 14},
        {&kOnTriggerEnter2D, 46}, {&kOnTriggerExit2D, 48}, {&kOnTriggerStay2D, 50},
        {&kOnJointBreak, 30}, {&kOnTransformChanged, 44}, {&kOnParticleCollision, 34},
        {&kOnDidModifyMeshValidity, 23}, {&kOnDidModifyMeshDelete, 22}, {&kOnDidModifyMeshBounds, 21},
        {&kOnDidModifyMesh, 20}, {&kOnLayersChanged, 31}, {&kOnDestroyedComponent, -1},
        {&kOnDidAddComponent, 17}, {&kOnBecameVisible, 8}, {&kOnBecameInvisible, 7},
        {&kOnWillRenderObject, 51}, {&kOnPreCull, 38}, {&kOnPostRender, 37},
        {&kOnPreRender, 39}, {&kOnControllerColliderHit, 16}, {&kOnAnimatorMove, 2},
        {&kOnAnimatorMoveBuiltin, 3}, {&kOnAnimatorIK, 1}, {&kForceRecreateCollider, 0},
        {&kRecreateRigidBodyDependencies2D, 52}, {&kOnServerInitialized, 42}, {&kOnPlayerConnected, 35},
        {&kOnConnectedToServer, 15}, {&kOnPlayerDisconnected, 36}, {&kOnDisconnectedFromServer, 27},
        {&kOnFailedToConnect, 28}, {&kOnFailedToConnectToMasterServer, 29}, {&kOnDisconnectedFromMasterServer, 26},
        {&kOnMasterServerEvent, 33}, {&kOnLevelWasLoaded, 32}, {&kOnApplicationPause, 5},
        {&kOnApplicationFocus, 4}, {&kOnApplicationQuit, 6}, {&kOnTerrainChanged, 43},
        {&kSetLightmapIndex, 53}, {&kShiftLightmapIndex, 54}, {&kOnDidModifyAnimatorController, 18},
        {&kOnDidModifyMotion, 24}, {&kOnDidVelocityChange, 25}, {&kOnDidModifyAvatar, 19},
        {&kOnRectTransformRemoved, 41}, {&kOnRectTransformDimensionsChange, 40},
    };
    // Guards the table itself against a dropped row. Of the 56 rows one carries -1, which leaves
    // 55 numbered messages with the IDs 0 to 54.
    static_assert(sizeof(expected) / sizeof(expected[0]) == 56, "the engine defines 56 messages");
    const MessageRegistry& registry = *GetMessageRegistry();
    EXPECT_EQ(registry.GetMessageCount(), 55);
    for (const ExpectedID& row : expected)
    {
        // The number is checked from both sides: the identifier has learned it, and a search by
        // name finds the same one. Both give -1 for the message left out of the registry.
        EXPECT_EQ(row.message->GetMessageID(), row.messageID) << row.message->GetName();
        EXPECT_EQ(registry.FindMessageID(row.message->GetName()), row.messageID) << row.message->GetName();
        // Without a number there is no entry to look up, so the checks by ID below do not apply to
        // this row.
        if (row.messageID < 0)
            continue;
        EXPECT_STREQ(registry.GetMessageName(row.messageID), row.message->GetName());
        MessageIdentifier copy = registry.GetMessageIdentifier(row.messageID);
        EXPECT_EQ(copy.GetParameterType(), row.message->GetParameterType());
        EXPECT_EQ(copy.GetOptions(), row.message->GetOptions());
    }
    // The class name is extra information on the parameter; a message defined without one answers
    // null, not an empty string.
    EXPECT_STREQ(registry.GetMessageParameterClassName(kOnPlayerConnected.GetMessageID()), "NetworkPlayer");
    EXPECT_EQ(registry.GetMessageParameterClassName(kOnTransformChanged.GetMessageID()), nullptr);
    // IDs that name no message answer nothing.
    EXPECT_EQ(registry.GetMessageName(55), nullptr);
    // The IDs end at 54, so 55 is the first one past the end and -1 the value of an unnumbered
    // message. Asking for the identifier of such an ID gives one with a null name and the ID -1.
    EXPECT_EQ(registry.GetMessageName(-1), nullptr);
    EXPECT_EQ(registry.GetMessageIdentifier(-1).GetName(), nullptr);
    EXPECT_EQ(registry.GetMessageIdentifier(-1).GetMessageID(), -1);
    EXPECT_EQ(registry.FindMessageID("OnNothing"), -1);
    // The left-out message has no column.
    EXPECT_FALSE(registry.IsSupported(kMonoBehaviourClassID, kOnDestroyedComponent.GetMessageID()));
}

// The local identifiers join the global list when constructed and leave it at the end of the test.
// Conflicts are found when a registry is created, so the test has to create another one while they
// are alive.
TEST_F(MessageRegistryTest, ConflictingDefinitionsAreLoggedAndTheFirstStays)
{
    MessageIdentifier otherOptions("OnLevelWasLoaded", kMessageNoOptions, kMessageParameterInt);
    MessageIdentifier otherType("OnApplicationQuit", kSendToScripts, kMessageParameterBool);
    MessageIdentifier otherClass("OnPlayerConnected", kSendToScripts, kMessageParameterInt, "NetworkDisconnection");
    // Repeats an engine message with matching values, to show that a second definition is not a
    // conflict in itself.
    MessageIdentifier sameDefinition("OnBecameVisible", kSendToScripts);
    // Left out of the registry, so never compared.
    MessageIdentifier leftOut("OnTransformChanged", kDontRegisterMessage, kMessageParameterBool);
    // The fixture has already logged the mismatching OnJointBreak handler; it must not appear in
    // the exact list compared below.
    log.Clear();

    CreateMessageRegistry();

    const std::string parameterText =
        ". The parameter of one message has to be the same across all definitions of that message.";
    // The reports follow the order in which the local identifiers were constructed, not the order
    // of the names: OnLevelWasLoaded comes before OnApplicationQuit. A different class name is
    // reported with the same text as a different parameter type.
    EXPECT_EQ(log.Reports(),
              (std::vector<std::string>{"There are conflicting options of the message: OnLevelWasLoaded",
                                        "There are conflicting definitions of the message: OnApplicationQuit" + parameterText,
                                        "There are conflicting definitions of the message: OnPlayerConnected" + parameterText}));
    // Fetched after CreateMessageRegistry, so that the checks look at the registry just made.
    const MessageRegistry& registry = *GetMessageRegistry();
    // The duplicates share the number of their name, so the count does not grow, and the options,
    // type and class name read below are still those of the engine's definitions.
    EXPECT_EQ(registry.GetMessageCount(), 55);
    EXPECT_EQ(registry.GetMessageIdentifier(kOnLevelWasLoaded.GetMessageID()).GetOptions(), int(kSendToScripts));
    EXPECT_EQ(registry.GetMessageIdentifier(kOnApplicationQuit.GetMessageID()).GetParameterType(), 0);
    EXPECT_STREQ(registry.GetMessageParameterClassName(kOnPlayerConnected.GetMessageID()), "NetworkPlayer");
    // Every listed identifier of a numbered name learns the name's ID, the left-out one too.
    EXPECT_EQ(otherOptions.GetMessageID(), 32);
    EXPECT_EQ(sameDefinition.GetMessageID(), 8);
    EXPECT_EQ(leftOut.GetMessageID(), 44);
}

// Membership belongs to identifiers constructed with a name. Copying, default construction and
// assignment leave the list as it is, so a copy returned by GetMessageIdentifier cannot turn into
// a second definition.
TEST_F(MessageRegistryTest, IdentifiersLeaveTheListWhenDestroyedAndCopiesNeverJoinIt)
{
    // One more than the 55 numbered messages: the list also holds the identifier that is kept out
    // of the registry.
    const int listed = GetListedMessageIdentifierCount();
    EXPECT_EQ(listed, 56);
    {
        // Three identifiers live in this block but the count rises by one, for this one; the end
        // of the block takes it off again.
        MessageIdentifier temporary("OnTemporary", kSendToScripts);
        MessageIdentifier copy(temporary);
        MessageIdentifier assigned;
        assigned = temporary;
        EXPECT_EQ(GetListedMessageIdentifierCount(), listed + 1);
    }
    EXPECT_EQ(GetListedMessageIdentifierCount(), listed);
    // An identifier still listed after its block would get a number here, and the search by name
    // would find it.
    CreateMessageRegistry();
    EXPECT_EQ(GetMessageRegistry()->FindMessageID("OnTemporary"), -1);
}

TEST_F(MessageRegistryTest, TablesCoverTheHighestRegisteredClassAndTheNumberedMessages)
{
    // The tables are indexed directly by class ID, so they need one row more than the highest ID:
    // 230 gives 231 rows, with 230 the last valid index and 231 the first invalid one.
    const MessageRegistry& registry = *GetMessageRegistry();
    // 230 (Joint2D) is the highest class ID of this program; the derived-class table's 236 does not apply.
    EXPECT_EQ(registry.GetClassCount(), 231);
    EXPECT_NE(registry.GetForwarder(230), nullptr);
    EXPECT_EQ(registry.GetForwarder(231), nullptr);
    EXPECT_EQ(registry.GetForwarder(-1), nullptr);
    const int transformChanged = kOnTransformChanged.GetMessageID();
    // Both indices are range-checked: a class or message outside the table is simply unsupported,
    // so callers may pass the -1 of an unnumbered message.
    EXPECT_FALSE(registry.IsSupported(231, transformChanged));
    EXPECT_FALSE(registry.IsSupported(-1, transformChanged));
    EXPECT_FALSE(registry.IsSupported(kRendererClassID, -1));
    EXPECT_FALSE(registry.IsSupported(kRendererClassID, 55));
}

// MeshRenderer and SkinnedMeshRenderer both derive from Renderer. The first replaces the inherited
// handler, the second keeps it, and classes outside that branch have none.
TEST_F(MessageRegistryTest, ClassesInheritHandlersAndTheirOwnOnesWin)
{
    const MessageRegistry& registry = *GetMessageRegistry();
    const int transformChanged = kOnTransformChanged.GetMessageID();
    struct Case {
        int classID;
        bool supported;
        bool ownHandler;
    };
    const Case cases[] = {
        {kRendererClassID, true, false},            // its own
        {kMeshRendererClassID, true, true},         // its own beats the parent's
        {kSkinnedMeshRendererClassID, true, false}, // inherited from Renderer
        {kTransformClassID, false, false},
        {kCameraClassID, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(registry.IsSupported(c.classID, transformChanged), c.supported) << c.classID;
        // Renderer is abstract: no object of it can receive anything.
        if (!c.supported || Object::ClassIDToRTTI(c.classID)->isAbstract)
            continue;
        Object* receiver = Produce(c.classID);
        MessageData data(kMessageParameterInt, 0x0b);
        // Both records are emptied for each row, since the checks below expect exactly one call
        // for this receiver and none in the other record.
        Deliveries().clear();
        s_OwnHandlerCalls.clear();
        SendEngineMessageToObject(receiver, kOnTransformChanged, data);
        if (c.ownHandler)
        {
            // The own handler runs instead of the parent's, not in addition to it: Deliveries()
            // stays empty.
            EXPECT_EQ(s_OwnHandlerCalls, std::vector<Object*>{receiver}) << c.classID;
            EXPECT_TRUE(Deliveries().empty()) << c.classID;
        }
        else
        {
            ASSERT_EQ(Deliveries().size(), 1u) << c.classID;
            EXPECT_EQ(Deliveries()[0].receiver, receiver);
            // The value sent reaches the handler unchanged.
            EXPECT_EQ(Deliveries()[0].data, 0x0b);
            EXPECT_TRUE(s_OwnHandlerCalls.empty()) << c.classID;
        }
    }
    // An object whose class does not handle the message hears nothing.
    Deliveries().clear();
    SendEngineMessageToObject(Produce(kTransformClassID), kOnTransformChanged);
    // A null receiver is accepted and ignored, so senders need not test for it.
    SendEngineMessageToObject(nullptr, kOnTransformChanged);
    EXPECT_TRUE(Deliveries().empty());
}

// Options are bits, and the general handler takes the messages whose options include 1. Options 5
// are 4 + 1 and qualify; 0 and 4 do not, so a message with those needs a handler registered for
// it.
TEST_F(MessageRegistryTest, AGeneralHandlerTakesEveryMessageSentToScripts)
{
    const MessageRegistry& registry = *GetMessageRegistry();
    struct Case {
        const MessageIdentifier* message;
        bool supported;
    };
    const Case cases[] = {
        {&kOnBecameVisible, true},       // options 1
        {&kOnWillRenderObject, true},    // options 5 still include 1
        {&kOnCollisionEnter, true},
        {&kOnTransformChanged, false},   // options 0
        {&kOnLayersChanged, false},
        {&kOnDidVelocityChange, true},   // options 4, but the class registered its own handler
    };
    for (const Case& c : cases)
        EXPECT_EQ(registry.IsSupported(kMonoBehaviourClassID, c.message->GetMessageID()), c.supported)
            << c.message->GetName();

    Object* script = Produce(kMonoBehaviourClassID);
    SendEngineMessageToObject(script, kOnBecameVisible);
    SendEngineMessageToObject(script, kOnDidVelocityChange);
    // The list holds the first message alone: the second went to its specific handler and did not
    // pass through the general one as well.
    EXPECT_EQ(s_ScriptCalls, (std::vector<std::pair<Object*, int>>{{script, kOnBecameVisible.GetMessageID()}}));
    EXPECT_EQ(s_OwnHandlerCalls, std::vector<Object*>{script});

    // Whether a script would handle it is the query's answer, asked with empty data.
    s_ScriptHasMessage = false;
    // IsSupported gave true for this message above, yet the answer here is false: support says the
    // class has a handler, while WillHandleMessage lets the query decide for this very object.
    EXPECT_FALSE(registry.WillHandleMessage(script, kMonoBehaviourClassID, kOnBecameVisible.GetMessageID()));
    s_ScriptHasMessage = true;
    EXPECT_TRUE(registry.WillHandleMessage(script, kMonoBehaviourClassID, kOnBecameVisible.GetMessageID()));
    ASSERT_EQ(s_QueriedData.size(), 2u);
    // The three fields are combined with OR, so the result is 0 only when all of them are 0.
    EXPECT_EQ(s_QueriedData[0].type | s_QueriedData[0].data | s_QueriedData[0].extra, 0);
    // Own handlers need no query; options 0 never reach the general handler.
    EXPECT_TRUE(registry.WillHandleMessage(script, kMonoBehaviourClassID, kOnDidVelocityChange.GetMessageID()));
    EXPECT_FALSE(registry.WillHandleMessage(script, kMonoBehaviourClassID, kOnTransformChanged.GetMessageID()));
    // Still the two queries from before: neither of the last two answers came from
    // ScriptCanHandle.
    EXPECT_EQ(s_QueriedData.size(), 2u);
}

// A mismatch costs the one entry that has it. The Collider handler for the same message stays in
// the table, and BoxCollider inherits it.
TEST_F(MessageRegistryTest, AHandlerWithAnotherParameterTypeIsReportedAndNeverCalled)
{
    EXPECT_TRUE(log.HasReport("The message: OnJointBreak in the class with classID: 54 uses a parameter type that is "
                              "different from the message's parameter type: 100000 != 100002."));
    const MessageRegistry& registry = *GetMessageRegistry();
    EXPECT_FALSE(registry.IsSupported(kRigidbodyClassID, kOnJointBreak.GetMessageID()));
    EXPECT_TRUE(registry.IsSupported(kColliderClassID, kOnJointBreak.GetMessageID()));
    EXPECT_TRUE(registry.IsSupported(kBoxColliderClassID, kOnJointBreak.GetMessageID()));

    // The data has the message's own type, the same as in the delivery to the box collider below,
    // so it is the Rigidbody's missing table entry that keeps the message from arriving.
    MessageData data(kMessageParameterFloat, 2.5f);
    SendEngineMessageToObject(Produce(kRigidbodyClassID), kOnJointBreak, data);
    EXPECT_TRUE(Deliveries().empty());
    Object* box = Produce(kBoxColliderClassID);
    SendEngineMessageToObject(box, kOnJointBreak, data);
    ASSERT_EQ(Deliveries().size(), 1u);
    EXPECT_EQ(Deliveries()[0].receiver, box);
    EXPECT_EQ(Deliveries()[0].dataType, int(kMessageParameterFloat));
}

// Handlers are refused for a message without a number, which has no column, and for a class ID
// outside the tables: 236 lies beyond the last row, 230, and -1 before the first. The refusal is
// logged and the program goes on.
TEST_F(MessageRegistryTest, RegistrationsThatCannotBeHonouredAreRefused)
{
    MessageRegistry& registry = *GetMessageRegistry();
    // Drops the report logged during set-up, as the list below is compared in full.
    log.Clear();
    registry.RegisterHandler(kRendererClassID, kOnDestroyedComponent, RecordMessage, 0);
    registry.RegisterHandler(236, kOnTransformChanged, RecordMessage, kMessageParameterInt);
    registry.RegisterAllMessagesHandler(-1, HandleScriptCall, ScriptCanHandle);
    EXPECT_EQ(log.Reports(),
              (std::vector<std::string>{"The message OnDestroyedComponent is not numbered and can not get a handler",
                                        "Message handlers of class ID 236 can not be registered",
                                        "Message handlers of class ID -1 can not be registered"}));
    // Registered after the tables were built: not in them.
    registry.RegisterHandler(kTransformClassID, kOnTransformChanged, RecordMessage, kMessageParameterInt);
    EXPECT_FALSE(registry.IsSupported(kTransformClassID, kOnTransformChanged.GetMessageID()));

    // With no registry there is nothing to build tables from; BuildMessageHandlerTables then logs
    // this and returns.
    DestroyMessageRegistry();
    log.Clear();
    BuildMessageHandlerTables();
    EXPECT_EQ(log.Reports(),
              std::vector<std::string>{"The message handler tables are built before the message registry exists"});
    // Without a registry nothing is delivered.
    SendEngineMessageToObject(Produce(kRendererClassID), kOnTransformChanged);
    EXPECT_TRUE(Deliveries().empty());
}

namespace {
// A component whose handlers are member functions with each kind of argument.
class ListeningComponent : public RecordingComponentOf<kRecordingComponentC> {
public:
    explicit ListeningComponent(MemoryLabel label) : RecordingComponentOf<kRecordingComponentC>(label) {}
    void LayersChanged() { heard.push_back("layers"); }
    void TransformChanged(int flags) { heard.push_back("transform " + std::to_string(flags)); }
    void JointBroke(float force) { heard.push_back("joint " + std::to_string(force)); }
    void ComponentAdded(Component* component) { added.push_back(component); }
    // One list for several messages, so the order in which they arrived is checked along with
    // their arguments.
    std::vector<std::string> heard;
    std::vector<Component*> added;
};

class MessageHandlerHelperTest : public GameObjectTest {
protected:
    // No class ID or parameter type is passed: both follow from the member function's type, its
    // class and its argument.
    void RegisterHandlers() override
    {
        RegisterMessageHandler<&ListeningComponent::LayersChanged>(kOnLayersChanged);
        RegisterMessageHandler<&ListeningComponent::TransformChanged>(kOnTransformChanged);
        RegisterMessageHandler<&ListeningComponent::JointBroke>(kOnJointBreak);
        RegisterMessageHandler<&ListeningComponent::ComponentAdded>(kOnDidAddComponent);
    }
};
}

// No argument gives type 0, int and float give the matching built-in types, and a pointer to a
// class gives that class's ID. Changing a handler's signature therefore changes the type it is
// registered with.
TEST_F(MessageHandlerHelperTest, MemberHandlersTakeTheParameterTypeOfTheirArgument)
{
    const MessageForwarder& forwarder = *GetMessageRegistry()->GetForwarder(kRecordingComponentC);
    EXPECT_EQ(forwarder.GetHandlerParameterType(kOnLayersChanged.GetMessageID()), 0);
    EXPECT_EQ(forwarder.GetHandlerParameterType(kOnTransformChanged.GetMessageID()), int(kMessageParameterInt));
    EXPECT_EQ(forwarder.GetHandlerParameterType(kOnJointBreak.GetMessageID()), int(kMessageParameterFloat));
    EXPECT_EQ(forwarder.GetHandlerParameterType(kOnDidAddComponent.GetMessageID()), int(Component::kClassID));

    GameObject* gameObject = NewGameObject();
    // The handlers are members of ListeningComponent, so the receiver has to be an object of
    // exactly that class. It is made directly instead of through Produce and therefore has to be
    // given its instance ID here.
    ListeningComponent* listener = static_cast<ListeningComponent*>(
        Object::AssignNewInstanceID(ORVEL_NEW(ListeningComponent, kMemBaseObject)(kMemBaseObject)));
    // The listener is already part of the game object when the message about its own addition goes
    // out, which is why it comes first in the list of added components.
    gameObject->AddComponentInternal(listener);
    Component* other = AddNewComponent(*gameObject, kRecordingComponentA);
    // Changing the layer sends the message by itself; the two after it are sent by hand. Their
    // order here is the order expected in the record.
    gameObject->SetLayer(3);
    MessageData flags(kMessageParameterInt, 0x0b);
    gameObject->SendEngineMessage(kOnTransformChanged, flags);
    MessageData force(kMessageParameterFloat, 2.5f);
    gameObject->SendEngineMessage(kOnJointBreak, force);

    EXPECT_EQ(listener->added, (std::vector<Component*>{listener, other}));
    // 0x0b is 11 in decimal, and std::to_string writes a float with six decimals, so 2.5 becomes
    // 2.500000.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"layers", "transform 11", "joint 2.500000"}));
}
