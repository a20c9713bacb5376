/*
 * Keeps one heap-allocated queue behind a file-level pointer that the runtime callbacks fill and
 * clear. Of the two accessors, only the one returning a reference creates a missing queue.
 */
#include "Runtime/IMGUI/InputEventQueue.h"

#include "Runtime/Core/Startup/RuntimeInitialize.h"

namespace {
InputEventQueue* s_Queue = nullptr;

void CreateInputEventQueue()
{
    // A queue made early by GetInputEventQueue survives start-up with its events.
    if (s_Queue == nullptr)
        s_Queue = new InputEventQueue();
}

void DestroyInputEventQueue()
{
    delete s_Queue;
    // Null lets a later call create a new queue.
    s_Queue = nullptr;
}
}

ORVEL_RUNTIME_CALLBACKS(InputEventQueue, CreateInputEventQueue, DestroyInputEventQueue, 0);

void InputEventQueue::Push(const InputEvent& event)
{
    if (event.type == kInputEventIgnore)
        return;
    m_Events.push_back(event);
}

bool InputEventQueue::Pop(InputEvent& out)
{
    if (m_Events.empty())
        return false;
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

InputEventQueue* GetInputEventQueuePtr()
{
    return s_Queue;
}

InputEventQueue& GetInputEventQueue()
{
    // Code that runs before the runtime start-up (tests, tools) gets the queue made on first use.
    CreateInputEventQueue();
    return *s_Queue;
}
