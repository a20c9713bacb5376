// Running a range of script field commands, and the context of a nested class or struct field.
#include "Runtime/Mono/Serialization/ScriptFieldCommand.h"

#include "Runtime/Mono/ScriptingUtility.h"

// Runs a range of field commands in list order on one context, and derives the separate context
// that a nested class or struct field's commands run on. The cursor steps past a command before
// its converter runs, so the converter can take its nested commands from context.cursor and the
// loop resumes after them. Null converters are skipped.
void ExecuteScriptFieldCommands(ScriptFieldCommandCursor& cursor, void* transfer, ScriptFieldContext& context)
{
    ScriptFieldCommandCursor* const previousCursor = context.cursor;
    void* const previousTransfer = context.transfer;
    context.cursor = &cursor;
    context.transfer = transfer;
    while (cursor.remaining > 0 && cursor.current < cursor.end)
    {
        const ScriptFieldCommand& command = *cursor.current;
        ++cursor.current;
        --cursor.remaining;
        if (command.converter != nullptr)
            command.converter(command, context);
    }
    // Puts back what the caller had, so a converter can run a nested range on its own context
    // without losing its place.
    context.cursor = previousCursor;
    context.transfer = previousTransfer;
}

ScriptFieldContext MakeNestedScriptFieldContext(const ScriptFieldCommand& command, const ScriptFieldContext& context)
{
    ScriptFieldContext nested;
    nested.transfer = context.transfer;
    if (command.elementType == kScriptingTypeValueType)
    {
        nested.boxed = false;
        nested.data = GetScriptFieldAddress(command, context);
        nested.klass = command.fieldClass;
        return nested;
    }
    nested.boxed = true;
    if (context.data == nullptr)
        nested.data = NewScriptingObject(command.fieldClass);
    else
        nested.data = GetOrCreateFieldObject(command.field, context.data, !context.boxed, true);
    return nested;
}
