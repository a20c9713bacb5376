// The open list of the polygon searches: a binary min-heap of search nodes on their total cost,
// made once at a fixed size. Its owner sizes it to the node pool, so it never holds more open
// nodes than the pool has nodes. Used by the thread that owns its query object.
#pragma once

#include "Runtime/Navigation/Core/NavSearchNodePool.h"

class NavOpenList {
public:
    /// Room for `capacity` nodes (at least 1); null when the memory cannot be had.
    static NavOpenList* create(int capacity);
    /// Null is ignored.
    static void destroy(NavOpenList* list);

    void clear() { m_Size = 0; }
    bool empty() const { return m_Size == 0; }
    int size() const { return m_Size; }
    int capacity() const { return m_Capacity; }
    /// The node in a heap slot (slot 0 holds the smallest total).
    NavSearchNode* at(int slot) const { return m_Heap[slot]; }

    /// False, with nothing changed, when the list already holds more than its capacity: the
    /// heap has room for capacity + 1 nodes, so one push past the capacity still fits.
    bool push(NavSearchNode* node);
    /// The node with the smallest total, taken off the list; null when the list is empty.
    NavSearchNode* pop();
    /// Moves a node whose total was lowered up to its place; false when it is not in the list.
    bool raise(NavSearchNode* node);

    /// Places a node at or above a slot, moving parents with a larger total down.
    void siftUp(int slot, NavSearchNode* node);
    /// Places a node at or below a slot, moving the smaller child up (the left one of equals),
    /// then sifts it up from where it ended.
    void siftDown(int slot, NavSearchNode* node);

private:
    NavOpenList() = default;

    NavSearchNode** m_Heap;
    int m_Capacity;
    int m_Size;
};
