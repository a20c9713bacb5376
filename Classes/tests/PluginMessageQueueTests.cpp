// The plugin message queue: order, the two failure lines, the pass rule for messages queued
// during a pass (by a handler or by another thread), and the conversion of arguments to
// managed values inside a scripting runtime.
#include "Classes/Orvel/PluginMessageQueue.h"
#include "Runtime/TestSupport/ConsoleCapture.h"
#include "Runtime/TestSupport/ThreadObservation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {
// Game objects are named slots here; the receiver records what reaches them.
class RecordingReceiver : public PluginMessageReceiver {
public:
    // One record for each message that reached a method. The object is stored by slot name, so a
    // test can tell GameController's OnMusic from Audio's.
    struct Delivery {
        std::string object;
        std::string method;
        ScriptingObjectPtr argument;
    };

    // Adding a name again replaces its method list but keeps its map node, so a GameObject pointer
    // already handed out for that name still points at the list.
    void AddObject(const std::string& name, const std::vector<std::string>& methods)
    {
        m_Objects[name] = methods;
    }
    // The handle returned is the address of the slot's method list cast to GameObject; it is an
    // identity only and must not be used as a real GameObject. Map nodes do not move when others
    // are added, so the address stays valid while the receiver lives. An unknown name, such as
    // "Hidden", gives null.
    GameObject* FindActiveGameObject(const char* path) override
    {
        std::map<std::string, std::vector<std::string>>::iterator found = m_Objects.find(path);
        return found != m_Objects.end() ? reinterpret_cast<GameObject*>(&found->second) : nullptr;
    }
    // Finds the slot by comparing addresses with the handle from FindActiveGameObject, then looks
    // for the method by name. The result false means the object is known but has no such method,
    // which the queue prints as its second failure line.
    bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObjectPtr argument) override
    {
        for (const auto& object : m_Objects) {
            if (reinterpret_cast<const GameObject*>(&object.second) != &gameObject)
                continue;
            for (const std::string& method : object.second) {
                if (method == methodName) {
                    // Recorded before the hook runs, so the delivery counts even when the hook
                    // queues more messages or returns early. The hook gets a reference into this
                    // vector, valid only until the next delivery is added.
                    deliveries.push_back({object.first, methodName, argument});
                    if (onDelivery)
                        onDelivery(deliveries.back());
                    return true;
                }
            }
        }
        return false;
    }

    std::vector<Delivery> deliveries;
    // Runs inside the pass, in place of a script's message handler. A test that sets it clears it
    // before TearDown, whose own pass would otherwise call a lambda whose captured locals are
    // gone.
    std::function<void(const Delivery&)> onDelivery;

private:
    std::map<std::string, std::vector<std::string>> m_Objects;
};

// The queue and its receiver slot are shared by the whole process, so each test starts with its
// own receiver and must leave both empty for the next one.
class PluginMessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPluginMessageReceiver(&receiver);
        receiver.AddObject("GameController", {"AskUserForRatingResult", "OnMusic"});
        receiver.AddObject("Audio", {"OnMusic"});
    }
    void TearDown() override
    {
        // Delivers what a test left queued while the receiver is still set. After this the slot is
        // cleared, because the receiver dies with the fixture.
        SendMessage(GetSendMessageQueue());
        SetPluginMessageReceiver(nullptr);
    }
    RecordingReceiver receiver;
    ConsoleCapture console;
};

TEST_F(PluginMessageQueueTest, MessagesArriveInQueueingOrderInOnePass)
{
    // The two objects alternate and both have OnMusic, so a queue that grouped messages by object
    // or by method would fail the order checks below.
    QueueSendMessage("GameController", "AskUserForRatingResult", "True");
    QueueSendMessage("Audio", "OnMusic", "1");
    QueueSendMessage("GameController", "OnMusic", "0");
    SendMessage(GetSendMessageQueue());
    ASSERT_EQ(3u, receiver.deliveries.size());
    EXPECT_EQ("GameController", receiver.deliveries[0].object);
    EXPECT_EQ("AskUserForRatingResult", receiver.deliveries[0].method);
    EXPECT_EQ("Audio", receiver.deliveries[1].object);
    EXPECT_EQ("GameController", receiver.deliveries[2].object);
    EXPECT_EQ("", console.Get());
    EXPECT_TRUE(GetSendMessageQueue().messages.empty());
}

TEST_F(PluginMessageQueueTest, FailuresArePrintedAndTheQueueStillEmpties)
{
    // The four messages fail in different ways: unknown object, known object without the method,
    // empty name, and null texts. A null name is handled like an empty one, hence the two equal
    // lines with a double space in the expected output.
    QueueSendMessage("Hidden", "OnMusic", "1");
    QueueSendMessage("Audio", "AskUserForRatingResult", "True");
    QueueSendMessage("", "OnMusic", "1");
    QueueSendMessage(nullptr, nullptr, nullptr);
    SendMessage(GetSendMessageQueue());
    EXPECT_TRUE(receiver.deliveries.empty());
    EXPECT_EQ("SendMessage: object Hidden not found!\n"
              "SendMessage: object Audio does not have receiver for function AskUserForRatingResult!\n"
              "SendMessage: object  not found!\n"
              "SendMessage: object  not found!\n",
              console.Get());
    EXPECT_TRUE(GetSendMessageQueue().messages.empty());
}

TEST_F(PluginMessageQueueTest, WithoutAReceiverEveryObjectIsNotFound)
{
    // Replaces the receiver SetUp installed. GameController does exist there with OnMusic, so the
    // "not found" line can only come from the empty slot.
    SetPluginMessageReceiver(nullptr);
    QueueSendMessage("GameController", "OnMusic", "1");
    SendMessage(GetSendMessageQueue());
    EXPECT_EQ("SendMessage: object GameController not found!\n", console.Get());
}

TEST_F(PluginMessageQueueTest, QueuedMessagesHoldCopiesOfTheirTexts)
{
    std::string name = "Audio";
    std::string text = "caf\xC3\xA9";
    QueueSendMessage(name.c_str(), "OnMusic", text.c_str());
    QueueSendMessage("Audio", "OnMusic", nullptr);
    // Overwriting the caller's strings before the queue is read shows that the message does not
    // point into them.
    name.assign("Other");
    text.assign("changed");
    const std::vector<QueuedMessage>& messages = GetSendMessageQueue().messages;
    ASSERT_EQ(2u, messages.size());
    EXPECT_STREQ("Audio", messages[0].gameObjectName.c_str());
    EXPECT_EQ(kMessageArgumentString, messages[0].argument.kind);
    // A text message leaves the numeric fields at -1, so they carry no meaning unless the kind
    // selects them.
    EXPECT_EQ(-1, messages[0].argument.integerValue);
    EXPECT_EQ(-1.0f, messages[0].argument.floatValue);
    EXPECT_STREQ("caf\xC3\xA9", messages[0].argument.text.c_str());
    // The length counts UTF-8 bytes, not characters: three letters plus two bytes for the accented
    // one make 5.
    EXPECT_EQ(5, messages[0].argument.text.length());
    // A null text stays distinguishable from an empty one through data(), while c_str() still
    // gives a string that can be read.
    EXPECT_EQ(nullptr, messages[1].argument.text.data());
    EXPECT_STREQ("", messages[1].argument.text.c_str());
}

// A handler's new message reaches its receiver in the same pass, after those already queued.
TEST_F(PluginMessageQueueTest, AMessageAHandlerQueuesArrivesInTheSamePass)
{
    // Replies only to the rating message. The reply itself arrives as OnMusic, so it sets off no
    // further message and the pass can empty the queue.
    receiver.onDelivery = [](const RecordingReceiver::Delivery& delivery) {
        if (delivery.method == "AskUserForRatingResult")
            QueueSendMessage("Audio", "OnMusic", "reply");
    };
    QueueSendMessage("GameController", "AskUserForRatingResult", "True");
    QueueSendMessage("GameController", "OnMusic", "0");
    SendMessage(GetSendMessageQueue());
    receiver.onDelivery = nullptr;
    ASSERT_EQ(3u, receiver.deliveries.size());
    EXPECT_EQ("AskUserForRatingResult", receiver.deliveries[0].method);
    EXPECT_EQ("GameController", receiver.deliveries[1].object);
    EXPECT_EQ("Audio", receiver.deliveries[2].object);
    EXPECT_TRUE(GetSendMessageQueue().messages.empty());
}

// A handler that queues again for every message it gets: its messages of the pass are delivered,
// the one it queues last waits for the next pass, and every frame ends.
TEST_F(PluginMessageQueueTest, AHandlerThatQueuesForItselfDoesNotHoldUpThePass)
{
    int passDeliveries = 0;
    receiver.onDelivery = [&passDeliveries](const RecordingReceiver::Delivery&) {
        ++passDeliveries;
        QueueSendMessage("Audio", "OnMusic", "again");
    };
    QueueSendMessage("Audio", "OnMusic", "first");
    // In frame 1 "first" is delivered and queues an "again", which is delivered in the same pass
    // and queues another, which stays: two deliveries, one message left. Frames 2 and 3 start from
    // that leftover and repeat the same counts.
    for (int frame = 1; frame <= 3; ++frame) {
        passDeliveries = 0;
        SendMessage(GetSendMessageQueue());
        EXPECT_EQ(2, passDeliveries) << "frame " << frame;
        EXPECT_EQ(1u, GetSendMessageQueue().messages.size()) << "frame " << frame;
    }
    // Without this, the pass in TearDown would queue yet another message, leave it for the next
    // test, and count into a local that no longer exists.
    receiver.onDelivery = nullptr;
}

TEST_F(PluginMessageQueueTest, AMessageFromAnotherThreadDuringAPassWaitsForTheNextPass)
{
    std::atomic<bool> queued(false);
    std::thread background;
    bool started = false;
    receiver.onDelivery = [&](const RecordingReceiver::Delivery&) {
        // The second pass delivers the thread's message through this same hook. Starting again
        // there would assign a new thread to the variable and expect a blocked one that nothing is
        // holding up.
        if (started)
            return;
        started = true;
        // Zero means that the thread has not reported its id yet, so the wait below cannot mistake
        // a thread that has not started for one that is blocked.
        std::atomic<pid_t> backgroundID{0};
        background = std::thread([&queued, &backgroundID]() {
            backgroundID = CurrentKernelThreadId();
            QueueSendMessage("GameController", "OnMusic", "from a thread");
            queued = true;
        });
        // The other thread either queues at once or blocks on the lock.
        ASSERT_TRUE(WaitUntil([&] { return queued || (backgroundID != 0 && IsKernelThreadSleeping(backgroundID)); }));
        // Still unset means the thread sleeps inside QueueSendMessage. The handler tests above
        // queue from within a pass without blocking, so the lock holds back other threads but not
        // the one running the pass.
        EXPECT_FALSE(queued.load()) << "the pass holds the queue's lock";
    };
    QueueSendMessage("Audio", "OnMusic", "1");
    SendMessage(GetSendMessageQueue());
    // Joined only after the pass has returned and released the lock; joining inside the hook would
    // wait for a thread that waits for the pass.
    background.join();
    EXPECT_TRUE(queued.load());
    ASSERT_EQ(1u, receiver.deliveries.size());

    SendMessage(GetSendMessageQueue());
    ASSERT_EQ(2u, receiver.deliveries.size());
    EXPECT_EQ("GameController", receiver.deliveries[1].object);
    receiver.onDelivery = nullptr;
}

TEST_F(PluginMessageQueueTest, ArgumentsConvertToNullWithoutAScriptingRuntime)
{
    // This process never starts the scripting runtime; the test that does so works in a child
    // process. A message is still delivered here, only with a null argument.
    MessageArgument argument;
    argument.kind = kMessageArgumentInteger;
    argument.integerValue = 3;
    EXPECT_EQ(nullptr, ConvertMessageArgument(argument));
    QueueSendMessage("Audio", "OnMusic", "1");
    SendMessage(GetSendMessageQueue());
    ASSERT_EQ(1u, receiver.deliveries.size());
    EXPECT_EQ(nullptr, receiver.deliveries[0].argument);
}

// Builds arrays nested through their first element, the innermost one empty: NestedArrays(3) is an
// array holding an array holding an empty array.
MessageArgument NestedArrays(int levels)
{
    MessageArgument argument;
    argument.kind = kMessageArgumentArray;
    if (levels > 1)
        argument.elements.push_back(NestedArrays(levels - 1));
    return argument;
}

// The number of array levels that converted, counting the outermost.
int ConvertedLevels(ScriptingObjectPtr value)
{
    int levels = 0;
    while (value != nullptr) {
        ++levels;
        MonoArray* array = reinterpret_cast<MonoArray*>(value);
        // The walk ends either at an empty array, as with NestedArrays(10), or at a null element,
        // as with NestedArrays(11), where the tenth array has one element that was not converted.
        // Both count 10.
        value = mono_array_length(array) > 0 ? mono_array_get(array, MonoObject*, 0) : nullptr;
    }
    return levels;
}

// Everything the runtime's checks need runs in the child: the runtime starts once per process.
void CheckConversionsInsideTheRuntime()
{
    std::string managed = std::string(ORVEL_TEST_BUNDLE_DIR) + "/Data/Managed";
    if (!InitializeScriptingRuntime(std::vector<std::string>(1, managed), managed)) {
        std::fprintf(stderr, "runtime did not start\n");
        // Status 2 sets a runtime that did not start apart from failed checks, which exit with 1.
        std::exit(2);
    }
    // Failures are counted instead of ending the child, so one run prints every check that fails.
    int failures = 0;
    auto check = [&failures](bool condition, const char* what) {
        if (!condition) {
            std::fprintf(stderr, "failed: %s\n", what);
            ++failures;
        }
    };

    MessageArgument integer;
    integer.kind = kMessageArgumentInteger;
    integer.integerValue = -42;
    MonoObject* boxedInteger = ConvertMessageArgument(integer);
    // The class is compared before unboxing, so the cast reads the value only when it is known to
    // be an Int32.
    check(boxedInteger != nullptr && mono_object_get_class(boxedInteger) == mono_get_int32_class() &&
              *static_cast<int32_t*>(mono_object_unbox(boxedInteger)) == -42,
          "integer is a boxed Int32");

    MessageArgument real;
    real.kind = kMessageArgumentFloat;
    // A quarter is exact in binary, so the comparison with == below is sound.
    real.floatValue = 0.25f;
    MonoObject* boxedFloat = ConvertMessageArgument(real);
    check(boxedFloat != nullptr && mono_object_get_class(boxedFloat) == mono_get_single_class() &&
              *static_cast<float*>(mono_object_unbox(boxedFloat)) == 0.25f,
          "float is a boxed Single");

    MessageArgument text;
    text.kind = kMessageArgumentString;
    text.text = OwnedText("gr\xC3\xBC\xC3\x9F", -1);
    check(ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(ConvertMessageArgument(text))) ==
              "gr\xC3\xBC\xC3\x9F",
          "text is a managed string");
    // The text is never set, so it is null. The script still gets a string of length 0 and need
    // not handle null.
    MessageArgument empty;
    empty.kind = kMessageArgumentString;
    MonoObject* emptyString = ConvertMessageArgument(empty);
    check(emptyString != nullptr && mono_string_length(reinterpret_cast<MonoString*>(emptyString)) == 0,
          "a null text is the empty string");

    MessageArgument none;
    check(ConvertMessageArgument(none) == nullptr, "kind None is null");
    none.kind = 9;
    check(ConvertMessageArgument(none) == nullptr, "an unknown kind is null");

    MessageArgument mixed;
    mixed.kind = kMessageArgumentArray;
    // The last element has no managed value. It keeps its place as a null entry, so the array's
    // length is 3 and later positions would not shift.
    mixed.elements = {integer, text, none};
    MonoArray* array = reinterpret_cast<MonoArray*>(ConvertMessageArgument(mixed));
    check(array != nullptr && mono_array_length(array) == 3 &&
              mono_object_get_class(reinterpret_cast<MonoObject*>(array)) ==
                  mono_array_class_get(mono_get_object_class(), 1) &&
              mono_array_get(array, MonoObject*, 2) == nullptr,
          "an array is an object array of the converted elements");

    check(ConvertedLevels(ConvertMessageArgument(NestedArrays(10))) == 10, "ten levels convert");
    check(ConvertedLevels(ConvertMessageArgument(NestedArrays(11))) == 10, "the eleventh level is null");
    // Repeats the first check after the refused eleventh level: a depth count that was not lowered
    // again on the way out would leave fewer than ten levels here.
    check(ConvertedLevels(ConvertMessageArgument(NestedArrays(10))) == 10, "the depth count is restored");

    RecordingReceiver receiver;
    receiver.AddObject("GameController", {"AskUserForRatingResult"});
    SetPluginMessageReceiver(&receiver);
    QueueSendMessage("GameController", "AskUserForRatingResult", "True");
    SendMessage(GetSendMessageQueue());
    check(receiver.deliveries.size() == 1 &&
              ConvertScriptingStringToUtf8(reinterpret_cast<MonoString*>(receiver.deliveries[0].argument)) == "True",
          "the script gets the message as a string");
    SetPluginMessageReceiver(nullptr);
    std::exit(failures == 0 ? 0 : 1);
}

TEST(PluginMessageArgumentTest, ArgumentsConvertToManagedValuesWithTenNestingLevels)
{
    // In this style the child is a fresh start of the test program that runs just this test, so
    // the runtime does not start in a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckConversionsInsideTheRuntime(), testing::ExitedWithCode(0), "");
}
}
