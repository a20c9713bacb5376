// An intrusive circular doubly linked list: each owner carries its node, so linking and
// unlinking never allocate. A node is in at most one list; it is unlinked when both links are
// null. Not thread-safe.
#pragma once

template <class T>
class List;

template <class T>
class ListNode {
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    /// Unlinks the node first.
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    /// Takes the node out of whatever list holds it; nothing when it is in none.
    void RemoveFromList()
    {
        if (m_Next == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }
    T* GetOwner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }

private:
    friend class List<T>;
    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

/// A list head: the nodes between its links, in order.
template <class T>
class List {
public:
    List()
    {
        m_Head.m_Prev = &m_Head;
        m_Head.m_Next = &m_Head;
    }
    /// Unlinks every node.
    ~List() { Clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    ListNode<T>* First() const { return IsEmpty() ? nullptr : m_Head.m_Next; }

    /// Unlinks the node from wherever it is and appends it.
    void PushBack(ListNode<T>& node)
    {
        node.RemoveFromList();
        node.m_Prev = m_Head.m_Prev;
        node.m_Next = &m_Head;
        m_Head.m_Prev->m_Next = &node;
        m_Head.m_Prev = &node;
    }

    /// Unlinks the node from wherever it is and puts it first.
    void PushFront(ListNode<T>& node)
    {
        node.RemoveFromList();
        node.m_Prev = &m_Head;
        node.m_Next = m_Head.m_Next;
        m_Head.m_Next->m_Prev = &node;
        m_Head.m_Next = &node;
    }

    /// Moves every node of `other` to the end of this list, in order; `other` ends empty.
    void SpliceBack(List& other)
    {
        if (&other == this || other.IsEmpty())
            return;
        ListNode<T>* first = other.m_Head.m_Next;
        ListNode<T>* last = other.m_Head.m_Prev;
        other.m_Head.m_Next = &other.m_Head;
        other.m_Head.m_Prev = &other.m_Head;
        first->m_Prev = m_Head.m_Prev;
        last->m_Next = &m_Head;
        m_Head.m_Prev->m_Next = first;
        m_Head.m_Prev = last;
    }

    /// Unlinks every node (links cleared).
    void Clear()
    {
        while (!IsEmpty())
            m_Head.m_Next->RemoveFromList();
    }

    int Count() const
    {
        int count = 0;
        for (const ListNode<T>* node = m_Head.m_Next; node != &m_Head; node = node->m_Next)
            ++count;
        return count;
    }

    /// Walks the owners in list order.
    class const_iterator {
    public:
        explicit const_iterator(const ListNode<T>* node) : m_Node(node) {}
        T* operator*() const { return m_Node->m_Owner; }
        const_iterator& operator++()
        {
            m_Node = m_Node->m_Next;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_Node == other.m_Node; }
        bool operator!=(const const_iterator& other) const { return m_Node != other.m_Node; }

    private:
        const ListNode<T>* m_Node;
    };
    const_iterator begin() const { return const_iterator(m_Head.m_Next); }
    const_iterator end() const { return const_iterator(&m_Head); }

private:
    ListNode<T> m_Head;
};
