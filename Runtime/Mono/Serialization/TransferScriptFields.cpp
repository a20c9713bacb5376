// Running the command list of one transfer kind on a script instance.
#include "Runtime/Mono/Serialization/TransferScriptFields.h"

#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommandCache.h"

namespace {

// Gets the commands for `key` and runs them on the instance. With a cache, `klass` is not looked
// at; without one, the list is built for this call and needs both the class and the scripting
// manager. `key` must match the type behind `transfer`, since the converters cast the untyped
// pointer back.
void RunScriptFieldCommands(void* transfer, ScriptFieldTransferKey key, ScriptingObjectPtr instance,
                            ScriptingClassPtr klass, MonoScriptCache* cache)
{
    if (instance == nullptr)
        return;
    // Declared outside the branch because `commands` may point to it until the run is over.
    ScriptFieldCommandList temporary;
    const ScriptFieldCommandList* commands = nullptr;
    if (cache != nullptr)
    {
        commands = GetScriptFieldCommands(cache, key);
    }
    else
    {
        ScriptingManager* manager = FindScriptingManager();
        if (manager == nullptr || klass == nullptr)
            return;
        BuildScriptFieldCommands(klass, manager->GetCommonClasses(), 0, key, temporary);
        commands = &temporary;
    }
    if (commands == nullptr || commands->empty())
        return;
    ScriptFieldContext context;
    // The data is the managed object itself, not the bare bytes of a struct.
    context.boxed = true;
    context.data = instance;
    ScriptFieldCommandCursor cursor(commands->data(), commands->size());
    ExecuteScriptFieldCommands(cursor, transfer, context);
}

}

void TransferScriptFieldsWrite(BinaryWriteTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                               MonoScriptCache* cache)
{
    // Key and transfer type are paired here and in the three functions below; a mismatch would not
    // be caught by the compiler.
    RunScriptFieldCommands(&transfer, kScriptFieldWriteKey, instance, klass, cache);
}

void TransferScriptFieldsRead(BinaryReadTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                              MonoScriptCache* cache)
{
    RunScriptFieldCommands(&transfer, kScriptFieldReadKey, instance, klass, cache);
}

void TransferScriptFieldsRemap(PPtrRemapTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                               MonoScriptCache* cache)
{
    RunScriptFieldCommands(&transfer, kScriptFieldRemapKey, instance, klass, cache);
}

void TransferScriptFieldsTypeTree(TypeTreeTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                  MonoScriptCache* cache)
{
    RunScriptFieldCommands(&transfer, kScriptFieldTypeTreeKey, instance, klass, cache);
}
