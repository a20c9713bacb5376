// User lists: linking, swap-removal with the moved link's partner told its new index, clearing
// and the message walk.
#include "Runtime/Objects/UserList.h"

#include "Runtime/Objects/MessageRegistry.h"

void UserListNode::SetTarget(UserList* list)
{
    // Has to precede reading the size: if the node is already linked to this same list, leaving it
    // shortens the list and changes the index the new link gets.
    Clear();
    if (list == nullptr)
        return;
    m_Target = list;
    m_Index = int32_t(list->m_Links.size());
    UserListLink link;
    link.partner.node = this;
    link.partnerIndex = -1;
    list->m_Links.push_back(link);
}

void UserListNode::Clear()
{
    if (m_Target != nullptr)
        m_Target->RemoveLink(m_Index);
    m_Target = nullptr;
    m_Index = -1;
}

void UserList::AddUser(UserList& other)
{
    // A list linked to itself would hold two links claiming the same partner index.
    if (&other == this)
        return;
    // Both sizes are taken before either push, as each is the index the new link will have. With 2
    // links here and 5 in the other list, link 2 here stores partner index 5 and link 5 there
    // stores 2.
    const int32_t ownCount = int32_t(m_Links.size());
    const int32_t otherCount = int32_t(other.m_Links.size());
    UserListLink toOther;
    toOther.partner.list = &other;
    toOther.partnerIndex = otherCount;
    m_Links.push_back(toOther);
    UserListLink toThis;
    toThis.partner.list = this;
    toThis.partnerIndex = ownCount;
    other.m_Links.push_back(toThis);
}

// Does not touch the partner of the removed link; the caller has to reset or remove that side.
void UserList::RemoveLink(int index)
{
    if (index < 0 || size_t(index) >= m_Links.size())
        return;
    const size_t last = m_Links.size() - 1;
    if (size_t(index) != last)
    {
        const UserListLink moved = m_Links[last];
        m_Links[size_t(index)] = moved;
        if (moved.partnerIndex < 0)
            moved.partner.node->m_Index = index;
        else
            moved.partner.list->m_Links[size_t(moved.partnerIndex)].partnerIndex = index;
    }
    m_Links.pop_back();
}

void UserList::Clear()
{
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        // Read afresh on each pass, because RemoveLink on a partner may move another link that
        // points back here and rewrite its partnerIndex in this array. For the same reason the
        // array keeps its size until the loop ends.
        const UserListLink link = m_Links[i];
        if (link.partnerIndex < 0)
        {
            link.partner.node->m_Target = nullptr;
            link.partner.node->m_Index = -1;
        }
        else
        {
            link.partner.list->RemoveLink(link.partnerIndex);
        }
    }
    m_Links.clear();
}

Object* UserList::GetPartnerOwner(int index) const
{
    const UserListLink& link = m_Links[size_t(index)];
    return link.partnerIndex < 0 ? link.partner.node->m_Owner : link.partner.list->m_Owner;
}

void UserList::SendMessage(const MessageIdentifier& message)
{
    MessageData empty;
    SendMessage(message, empty);
}

void UserList::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    for (size_t count = m_Links.size(); count > 0;)
    {
        SendEngineMessageToObject(GetPartnerOwner(int(count - 1)), message, data);
        // Clamps to what is left: if the receiver at index 9 of 10 removes five links, the walk
        // goes on at index 4. Links added meanwhile are not visited.
        count = m_Links.size() < count - 1 ? m_Links.size() : count - 1;
    }
}
