// OrvelLogWriter binding: console text of scripts reaches the engine's console.
#include "Runtime/ScriptBindings/OrvelLogWriterBindings.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace {

// Prints text from the managed log writer to the engine's console as UTF-8; a null string prints
// nothing.
void OrvelLogWriter_WriteStringToOrvelLog(MonoString* text)
{
    if (text == nullptr)
        return;
    // The text is passed as an argument, not as the format, so a percent sign in it prints as it
    // stands.
    PrintToConsole("%s", ConvertScriptingStringToUtf8(text).c_str());
}

}  // namespace

void RegisterOrvelLogWriterBindings()
{
    AddScriptingInternalCall("OrvelEngine.OrvelLogWriter::WriteStringToOrvelLog",
                             reinterpret_cast<const void*>(&OrvelLogWriter_WriteStringToOrvelLog));
}
