// Test helper: records every report of the central log (without its trailing blank line) and
// keeps it off the console while a test runs.
#pragma once

#include "Runtime/Core/Log/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture()
    {
        Messages().clear();
        AddLogListener(Record);
        SetConsoleOutputHook(Silence);
    }
    ~LogCapture()
    {
        SetConsoleOutputHook(nullptr);
        ClearLogListeners();
    }
    const std::vector<std::string>& GetMessages() const { return Messages(); }
    size_t Count() const { return Messages().size(); }
    void Clear() { Messages().clear(); }

private:
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Record(LogType, const char* format, va_list args)
    {
        char buffer[4096];
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        std::string text = buffer;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        Messages().push_back(text);
    }
    static int Silence(ConsoleType, const char*, va_list) { return 0; }
};
