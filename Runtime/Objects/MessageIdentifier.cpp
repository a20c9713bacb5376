// The process-wide list of message identifiers. Identifiers join it from static initialisers,
// before any start-up callback runs, so the list is made of plain pointers that start out null
// and nodes charged to the Permanent label.
#include "Runtime/Objects/MessageIdentifier.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
MessageIdentifierListDetail::Node* s_FirstNode;
MessageIdentifierListDetail::Node* s_LastNode;
int s_NodeCount;

void AppendToList(MessageIdentifier* identifier)
{
    MessageIdentifierListDetail::Node* node = ORVEL_NEW(MessageIdentifierListDetail::Node, kMemPermanent)();
    if (node == nullptr)
        return;
    node->identifier = identifier;
    node->next = nullptr;
    if (s_LastNode != nullptr)
        s_LastNode->next = node;
    else
        s_FirstNode = node;
    s_LastNode = node;
    ++s_NodeCount;
}

void RemoveFromList(const MessageIdentifier* identifier)
{
    MessageIdentifierListDetail::Node* previous = nullptr;
    for (MessageIdentifierListDetail::Node* node = s_FirstNode; node != nullptr; previous = node, node = node->next)
    {
        if (node->identifier != identifier)
            continue;
        if (previous != nullptr)
            previous->next = node->next;
        else
            s_FirstNode = node->next;
        if (s_LastNode == node)
            s_LastNode = previous;
        ORVEL_DELETE(node, kMemPermanent);
        --s_NodeCount;
        return;
    }
}
}

MessageIdentifierListDetail::Node* MessageIdentifierListDetail::GetFirstNode()
{
    return s_FirstNode;
}

MessageIdentifier::MessageIdentifier(const char* name, int options, int parameterType, const char* parameterClassName)
    : m_Name(name),
      m_ParameterClassName(parameterClassName),
      m_MessageID(-1),
      m_ParameterType(parameterType),
      m_Options(options),
      m_IsListed(true)
{
    AppendToList(this);
}

MessageIdentifier::MessageIdentifier()
    : m_Name(nullptr),
      m_ParameterClassName(nullptr),
      m_MessageID(-1),
      m_ParameterType(kMessageParameterNone),
      m_Options(kSendToScripts),
      m_IsListed(false)
{
}

MessageIdentifier::MessageIdentifier(const MessageIdentifier& other)
    : m_Name(other.m_Name),
      m_ParameterClassName(other.m_ParameterClassName),
      m_MessageID(other.m_MessageID),
      m_ParameterType(other.m_ParameterType),
      m_Options(other.m_Options),
      m_IsListed(false)
{
}

MessageIdentifier& MessageIdentifier::operator=(const MessageIdentifier& other)
{
    // The listed state belongs to the object, not to its value.
    m_Name = other.m_Name;
    m_ParameterClassName = other.m_ParameterClassName;
    m_MessageID = other.m_MessageID;
    m_ParameterType = other.m_ParameterType;
    m_Options = other.m_Options;
    return *this;
}

MessageIdentifier::~MessageIdentifier()
{
    if (m_IsListed)
        RemoveFromList(this);
}

void DestroyMessageIdentifierList()
{
    // An identifier destroyed later finds no node of its own and leaves the list alone.
    while (s_FirstNode != nullptr)
    {
        MessageIdentifierListDetail::Node* next = s_FirstNode->next;
        ORVEL_DELETE(s_FirstNode, kMemPermanent);
        s_FirstNode = next;
    }
    s_LastNode = nullptr;
    s_NodeCount = 0;
}

int GetListedMessageIdentifierCount()
{
    return s_NodeCount;
}
