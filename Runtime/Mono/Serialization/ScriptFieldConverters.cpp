// Converter tables of the read, write and remap kinds.
#include "Runtime/Mono/Serialization/ScriptFieldConverters.h"

ScriptFieldConverter GetScriptFieldConverter(ScriptFieldTransferKind kind, ScriptFieldRole role)
{
    return nullptr;
}

ScriptFieldConverter GetScriptArrayElementConverter(ScriptFieldTransferKind kind, ScriptFieldRole role)
{
    return nullptr;
}

ScriptFieldConverter GetScriptArrayWrapper(ScriptFieldTransferKind kind)
{
    return nullptr;
}

ScriptingObjectPtr InstanceIDToScriptingObject(int32_t instanceID, bool loadFlag, ScriptingClassPtr expectedClass)
{
    return nullptr;
}
