// Engine messages: the static identifier of each named event, the process-wide list the
// identifiers join when they are constructed, and the three-word data passed with a message.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

class Object;

/// Option bits of a message.
enum MessageOptions {
    kMessageNoOptions = 0,
    /// Also delivered to scripts (the script component's general handler takes it).
    kSendToScripts = 1,
    /// Left out of the run-time registry: the message keeps ID -1.
    kDontRegisterMessage = 2,
    /// Scripts do not receive it while their behaviour is disabled.
    kDontSendToDisabledBehaviours = 4
};

/// Parameter types that are not class IDs (class IDs 0-235 name an engine object of that class;
/// 0 also serves messages without an argument).
enum MessageParameterType {
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    /// A character-controller hit record; scripts may declare any parameter type for it.
    kMessageParameterControllerHit = 100003,
    kMessageParameterCollision = 100004,
    /// Data for native handlers only.
    kMessageParameterNativeVelocityChange = 100005,
    kMessageParameterNativeAnimatorMove = 100006,
    kMessageParameterCollision2D = 100007
};

/// One engine message. The static identifiers live in EngineMessages.cpp and join the identifier
/// list in construction order; the registry numbers them at start-up. Copies stay out of the list.
class MessageIdentifier {
public:
    /// Stores the fields with ID -1 and appends the identifier to the process-wide list.
    MessageIdentifier(const char* name, int options, int parameterType = kMessageParameterNone,
                      const char* parameterClassName = nullptr);
    /// An unnamed message: no class name, ID -1, type 0, options kSendToScripts. Not listed.
    MessageIdentifier();
    MessageIdentifier(const MessageIdentifier& other);
    MessageIdentifier& operator=(const MessageIdentifier& other);
    /// A listed identifier leaves the list.
    ~MessageIdentifier();

    const char* GetName() const { return m_Name; }
    /// The managed value type in the engine namespace a script method may take, or null.
    const char* GetParameterClassName() const { return m_ParameterClassName; }
    /// -1 until the registry numbers the messages, and for ever for kDontRegisterMessage.
    int GetMessageID() const { return m_MessageID; }
    int GetParameterType() const { return m_ParameterType; }
    int GetOptions() const { return m_Options; }

private:
    friend class MessageRegistry;

    const char* m_Name;
    const char* m_ParameterClassName;
    int32_t m_MessageID;
    int32_t m_ParameterType;
    int32_t m_Options;
    bool m_IsListed;
};

/// Calls `visit` with every listed identifier in construction order.
template <class Visit>
void ForEachListedMessageIdentifier(Visit visit);

/// Frees the list nodes (engine shut-down); the identifiers stay valid but are no longer listed.
void DestroyMessageIdentifierList();
/// Number of listed identifiers.
int GetListedMessageIdentifierCount();

/// The data passed by pointer with a message: the parameter type, the value, and a third word
/// that the engine's own senders leave 0. Objects and records travel as pointers in the value.
struct MessageData {
    int32_t type = kMessageParameterNone;
    intptr_t data = 0;
    intptr_t extra = 0;

    MessageData() = default;
    template <class T>
    MessageData(int parameterType, T value) : type(parameterType)
    {
        SetData(value);
    }

    template <class T>
    void SetData(T value)
    {
        if constexpr (std::is_pointer<T>::value)
            data = reinterpret_cast<intptr_t>(value);
        else if constexpr (std::is_same<T, float>::value)
        {
            int32_t bits;
            std::memcpy(&bits, &value, sizeof(bits));
            data = bits;
        }
        else
            data = static_cast<intptr_t>(value);
    }

    template <class T>
    T GetData() const
    {
        if constexpr (std::is_pointer<T>::value)
            return reinterpret_cast<T>(data);
        else if constexpr (std::is_same<T, float>::value)
        {
            int32_t bits = int32_t(data);
            float value;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        }
        else if constexpr (std::is_same<T, bool>::value)
            return data != 0;
        else
            return static_cast<T>(data);
    }
};

/// (receiver, message ID, message data).
typedef void (*MessageHandler)(Object* receiver, int messageID, MessageData& data);
/// Whether a general handler would find something to call for the message on this receiver.
typedef bool (*CanHandleMessageQuery)(Object* receiver, int messageID, MessageData& data);

namespace MessageIdentifierListDetail {
struct Node {
    MessageIdentifier* identifier;
    Node* next;
};
Node* GetFirstNode();
}

template <class Visit>
void ForEachListedMessageIdentifier(Visit visit)
{
    for (MessageIdentifierListDetail::Node* node = MessageIdentifierListDetail::GetFirstNode(); node != nullptr;
         node = node->next)
        visit(*node->identifier);
}
