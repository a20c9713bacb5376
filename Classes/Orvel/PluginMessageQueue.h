// Messages from native code that is not a script (the game's services plugin, the advertising
// bridges, the shell's platform services) to scripts: a game-object name, a method name and one
// argument. Any thread queues a copy under the queue's lock; the main thread delivers them once
// a frame, inside the player loop, to the script behaviours of the named game object. The
// object and method names are chosen by native code, never taken from outside input.
#pragma once

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <vector>

class GameObject;

/// A byte string owned by its holder; length 0 holds no copy and reads as the empty string.
class OwnedText {
public:
    OwnedText() = default;
    /// A copy of `length` bytes of `text` (-1: measured with strlen); null gives the empty value.
    OwnedText(const char* text, int32_t length);
    OwnedText(const OwnedText& other);
    OwnedText(OwnedText&& other) noexcept;
    OwnedText& operator=(const OwnedText& other);
    OwnedText& operator=(OwnedText&& other) noexcept;
    ~OwnedText();

    int32_t length() const { return m_Length; }
    /// Never null: the empty string when nothing is held.
    const char* c_str() const { return m_Text != nullptr ? m_Text : ""; }
    /// Null when nothing is held.
    const char* data() const { return m_Text; }

private:
    int32_t m_Length = 0;
    char* m_Text = nullptr;
};

enum MessageArgumentKind {
    kMessageArgumentNone = 1,
    kMessageArgumentInteger = 2,
    kMessageArgumentFloat = 3,
    kMessageArgumentString = 4,
    kMessageArgumentArray = 5,
};

/// One argument, copied deeply.
struct MessageArgument {
    int32_t kind = kMessageArgumentNone;
    int32_t integerValue = 0;
    float floatValue = 0.0f;
    OwnedText text;
    std::vector<MessageArgument> elements;
};

struct QueuedMessage {
    OwnedText gameObjectName;
    OwnedText methodName;
    MessageArgument argument;
};

/// The process's queue. `mutex` (recursive) guards `messages`, which are in queueing order.
struct SendMessageQueue {
    Mutex mutex;
    std::vector<QueuedMessage> messages;
};

/// How delivery reaches game objects and script behaviours; the object model and the scripting
/// bridge provide it. Called on the main thread with the queue's lock held.
class PluginMessageReceiver {
public:
    virtual ~PluginMessageReceiver() {}
    /// The game object of the transform found at the path, among active game objects; null
    /// when there is none.
    virtual GameObject* FindActiveGameObject(const char* path) = 0;
    /// Offers the call to every script behaviour of the game object in component order; false
    /// when none of them has the method.
    virtual bool SendMessageToGameObject(GameObject& gameObject, const char* methodName,
                                         ScriptingObjectPtr argument) = 0;
};

/// Without a receiver every message is reported as not found.
void SetPluginMessageReceiver(PluginMessageReceiver* receiver);

/// Any thread. Null names are stored as empty, and so is a null message text.
extern "C" void QueueSendMessage(const char* gameObjectName, const char* methodName, const char* message);
/// The process-wide queue, made on first use and never destroyed.
SendMessageQueue& GetSendMessageQueue();
/// Main thread, once a frame: delivers the messages queued when the pass began, in queueing
/// order, then those their handlers queued on the main thread, and removes them. A message that
/// a handler of a message of the second kind queues waits for the next pass, so a handler that
/// always queues again cannot keep the frame from ending; one queued on another thread waits for
/// the pass's lock, and so for the next pass.
void SendMessage(SendMessageQueue& queue);
/// The managed value of an argument: a boxed Int32 or Single, a string, an object array of the
/// converted elements, or null for other kinds, for nesting deeper than ten levels and when no
/// scripting runtime runs. Main thread.
ScriptingObjectPtr ConvertMessageArgument(const MessageArgument& argument);
