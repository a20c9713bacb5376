// Test helper: collects console text of the central log while in scope instead of printing it.
#pragma once

#include "Runtime/Core/Log/LogAssert.h"

#include <cstdio>
#include <mutex>
#include <string>

// The hook is a bare function pointer, so text and lock are shared statics, not members.
class LogCapture {
public:
    LogCapture()
    {
        // Text outlives the object, so an earlier capture's lines must go before the hook starts
        // adding new ones.
        Clear();
        SetConsoleOutputHook(Hook);
    }
    // Installs null, not the earlier hook, so captures cannot nest.
    ~LogCapture() { SetConsoleOutputHook(nullptr); }

    std::string Get() const
    {
        std::lock_guard<std::mutex> guard(Lock());
        return Text();
    }
    bool Contains(const std::string& part) const { return Get().find(part) != std::string::npos; }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(Lock());
        Text().clear();
    }

private:
    static std::string& Text()
    {
        static std::string text;
        return text;
    }
    static std::mutex& Lock()
    {
        static std::mutex lock;
        return lock;
    }
    static int Hook(ConsoleType, const char* format, va_list args)
    {
        // Longer text is cut to 16383 characters.
        char buffer[16384];
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        std::lock_guard<std::mutex> guard(Lock());
        Text() += buffer;
        // Zero marks the text as consumed, which keeps it off standard output.
        return 0;
    }
};
