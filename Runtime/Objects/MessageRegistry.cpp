// Message numbering, handler registration, inheritance of handlers along the class tree and the
// support bit table; the process-wide registry and delivery to one object.
#include "Runtime/Objects/MessageRegistry.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ActiveGameObjectLists.h"
#include "Runtime/Objects/Object.h"

namespace {
// Numbers the listed messages, collects handlers per class in a registration array, merges
// inherited handlers into it and turns the result into forwarders plus a bit table of class and
// message pairs. Control runs in a fixed order: CreateMessageRegistry assigns the IDs, handlers
// are then registered against those IDs, and BuildMessageHandlerTables freezes them for delivery.
// Sending tests the support bit first and only then looks up the handler. All of it hangs on one
// process-wide pointer, and a send does nothing while that pointer is null or the tables are
// empty.
MessageRegistry* s_MessageRegistry;


// Never shrinks, so entries already stored survive a smaller request. Growing an empty array for
// message ID 5 gives 6 entries, with 0 to 4 holding the fill value.
template <class T>
void GrowTo(dynamic_array<T>& array, size_t count, const T& value)
{
    if (array.size() < count)
        array.resize_initialized(count, value);
}

// Scans downwards so the first hit is the highest. The -1 for no registered class makes the
// caller's table size, highest + 1, come out as 0.
int GetHighestRegisteredClassID()
{
    for (int classID = kClassCount - 1; classID >= 0; --classID)
        if (Object::IsClassIDRegistered(classID))
            return classID;
    return -1;
}
}

MessageForwarder::MessageForwarder() : m_GeneralHandler(nullptr), m_CanHandleMessage(nullptr)
{
    m_Handlers.set_memory_label(kMemNewDelete);
    m_HandlerParameterTypes.set_memory_label(kMemNewDelete);
}

// The message options are not checked here, so a general handler would also receive messages that
// lack kSendToScripts. The support bit, set through HasMessageCallback, is what keeps those away.
void MessageForwarder::HandleMessage(Object* receiver, int messageID, MessageData& data) const
{
    MessageHandler handler = GetHandler(messageID);
    if (handler == nullptr)
        handler = m_GeneralHandler;
    if (handler != nullptr)
        handler(receiver, messageID, data);
}

bool MessageForwarder::HasMessageCallback(const MessageIdentifier& message) const
{
    if (GetHandler(message.GetMessageID()) != nullptr)
        return true;
    return m_GeneralHandler != nullptr && (message.GetOptions() & kSendToScripts) != 0;
}

// Answers for one receiver, where HasMessageCallback answers for the whole class: a specific
// handler settles it at once, and only the general handler's query looks at the object.
bool MessageForwarder::WillHandleMessage(Object* receiver, const MessageIdentifier& message) const
{
    if (GetHandler(message.GetMessageID()) != nullptr)
        return true;
    if (m_GeneralHandler == nullptr || (message.GetOptions() & kSendToScripts) == 0)
        return false;
    // A class that inherited its general handler has no query of its own: it takes everything.
    if (m_CanHandleMessage == nullptr)
        return true;
    // The query gets blank data, so its answer can't depend on the argument that a real send would
    // carry.
    MessageData empty;
    return m_CanHandleMessage(receiver, message.GetMessageID(), empty);
}

// A second registration for the same ID replaces the first. Both arrays grow together, so a
// handler and its parameter type share one index.
void MessageForwarder::RegisterMessageCallback(int messageID, MessageHandler handler, int parameterType)
{
    if (messageID < 0)
        return;
    GrowTo(m_Handlers, size_t(messageID) + 1, MessageHandler(nullptr));
    GrowTo(m_HandlerParameterTypes, size_t(messageID) + 1, int32_t(0));
    m_Handlers[size_t(messageID)] = handler;
    m_HandlerParameterTypes[size_t(messageID)] = parameterType;
}

void MessageForwarder::RegisterAllMessagesCallback(MessageHandler handler, CanHandleMessageQuery canHandle)
{
    m_GeneralHandler = handler;
    m_CanHandleMessage = canHandle;
}

// Fills gaps only, which is why callers must merge the nearest ancestor first. With 3 own entries
// and 7 in the base, both arrays grow to 7 and entries 0 to 2 change only where the own handler is
// null.
void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    const size_t count = m_Handlers.size() > base.m_Handlers.size() ? m_Handlers.size() : base.m_Handlers.size();
    GrowTo(m_Handlers, count, MessageHandler(nullptr));
    GrowTo(m_HandlerParameterTypes, count, int32_t(0));
    for (size_t i = 0; i < base.m_Handlers.size(); ++i)
    {
        if (m_Handlers[i] == nullptr && base.m_Handlers[i] != nullptr)
        {
            // The type has to travel with its handler, because BuildSupportTable compares it with
            // the message's declared type.
            m_Handlers[i] = base.m_Handlers[i];
            m_HandlerParameterTypes[i] = base.m_HandlerParameterTypes[i];
        }
    }
    if (m_GeneralHandler == nullptr)
        m_GeneralHandler = base.m_GeneralHandler;
}

// The arrays reach only as far as the highest ID registered or merged, so a valid message ID can
// lie past their end and simply has no handler.
MessageHandler MessageForwarder::GetHandler(int messageID) const
{
    if (messageID < 0 || size_t(messageID) >= m_Handlers.size())
        return nullptr;
    return m_Handlers[size_t(messageID)];
}

int MessageForwarder::GetHandlerParameterType(int messageID) const
{
    if (messageID < 0 || size_t(messageID) >= m_HandlerParameterTypes.size())
        return 0;
    return m_HandlerParameterTypes[size_t(messageID)];
}

MessageRegistry::MessageRegistry()
    : m_SupportedMessages(kMemNewDelete),
      m_Forwarders(kMemNewDelete),
      m_ClassCount(0),
      m_MessageCount(0),
      m_Messages(kMemNewDelete),
      m_Registration(kMemNewDelete),
      m_HighestComponentClassID(-1)
{
}

// The map sorts by name, and a message's ID is its position in that order. Identifiers listed as
// B, A, B give definitions B, A; A becomes 0 and both B identifiers get 1. The map keys and the
// numbered copies hold the name pointers themselves, so the names must outlive the registry.
void MessageRegistry::AssignMessageIDs()
{
    // The first definition of each name, by name.
    MessageNameMap firstDefinitions;
    dynamic_array<MessageIdentifier*> definitions(kMemNewDelete);
    ForEachListedMessageIdentifier([&](MessageIdentifier& identifier) {
        if ((identifier.GetOptions() & kDontRegisterMessage) != 0)
            return;
        MessageNameMap::iterator found = firstDefinitions.find(identifier.GetName());
        if (found == firstDefinitions.end())
        {
            firstDefinitions.insert(MessageNameMap::value_type(identifier.GetName(), int(definitions.size())));
            definitions.push_back(&identifier);
            return;
        }
        const MessageIdentifier& first = *definitions[size_t(found->second)];
        // A null class name compares as an empty string, since strcmp can't take null.
        const char* firstClass = first.GetParameterClassName() != nullptr ? first.GetParameterClassName() : "";
        const char* otherClass = identifier.GetParameterClassName() != nullptr ? identifier.GetParameterClassName() : "";
        if (first.GetParameterType() != identifier.GetParameterType() || std::strcmp(firstClass, otherClass) != 0)
            ErrorString(FormatString("There are conflicting definitions of the message: %s. The parameter of one message "
                                     "has to be the same across all definitions of that message.",
                                     identifier.GetName())
                            .c_str());
        if (first.GetOptions() != identifier.GetOptions())
            ErrorString(FormatString("There are conflicting options of the message: %s", identifier.GetName()).c_str());
    });

    m_Messages.clear();
    // The default constructor and the assignment below both leave the copies unlisted, so this
    // array never alters the identifier list.
    m_Messages.resize_initialized(firstDefinitions.size(), MessageIdentifier());
    m_MessageIDByName.clear();
    int messageID = 0;
    for (MessageNameMap::const_iterator i = firstDefinitions.begin(); i != firstDefinitions.end(); ++i, ++messageID)
    {
        m_MessageIDByName.insert(MessageNameMap::value_type(i->first, messageID));
        m_Messages[size_t(messageID)] = *definitions[size_t(i->second)];
        // Must follow the assignment, which copies the identifier's earlier ID as well.
        m_Messages[size_t(messageID)].m_MessageID = messageID;
    }
    m_MessageCount = int32_t(m_Messages.size());

    // Writes the ID to duplicates too, so a sender may use whichever definition of the name it
    // has.
    ForEachListedMessageIdentifier([&](MessageIdentifier& identifier) {
        MessageNameMap::const_iterator found = m_MessageIDByName.find(identifier.GetName());
        if (found != m_MessageIDByName.end())
            identifier.m_MessageID = found->second;
    });
}

// Computed on first use and cached, with -1 meaning not yet known. It relies on the last class
// found having the highest ID; an empty result is stored as 0, so the search isn't repeated.
int MessageRegistry::GetHighestComponentClassID()
{
    if (m_HighestComponentClassID < 0)
    {
        dynamic_array<int> componentClasses(kMemTempAlloc);
        Object::FindDerivedClasses(kComponentClassID, componentClasses, false);
        m_HighestComponentClassID = componentClasses.empty() ? 0 : componentClasses.back();
    }
    return m_HighestComponentClassID;
}

// After a true return, the class ID is a valid index into m_Registration. If the highest component
// class were 50, class 130 would need 131 entries.
bool MessageRegistry::PrepareRegistration(int classID)
{
    if (classID < 0 || classID >= kClassCount)
    {
        ErrorString(FormatString("Message handlers of class ID %d can not be registered", classID).c_str());
        return false;
    }
    const int highest = classID > GetHighestComponentClassID() ? classID : GetHighestComponentClassID();
    GrowTo(m_Registration, size_t(highest) + 1, MessageForwarder());
    return true;
}

void MessageRegistry::RegisterHandler(int classID, const MessageIdentifier& message, MessageHandler handler,
                                      int parameterType)
{
    if (!PrepareRegistration(classID))
        return;
    // Handlers are indexed by ID, so the messages have to be numbered before classes register
    // theirs.
    if (message.GetMessageID() < 0)
    {
        ErrorString(FormatString("The message %s is not numbered and can not get a handler",
                                 message.GetName() != nullptr ? message.GetName() : "")
                        .c_str());
        return;
    }
    m_Registration[size_t(classID)].RegisterMessageCallback(message.GetMessageID(), handler, parameterType);
}

void MessageRegistry::RegisterAllMessagesHandler(int classID, MessageHandler handler, CanHandleMessageQuery canHandle)
{
    if (!PrepareRegistration(classID))
        return;
    m_Registration[size_t(classID)].RegisterAllMessagesCallback(handler, canHandle);
}

void MessageRegistry::BuildHandlerTables()
{
    const int highest = GetHighestRegisteredClassID();
    // Covers every registered class, so the ancestor indexing below stays in range even for
    // classes that registered no handler.
    m_Registration.resize_initialized(size_t(highest + 1), MessageForwarder());

    for (int classID = 0; classID <= highest; ++classID)
    {
        if (!Object::IsClassIDRegistered(classID))
            continue;
        // Nearest ancestor first, so a class's own handler beats its parent's, and the parent's
        // beats the grandparent's. Object itself is never visited.
        for (int ancestor = Object::GetSuperClassID(classID); ancestor != 0; ancestor = Object::GetSuperClassID(ancestor))
            m_Registration[size_t(classID)].AddBaseMessages(m_Registration[size_t(ancestor)]);
    }
    // Has to run before the clear, as it copies the merged registrations into m_Forwarders.
    // Another build would start from only what was registered since this one.
    BuildSupportTable();
    m_Registration.clear();
}

void MessageRegistry::BuildSupportTable()
{
    m_Forwarders = m_Registration;
    m_ClassCount = int32_t(m_Forwarders.size());
    m_MessageCount = int32_t(m_Messages.size());
    // One bit per pair, rounded up to whole 32-bit words: 231 classes and 100 messages need 23100
    // bits, or 722 words.
    const size_t bitCount = size_t(m_ClassCount) * size_t(m_MessageCount);
    m_SupportedMessages.clear();
    m_SupportedMessages.resize_initialized((bitCount + 31) / 32, 0);

    for (int classID = 0; classID < m_ClassCount; ++classID)
    {
        const MessageForwarder& forwarder = m_Forwarders[size_t(classID)];
        for (int messageID = 0; messageID < m_MessageCount; ++messageID)
        {
            const MessageIdentifier& message = m_Messages[size_t(messageID)];
            if (!forwarder.HasMessageCallback(message))
                continue;
            const int expected = forwarder.GetHandlerParameterType(messageID);
            // An expected type of 0 means none was declared and skips the check. On a mismatch the
            // bit stays clear, so SendEngineMessageToObject won't deliver that message to the
            // class.
            if (expected != 0 && expected != message.GetParameterType())
            {
                ErrorString(FormatString("The message: %s in the class with classID: %d uses a parameter type that is "
                                         "different from the message's parameter type: %d != %d.",
                                         message.GetName(), classID, expected, message.GetParameterType())
                                .c_str());
                continue;
            }
            // IsSupported and SetSupported use the same formula, so all three must change
            // together. With 231 classes, class 3 and message 2 give bit 465, which is word 14,
            // bit 17.
            const uint32_t bit = uint32_t(classID) + uint32_t(messageID) * uint32_t(m_ClassCount);
            m_SupportedMessages[bit >> 5] |= 1u << (bit & 31);
        }
    }
}

// Ignores the support bit, so a message muted through SetSupported can still report true here.
bool MessageRegistry::WillHandleMessage(Object* receiver, int classID, int messageID) const
{
    const MessageForwarder* forwarder = GetForwarder(classID);
    if (forwarder == nullptr || messageID < 0 || messageID >= m_MessageCount)
        return false;
    return forwarder->WillHandleMessage(receiver, m_Messages[size_t(messageID)]);
}

const char* MessageRegistry::GetMessageName(int messageID) const
{
    if (messageID < 0 || messageID >= int(m_Messages.size()))
        return nullptr;
    return m_Messages[size_t(messageID)].GetName();
}

const char* MessageRegistry::GetMessageParameterClassName(int messageID) const
{
    if (messageID < 0 || messageID >= int(m_Messages.size()))
        return nullptr;
    return m_Messages[size_t(messageID)].GetParameterClassName();
}

MessageIdentifier MessageRegistry::GetMessageIdentifier(int messageID) const
{
    if (messageID < 0 || messageID >= int(m_Messages.size()))
        return MessageIdentifier();
    return m_Messages[size_t(messageID)];
}

int MessageRegistry::FindMessageID(const char* name) const
{
    if (name == nullptr)
        return -1;
    MessageNameMap::const_iterator found = m_MessageIDByName.find(name);
    return found == m_MessageIDByName.end() ? -1 : found->second;
}

// The pointer leads into m_Forwarders and must not be kept across a rebuild or the registry's
// destruction. The class count is 0 until the tables are built, so every ID gives null before
// then.
const MessageForwarder* MessageRegistry::GetForwarder(int classID) const
{
    if (classID < 0 || classID >= m_ClassCount)
        return nullptr;
    return &m_Forwarders[size_t(classID)];
}

// Pointers from an earlier GetMessageRegistry call are invalid after this.
void CreateMessageRegistry()
{
    ORVEL_DELETE(s_MessageRegistry, kMemNewDelete);
    s_MessageRegistry = ORVEL_NEW(MessageRegistry, kMemNewDelete)();
    if (s_MessageRegistry != nullptr)
        s_MessageRegistry->AssignMessageIDs();
}

void BuildMessageHandlerTables()
{
    if (s_MessageRegistry == nullptr)
    {
        ErrorString("The message handler tables are built before the message registry exists");
        return;
    }
    s_MessageRegistry->BuildHandlerTables();
}

MessageRegistry* GetMessageRegistry()
{
    return s_MessageRegistry;
}

void DestroyMessageRegistry()
{
    DestroyActiveGameObjectLists();
    ORVEL_DELETE(s_MessageRegistry, kMemNewDelete);
    // Cleared so that later sends return early instead of reaching the freed registry.
    s_MessageRegistry = nullptr;
}

void SendEngineMessageToObject(Object* object, const MessageIdentifier& message, MessageData& data)
{
    const MessageRegistry* registry = s_MessageRegistry;
    if (object == nullptr || registry == nullptr)
        return;
    const int classID = object->GetCachedClassID();
    // An unnumbered message has ID -1, which becomes a huge unsigned value in IsSupported and
    // fails its range check.
    if (registry->IsSupported(classID, message.GetMessageID()))
        registry->HandleMessage(object, classID, message.GetMessageID(), data);
}

void SendEngineMessageToObject(Object* object, const MessageIdentifier& message)
{
    MessageData empty;
    SendEngineMessageToObject(object, message, empty);
}
