// The open list: a min-heap on the nodes' totals, two children per slot.
#include "Runtime/Navigation/Core/NavOpenList.h"

#include <new>

#include "Runtime/Navigation/Core/NavMemory.h"

// Keeps search nodes ordered by their totals in one array, where the parent of slot s is (s - 1) /
// 2 and slot 0 holds the smallest. push and raise bring a node up through siftUp, and pop refills
// slot 0 through siftDown, which itself ends in siftUp. The heap stores pointers and reads totals
// live, so a caller that lowers the total of a queued node must call raise before the next push or
// pop.
NavOpenList* NavOpenList::create(int capacity)
{
    if (capacity < 1)
        return nullptr;
    void* memory = allocNavMemory(sizeof(NavOpenList));
    if (memory == nullptr)
        return nullptr;
    NavOpenList* list = new (memory) NavOpenList();
    // With capacity 4 the array gets 5 slots: push still accepts at size 4 and refuses at size 5.
    list->m_Heap = static_cast<NavSearchNode**>(allocNavMemory(sizeof(NavSearchNode*) * (size_t(capacity) + 1)));
    list->m_Capacity = capacity;
    list->m_Size = 0;
    if (list->m_Heap == nullptr) {
        destroy(list);
        return nullptr;
    }
    return list;
}

void NavOpenList::destroy(NavOpenList* list)
{
    if (list == nullptr)
        return;
    freeNavMemory(list->m_Heap);
    list->~NavOpenList();
    freeNavMemory(list);
}

bool NavOpenList::push(NavSearchNode* node)
{
    if (m_Size > m_Capacity)
        return false;
    siftUp(m_Size++, node);
    return true;
}

NavSearchNode* NavOpenList::pop()
{
    if (m_Size == 0)
        return nullptr;
    NavSearchNode* top = m_Heap[0];
    --m_Size;
    if (m_Size > 0)
        siftDown(0, m_Heap[m_Size]);
    return top;
}

bool NavOpenList::raise(NavSearchNode* node)
{
    // siftUp records no slot in the node, so finding it takes a linear scan.
    for (int slot = 0; slot < m_Size; ++slot) {
        if (m_Heap[slot] == node) {
            siftUp(slot, node);
            return true;
        }
    }
    return false;
}

void NavOpenList::siftUp(int slot, NavSearchNode* node)
{
    while (slot > 0) {
        int parent = (slot - 1) / 2;
        if (!(m_Heap[parent]->total > node->total))
            break;
        m_Heap[slot] = m_Heap[parent];
        slot = parent;
    }
    m_Heap[slot] = node;
}

void NavOpenList::siftDown(int slot, NavSearchNode* node)
{
    // The gap runs down to a leaf without looking at node's total, so the closing siftUp is what
    // restores the order. Popping from totals 1, 3, 2, 9 lifts 2 to slot 0 and puts 9 in slot 2.
    int child = 2 * slot + 1;
    while (child < m_Size) {
        if (child + 1 < m_Size && m_Heap[child + 1]->total < m_Heap[child]->total)
            ++child;
        m_Heap[slot] = m_Heap[child];
        slot = child;
        child = 2 * slot + 1;
    }
    siftUp(slot, node);
}
