// NamedObject's name and registration (class 130, abstract).
#include "Runtime/Objects/NamedObject.h"

#include <cstring>

#include "Runtime/Objects/ClassRegistry.h"

// Stores a new name under the object's own memory label only when the text differs, and registers
// the class after its base, registering that first if needed.
void NamedObject::SetName(const char* name)
{
    if (std::strcmp(name, m_Name.c_str()) == 0)
        return;
    m_Name.Create(name, GetMemoryLabel());
}

void RegisterClass_NamedObject()
{
    if (!Object::IsClassIDRegistered(EditorExtension::kClassID))
        RegisterClass_EditorExtension();
    Object::RegisterClass(NamedObject::kClassID, EditorExtension::kClassID, "NamedObject", sizeof(NamedObject), CreateNothing, true);
}
