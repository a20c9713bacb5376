// Registration of EditorExtension (class 18, concrete).
#include "Runtime/Objects/EditorExtension.h"

#include "Runtime/Objects/ClassRegistry.h"

// Registers EditorExtension as a child of Object, registering Object first if needed, since the
// entry names it as its base.
void RegisterClass_EditorExtension()
{
    if (!Object::IsClassIDRegistered(kObjectClassID))
        RegisterClass_Object();
    Object::RegisterClass(EditorExtension::kClassID, kObjectClassID, "EditorExtension", sizeof(EditorExtension),
                          CreateObjectOfClass<EditorExtension>, false);
}
