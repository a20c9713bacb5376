// Making one element of the element class and writing its fields with the script-field commands
// of the depth the element lies at.
#include "Tools/DataBuilder/ScriptElementDefaults.h"

#include <algorithm>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"
#include "Tools/DataBuilder/ScriptEnumValues.h"

bool WriteDefaultScriptElement(ScriptingClassPtr scriptClass, const std::string& elementPath,
                               std::vector<uint8_t>& bytes)
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr elementClass = FindScriptFieldClass(scriptClass, elementPath);
    if (manager == nullptr || elementClass == nullptr || !IsSerializableNestedClass(elementClass))
        return false;
    // The script's own fields are walked at depth 0; each field of the path goes one deeper.
    const int depth = 1 + int(std::count(elementPath.begin(), elementPath.end(), '.'));
    ScriptFieldCommandList commands;
    BuildScriptFieldCommands(elementClass, manager->GetCommonClasses(), depth, kScriptFieldWriteKey, commands);

    // A struct element is a zeroed box; a class element runs its constructor.
    ScriptingObjectPtr element = NewScriptingObject(elementClass);
    if (element == nullptr)
        return false;
    if (!mono_class_is_valuetype(elementClass))
        RunDefaultConstructor(element);

    dynamic_array<uint8_t> written(kMemSerialization);
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.SetCacheWriter(sink);
    ScriptFieldContext context;
    context.boxed = true;
    context.data = element;
    ScriptFieldCommandCursor cursor(commands.data(), commands.size());
    ExecuteScriptFieldCommands(cursor, &transfer, context);
    transfer.GetCachedWriter().FinishWriting();
    bytes.assign(written.begin(), written.end());
    return true;
}
