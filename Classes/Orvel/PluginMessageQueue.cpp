// The queue holds its lock for the whole delivery pass, script calls included; the recursive
// lock lets a handler on the main thread queue again, and what it queues waits for the next pass.
#include "Classes/Orvel/PluginMessageQueue.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"

#include <cstring>
#include <utility>

namespace {
// Carries messages from native threads to script behaviours. QueueSendMessage copies its texts and
// appends them under the lock; SendMessage takes each message out, has the receiver find the
// object, converts the argument to a managed value and offers the call. The receiver is borrowed,
// not owned, so it must outlive its use here. It should be set before the first pass, because a
// message that finds no object is reported and dropped, not retried.
PluginMessageReceiver* s_MessageReceiver = nullptr;
// Counts the nested ConvertMessageArgument calls in progress. A plain int is enough because
// conversion belongs to the main thread.
int s_ConversionDepth = 0;
const int kMaxConversionDepth = 10;

// The caller owns the result and frees it with delete[]. Zero bytes inside the text are kept, and
// one more byte ends the copy so that it also reads as a C string.
char* CopyBytes(const char* text, int32_t length)
{
    if (text == nullptr || length <= 0)
        return nullptr;
    char* copy = new char[static_cast<size_t>(length) + 1];
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}
}

OwnedText::OwnedText(const char* text, int32_t length)
{
    if (text == nullptr)
        return;
    m_Length = length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
    m_Text = CopyBytes(text, m_Length);
    // Keeps the rule the class relies on: a null pointer goes with length 0, as for an empty text.
    if (m_Text == nullptr)
        m_Length = 0;
}

OwnedText::OwnedText(const OwnedText& other) : m_Length(other.m_Length), m_Text(CopyBytes(other.m_Text, other.m_Length))
{
}

// Takes over the buffer and empties the source, since otherwise both destructors would free it.
// Being noexcept lets a growing vector move its elements instead of copying them.
OwnedText::OwnedText(OwnedText&& other) noexcept : m_Length(other.m_Length), m_Text(other.m_Text)
{
    other.m_Length = 0;
    other.m_Text = nullptr;
}

OwnedText& OwnedText::operator=(const OwnedText& other)
{
    if (this != &other) {
        // The copy is made before the old text is freed, so a failed allocation leaves this object
        // unchanged.
        char* copy = CopyBytes(other.m_Text, other.m_Length);
        delete[] m_Text;
        m_Text = copy;
        m_Length = copy != nullptr ? other.m_Length : 0;
    }
    return *this;
}

OwnedText& OwnedText::operator=(OwnedText&& other) noexcept
{
    // Without this test a self-move would free the buffer and lose the text.
    if (this != &other) {
        delete[] m_Text;
        m_Text = other.m_Text;
        m_Length = other.m_Length;
        other.m_Text = nullptr;
        other.m_Length = 0;
    }
    return *this;
}

OwnedText::~OwnedText()
{
    delete[] m_Text;
}

void SetPluginMessageReceiver(PluginMessageReceiver* receiver)
{
    s_MessageReceiver = receiver;
}

SendMessageQueue& GetSendMessageQueue()
{
    static SendMessageQueue* s_Queue = new SendMessageQueue();
    return *s_Queue;
}

extern "C" void QueueSendMessage(const char* gameObjectName, const char* methodName, const char* message)
{
    // The copies are made before the lock is taken, so other threads wait only for the append.
    QueuedMessage queued;
    queued.gameObjectName = OwnedText(gameObjectName, -1);
    queued.methodName = OwnedText(methodName, -1);
    queued.argument.kind = kMessageArgumentString;
    // Both numbers are fillers: conversion of the string kind reads the text alone.
    queued.argument.integerValue = -1;
    queued.argument.floatValue = -1.0f;
    queued.argument.text = OwnedText(message, -1);

    SendMessageQueue& queue = GetSendMessageQueue();
    MutexLocker lock(queue.mutex);
    queue.messages.push_back(std::move(queued));
}

namespace {
void DeliverQueuedMessage(QueuedMessage& message)
{
    GameObject* gameObject =
        s_MessageReceiver != nullptr ? s_MessageReceiver->FindActiveGameObject(message.gameObjectName.c_str()) : nullptr;
    if (gameObject == nullptr) {
        PrintToConsole("SendMessage: object %s not found!\n", message.gameObjectName.c_str());
        return;
    }
    // Converted only after the object is found, so an undeliverable message creates no managed
    // value.
    ScriptingObjectPtr argument = ConvertMessageArgument(message.argument);
    if (!s_MessageReceiver->SendMessageToGameObject(*gameObject, message.methodName.c_str(), argument)) {
        PrintToConsole("SendMessage: object %s does not have receiver for function %s!\n",
                       message.gameObjectName.c_str(), message.methodName.c_str());
    }
}
}

void SendMessage(SendMessageQueue& queue)
{
    MutexLocker lock(queue.mutex);
    // The messages of the pass's start, then those their handlers queued; what those handlers
    // queue in turn waits for the next pass, so a handler that always queues again cannot keep
    // the frame from ending.
    const size_t queuedAtStart = queue.messages.size();
    size_t delivered = 0;
    // The second round takes the size reached by then as its end. With 3 messages queued and one
    // more added by a handler, round 0 delivers indices 0 to 2 and round 1 delivers index 3; what
    // that one queues lands at index 4 and stays.
    for (size_t end = queuedAtStart, round = 0; round < 2; ++round, end = queue.messages.size()) {
        for (; delivered < end; ++delivered) {
            // Moved out: a handler that queues may grow the array under this reference.
            QueuedMessage message = std::move(queue.messages[delivered]);
            DeliverQueuedMessage(message);
        }
    }
    // Removes the emptied entries in one step after both rounds, so indices hold during delivery
    // and the messages left over keep their order at the front.
    queue.messages.erase(queue.messages.begin(), queue.messages.begin() + static_cast<std::ptrdiff_t>(delivered));
}

ScriptingObjectPtr ConvertMessageArgument(const MessageArgument& argument)
{
    if (!IsScriptingRuntimeRunning())
        return nullptr;
    ScriptingObjectPtr result = nullptr;
    // The count goes up even when the limit is passed, and the decrement stands outside this
    // block, so the two stay balanced. An eleventh level yields null in place of its value.
    if (++s_ConversionDepth <= kMaxConversionDepth) {
        MonoDomain* domain = mono_domain_get();
        switch (argument.kind) {
        case kMessageArgumentInteger: {
            int32_t value = argument.integerValue;
            result = mono_value_box(domain, mono_get_int32_class(), &value);
            break;
        }
        case kMessageArgumentFloat: {
            float value = argument.floatValue;
            result = mono_value_box(domain, mono_get_single_class(), &value);
            break;
        }
        case kMessageArgumentString:
            result = reinterpret_cast<ScriptingObjectPtr>(
                CreateScriptingStringFromBytes(argument.text.c_str(), static_cast<size_t>(argument.text.length())));
            break;
        case kMessageArgumentArray: {
            // An argument with no elements becomes an array of length 0, not null.
            MonoArray* array = mono_array_new(domain, mono_get_object_class(), argument.elements.size());
            for (size_t i = 0; i < argument.elements.size(); ++i)
                mono_array_setref(array, i, ConvertMessageArgument(argument.elements[i]));
            result = reinterpret_cast<ScriptingObjectPtr>(array);
            break;
        }
        // The none kind and unknown numbers keep the null result, which is still passed to the
        // receiver as the argument.
        default:
            break;
        }
    }
    --s_ConversionDepth;
    return result;
}
