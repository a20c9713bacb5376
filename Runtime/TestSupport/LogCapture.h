// Test helper: records every report of the central log (without its trailing line breaks) and
// keeps the console quiet while in scope.
#pragma once

#include "Runtime/TestSupport/ConsoleCapture.h"

#include <cstddef>
#include <string>
#include <vector>

/// Captures may nest: the listener is added by the first live capture and the log listeners are
/// cleared when the last one ends. Each capture sees the reports made since it was made or last
/// cleared. Any thread may report; captures are made and read on one thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> GetMessages() const;
    size_t Count() const;
    void Clear();

private:
    size_t m_Start;
    ConsoleCapture m_Console;
};
