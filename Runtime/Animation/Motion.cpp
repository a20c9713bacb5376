/*
 * Puts the motion class into the class registry, registering its named-object base first if that
 * is still missing.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/Objects/ClassRegistry.h"

void RegisterClass_Motion()
{
    if (!Object::IsClassIDRegistered(NamedObject::kClassID))
        RegisterClass_NamedObject();
    Object::RegisterClass(Motion::kClassID, NamedObject::kClassID, "Motion", sizeof(Motion), CreateNothing, true);
}
