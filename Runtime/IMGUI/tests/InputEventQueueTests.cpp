// The input event record (command names owned and duplicated) and the frame's event queue.
#include "Runtime/IMGUI/InputEventQueue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Checks that each input event owns its command name, and that the queue stores copies and gives
// them back oldest first. Events are built from a type, one number and an optional name, with the
// mouse's y set to twice its x. The queue is one global object, so the fixture empties it before
// and after each test.
InputEvent MakeEvent(int type, float x, const char* command = nullptr)
{
    InputEvent event;
    event.type = type;
    event.mousePosition = Vector2f(x, 2.0f * x);
    event.button = 1;
    event.clickCount = 2;
    event.SetCommandName(command);
    return event;
}

class InputEventQueueTest : public ::testing::Test {
protected:
    void SetUp() override { GetInputEventQueue().Clear(); }
    void TearDown() override { GetInputEventQueue().Clear(); }
    // Refers to the global queue itself, so a test's pushes go where the set-up and tear-down
    // clear.
    InputEventQueue& queue = GetInputEventQueue();
};
}

TEST(InputEventTest, ADefaultRecordIsAnIgnoreWithZeroFieldsAndNoCommand)
{
    InputEvent event;
    EXPECT_EQ(kInputEventIgnore, event.type);
    EXPECT_EQ(Vector2f(0.0f, 0.0f), event.mousePosition);
    EXPECT_EQ(Vector2f(0.0f, 0.0f), event.delta);
    EXPECT_EQ(0, event.button + event.modifiers + event.clickCount + event.character + event.keyCode);
    EXPECT_EQ(0.0f, event.pressure);
    EXPECT_EQ(nullptr, event.commandName);
    // A missing name reads as an empty string, so callers can compare it without a null check.
    EXPECT_STREQ("", event.GetCommandName());
}

TEST(InputEventTest, CopiesOwnTheirCommandNames)
{
    // On the heap, so that it can be destroyed while the copy lives. A copy that shared the
    // pointer would then read freed memory.
    InputEvent* original = new InputEvent(MakeEvent(kInputEventKeyDown, 3.0f, "Copy"));
    InputEvent copy(*original);
    ASSERT_NE(original->commandName, copy.commandName);
    delete original;
    EXPECT_STREQ("Copy", copy.GetCommandName());
    EXPECT_EQ(kInputEventKeyDown, copy.type);
    EXPECT_EQ(Vector2f(3.0f, 6.0f), copy.mousePosition);

    InputEvent assigned = MakeEvent(kInputEventMouseUp, 1.0f, "Old");
    // The destination already has a name, "Old", which has to give way to a separate duplicate of
    // "Copy".
    assigned = copy;
    EXPECT_STREQ("Copy", assigned.GetCommandName());
    EXPECT_NE(copy.commandName, assigned.commandName);

    // A source without a name frees the destination's and leaves it null.
    assigned = MakeEvent(kInputEventMouseDown, 5.0f);
    EXPECT_EQ(nullptr, assigned.commandName);
    EXPECT_EQ(kInputEventMouseDown, assigned.type);

    // Assigning an event to itself must leave it as it was.
    assigned = assigned;
    EXPECT_EQ(kInputEventMouseDown, assigned.type);
    assigned.SetCommandName("Paste");
    // The argument is the event's own string. It must be duplicated before the old one is freed,
    // or the copy would read freed memory.
    assigned.SetCommandName(assigned.commandName);
    EXPECT_STREQ("Paste", assigned.GetCommandName());
}

TEST_F(InputEventQueueTest, AnIgnoreEventIsDroppedAndOthersAreQueuedAsCopies)
{
    queue.Push(InputEvent());
    EXPECT_EQ(0, queue.GetCount());
    InputEvent event = MakeEvent(kInputEventMouseDown, 1.0f, "Go");
    queue.Push(event);
    // Changing the event after the push must not reach the queued one, which still reads "Go"
    // below.
    event.SetCommandName("Changed");
    ASSERT_EQ(1, queue.GetCount());
    EXPECT_STREQ("Go", queue.GetEvent(0).GetCommandName());
}

TEST_F(InputEventQueueTest, PopOnAnEmptyQueueLeavesTheOutputAsItWas)
{
    InputEvent out = MakeEvent(kInputEventKeyUp, 7.0f, "Keep");
    // Keeping the pointer shows more than the text would: a name freed and duplicated again would
    // read the same but have another address.
    const char* name = out.commandName;
    EXPECT_FALSE(queue.Pop(out));
    EXPECT_EQ(kInputEventKeyUp, out.type);
    EXPECT_EQ(Vector2f(7.0f, 14.0f), out.mousePosition);
    EXPECT_EQ(name, out.commandName);
    EXPECT_STREQ("Keep", out.GetCommandName());
}

TEST_F(InputEventQueueTest, EventsAreReadByIndexAndPoppedInArrivalOrderAndClearedAtTheEnd)
{
    queue.Push(MakeEvent(kInputEventMouseDown, 1.0f, "first"));
    queue.Push(MakeEvent(kInputEventMouseDrag, 2.0f));
    queue.Push(MakeEvent(kInputEventMouseUp, 3.0f, "last"));
    // Index 0 is the oldest event, and reading by index removes nothing, as the count of 3 below
    // shows.
    EXPECT_STREQ("first", queue.GetEvent(0).GetCommandName());
    EXPECT_EQ(kInputEventMouseDrag, queue.GetEvent(1).type);
    EXPECT_STREQ("last", queue.GetEvent(2).GetCommandName());
    EXPECT_EQ(3, queue.GetCount());

    // The output starts with a name of its own, so the pop has to replace a string it already
    // owns.
    InputEvent out = MakeEvent(kInputEventKeyDown, 9.0f, "replaced");
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(kInputEventMouseDown, out.type);
    EXPECT_STREQ("first", out.GetCommandName());
    EXPECT_EQ(2, queue.GetCount());
    // After a pop the remaining events move down by one index.
    EXPECT_EQ(kInputEventMouseDrag, queue.GetEvent(0).type);

    queue.Clear();
    EXPECT_EQ(0, queue.GetCount());
}
