// The message registry: message numbering, the handler table of every class (its own handlers
// merged with those inherited from its base classes) and the class x message bit table that lets
// a sender reject a receiver with one bit test. Built on the main thread during start-up and
// only read afterwards, without locks.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/MessageIdentifier.h"

/// The handler table of one class.
class MessageForwarder {
public:
    MessageForwarder();

    /// The class's own handler for the ID, else its general handler. Callers call it only where
    /// the support bit is set.
    void HandleMessage(Object* receiver, int messageID, MessageData& data) const;
    /// True for an own handler; with a general handler, true for messages sent to scripts.
    bool HasMessageCallback(const MessageIdentifier& message) const;
    /// Like HasMessageCallback, but a general handler is asked whether it would find a method.
    bool WillHandleMessage(Object* receiver, const MessageIdentifier& message) const;

    /// Sets the handler and its parameter type for the ID, growing both arrays.
    void RegisterMessageCallback(int messageID, MessageHandler handler, int parameterType);
    void RegisterAllMessagesCallback(MessageHandler handler, CanHandleMessageQuery canHandle);
    /// Takes the base's handlers (and parameter types) for every ID without an own handler, and
    /// the base's general handler when there is none; the can-handle query is not taken.
    void AddBaseMessages(const MessageForwarder& base);

    /// The handler for the ID (own or merged), or null.
    MessageHandler GetHandler(int messageID) const;
    /// The parameter type the handler for the ID expects; 0 where unset.
    int GetHandlerParameterType(int messageID) const;
    MessageHandler GetGeneralHandler() const { return m_GeneralHandler; }

private:
    dynamic_array<MessageHandler> m_Handlers;
    dynamic_array<int32_t> m_HandlerParameterTypes;
    MessageHandler m_GeneralHandler;
    CanHandleMessageQuery m_CanHandleMessage;
};

class MessageRegistry {
public:
    MessageRegistry();

    /// Numbers the listed identifiers by byte-wise name order (left-out ones keep -1) and writes
    /// each ID back into the identifiers. Conflicting definitions are logged; the first stays.
    void AssignMessageIDs();

    /// Records an own handler of the class. Class initialise functions call it, before the tables
    /// are built; later registrations do not reach the tables.
    void RegisterHandler(int classID, const MessageIdentifier& message, MessageHandler handler, int parameterType);
    /// Records the class's general handler for every message (the script component class).
    void RegisterAllMessagesHandler(int classID, MessageHandler handler, CanHandleMessageQuery canHandle);

    /// Merges inherited handlers and builds the support table from the registration array.
    void BuildHandlerTables();

    /// Whether objects of the class handle the message; false for IDs outside the tables.
    bool IsSupported(int classID, int messageID) const
    {
        if (uint32_t(classID) >= uint32_t(m_ClassCount) || uint32_t(messageID) >= uint32_t(m_MessageCount))
            return false;
        const uint32_t bit = uint32_t(classID) + uint32_t(messageID) * uint32_t(m_ClassCount);
        return (m_SupportedMessages[bit >> 5] >> (bit & 31)) & 1;
    }
    /// Sets or clears one bit of the support table (physics mutes the transform messages of its
    /// components while it writes their transforms); nothing for IDs outside the tables.
    void SetSupported(int classID, int messageID, bool supported)
    {
        if (uint32_t(classID) >= uint32_t(m_ClassCount) || uint32_t(messageID) >= uint32_t(m_MessageCount))
            return;
        const uint32_t bit = uint32_t(classID) + uint32_t(messageID) * uint32_t(m_ClassCount);
        if (supported)
            m_SupportedMessages[bit >> 5] |= 1u << (bit & 31);
        else
            m_SupportedMessages[bit >> 5] &= ~(1u << (bit & 31));
    }
    /// Hands the message to the class's forwarder. Only where IsSupported is true.
    void HandleMessage(Object* receiver, int classID, int messageID, MessageData& data) const
    {
        m_Forwarders[size_t(classID)].HandleMessage(receiver, messageID, data);
    }
    /// The forwarder's WillHandleMessage for the class and the numbered message; false outside the tables.
    bool WillHandleMessage(Object* receiver, int classID, int messageID) const;

    /// Null for IDs that are not numbered.
    const char* GetMessageName(int messageID) const;
    const char* GetMessageParameterClassName(int messageID) const;
    /// A copy of the numbered identifier; an unnamed identifier for other IDs.
    MessageIdentifier GetMessageIdentifier(int messageID) const;
    /// The ID of a numbered message by name, or -1.
    int FindMessageID(const char* name) const;

    /// Forwarders in the tables (231 in this program: the highest registered class ID plus one).
    int GetClassCount() const { return m_ClassCount; }
    /// Numbered messages.
    int GetMessageCount() const { return m_MessageCount; }
    /// The built forwarder of the class, or null outside the tables.
    const MessageForwarder* GetForwarder(int classID) const;

private:
    struct CStringLess {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    typedef std::map<const char*, int, CStringLess> MessageNameMap;

    /// Grows the registration array to cover the class and every component class.
    bool PrepareRegistration(int classID);
    int GetHighestComponentClassID();
    void BuildSupportTable();

    dynamic_array<uint32_t> m_SupportedMessages;
    dynamic_array<MessageForwarder> m_Forwarders;
    int32_t m_ClassCount;
    int32_t m_MessageCount;
    dynamic_array<MessageIdentifier> m_Messages;
    MessageNameMap m_MessageIDByName;

    /// Handlers collected while the classes initialise; moved into m_Forwarders by BuildHandlerTables.
    dynamic_array<MessageForwarder> m_Registration;
    int32_t m_HighestComponentClassID;
};

/// Allocates the registry (replacing any earlier one) and numbers the messages. Engine start-up,
/// right after the classes are registered.
void CreateMessageRegistry();
/// Builds the handler tables. Engine start-up with graphics, after the post-initialise hooks.
void BuildMessageHandlerTables();
/// Null before CreateMessageRegistry and after DestroyMessageRegistry.
MessageRegistry* GetMessageRegistry();
/// The clean-up function of class 1's registration hook: destroys the lists of active game
/// objects, then the registry with its tables and registration array.
void DestroyMessageRegistry();

/// Delivers the message to the object when its class (the class-ID bits of its flags word)
/// handles it; null objects and messages sent before the tables exist are ignored.
void SendEngineMessageToObject(Object* object, const MessageIdentifier& message, MessageData& data);
void SendEngineMessageToObject(Object* object, const MessageIdentifier& message);
