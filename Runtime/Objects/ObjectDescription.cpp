/*
 * Builds the message from a class-and-name part, then a file part that is added only when a path
 * is known.
 */
#include "Runtime/Objects/ObjectDescription.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PersistentManagerInterface.h"

EngineString DescribeObjectAndFile(const Object& object)
{
    const char* name = object.GetName();
    EngineString description = name != nullptr && name[0] != '\0'
                                   ? object.GetClassName() + " '" + name + "'"
                                   : "a " + object.GetClassName() + " without a name";
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    // Without a persistent manager the path is empty, just as for an object outside any file.
    const EngineString path = manager != nullptr ? manager->PathOfInstanceID(object.GetInstanceID()) : EngineString();
    if (!path.empty())
        description += " of '" + path + "'";
    return description;
}
