// The list's search: the class registry's sorted search of the live objects, made again only
// when objects joined the map since.
#include "Runtime/Objects/LiveObjectList.h"

LiveObjectList::LiveObjectList(int classID, MemoryLabel label)
    : m_ClassID(classID), m_InstanceIDs(label), m_Registrations(0), m_Searched(false)
{
}

void LiveObjectList::Update()
{
    const uint64_t registrations = InstanceIDMap::RegistrationCount();
    if (m_Searched && registrations == m_Registrations)
        return;
    m_InstanceIDs.resize_uninitialized(0);
    Object::FindAllDerivedObjects(m_ClassID, &m_InstanceIDs, true);
    m_Registrations = registrations;
    m_Searched = true;
}
