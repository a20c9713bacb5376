// Assertions of the shell: a failed one is reported through the central log as an assertion
// naming the function and source, and the code carries on.
#pragma once

void ReportShellAssertion(const char* condition, const char* function, const char* source, int line);

#define SHELL_ASSERT(condition, text, function, source)                   \
    do {                                                                  \
        if (!(condition))                                                 \
            ReportShellAssertion((text), (function), (source), __LINE__); \
    } while (0)
