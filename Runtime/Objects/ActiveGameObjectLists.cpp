// The active game-object lists and their nodes.
#include "Runtime/Objects/ActiveGameObjectLists.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
ActiveGameObjectLists* s_ActiveGameObjectLists;
}

void GameObjectListNode::Unlink()
{
    if (next == nullptr)
        return;
    previous->next = next;
    next->previous = previous;
    previous = nullptr;
    next = nullptr;
}

GameObjectList::GameObjectList()
{
    m_Root.previous = &m_Root;
    m_Root.next = &m_Root;
}

GameObjectList::~GameObjectList()
{
    UnlinkAll();
}

void GameObjectList::PushBack(GameObjectListNode& node)
{
    node.Unlink();
    node.previous = m_Root.previous;
    node.next = &m_Root;
    m_Root.previous->next = &node;
    m_Root.previous = &node;
}

void GameObjectList::UnlinkAll()
{
    while (!empty())
        m_Root.next->Unlink();
}

void CreateActiveGameObjectLists()
{
    if (s_ActiveGameObjectLists == nullptr)
        s_ActiveGameObjectLists = ORVEL_NEW(ActiveGameObjectLists, kMemBaseObject)();
}

void DestroyActiveGameObjectLists()
{
    if (s_ActiveGameObjectLists == nullptr)
        return;
    s_ActiveGameObjectLists->tagged.UnlinkAll();
    s_ActiveGameObjectLists->untagged.UnlinkAll();
    ORVEL_DELETE(s_ActiveGameObjectLists, kMemBaseObject);
    s_ActiveGameObjectLists = nullptr;
}

ActiveGameObjectLists* GetActiveGameObjectLists()
{
    return s_ActiveGameObjectLists;
}
