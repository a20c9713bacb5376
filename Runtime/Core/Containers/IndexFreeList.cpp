// ID free list threaded through an array.
#include "Runtime/Core/Containers/IndexFreeList.h"

IndexFreeList::IndexFreeList()
    : m_Entries(kMemDynamicArray)
    , m_Head(1)
{
    m_Entries.push_back(2);
}

int32_t IndexFreeList::Allocate()
{
    if (size_t(m_Head) == m_Entries.size())
        m_Entries.push_back(m_Head + 1);
    int32_t id = m_Head;
    m_Head = m_Entries[size_t(id)];
    return id;
}

void IndexFreeList::Free(int32_t id)
{
    if (id <= 0 || size_t(id) >= m_Entries.size())
        return;  // never handed out: writing it would land outside the list
    m_Entries[size_t(id)] = m_Head;
    m_Head = id;
}
