// Assertion reports of the shell, in the platform's wording.
#include "Classes/ShellAssert.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

void ReportShellAssertion(const char* condition, const char* function, const char* source, int line)
{
    EngineString message = FormatString("Assertion failure in %s, %s:%d: %s", function, source, line, condition);
    ReportLogMessage(message.c_str(), 0, source, line, kLogModeAssert);
}
