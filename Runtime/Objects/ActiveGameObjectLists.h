// The two lists of game objects that are active in the hierarchy (tagged and untagged) that tag
// searches walk. Each game object carries its own node, so linking and unlinking never allocate.
// Main thread only.
#pragma once

class GameObject;

/// A game object's place in an active list; unlinked when both links are null.
struct GameObjectListNode {
    GameObjectListNode* previous = nullptr;
    GameObjectListNode* next = nullptr;
    GameObject* owner = nullptr;

    bool IsInList() const { return next != nullptr; }
    /// Takes the node out of whatever list holds it; nothing when it is in none.
    void Unlink();
};

/// A circular doubly linked list of game objects through their own nodes.
class GameObjectList {
public:
    GameObjectList();
    ~GameObjectList();
    GameObjectList(const GameObjectList&) = delete;
    GameObjectList& operator=(const GameObjectList&) = delete;

    /// Appends an unlinked node at the tail.
    void PushBack(GameObjectListNode& node);
    /// Unlinks every node.
    void UnlinkAll();
    bool empty() const { return m_Root.next == &m_Root; }

    class const_iterator {
    public:
        explicit const_iterator(const GameObjectListNode* node) : m_Node(node) {}
        GameObject* operator*() const { return m_Node->owner; }
        const_iterator& operator++()
        {
            m_Node = m_Node->next;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_Node == other.m_Node; }
        bool operator!=(const const_iterator& other) const { return m_Node != other.m_Node; }

    private:
        const GameObjectListNode* m_Node;
    };
    const_iterator begin() const { return const_iterator(m_Root.next); }
    const_iterator end() const { return const_iterator(&m_Root); }

private:
    GameObjectListNode m_Root;
};

struct ActiveGameObjectLists {
    /// Game objects whose tag is not 0.
    GameObjectList tagged;
    /// Game objects with tag 0 ("Untagged").
    GameObjectList untagged;
};

/// The start-up function of class 1's registration hook.
void CreateActiveGameObjectLists();
/// Unlinks every node, then frees the lists.
void DestroyActiveGameObjectLists();
/// Null while the lists do not exist; game objects then stay unlinked.
ActiveGameObjectLists* GetActiveGameObjectLists();
