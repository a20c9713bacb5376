// Test helper: collects the console text of the central log while in scope instead of printing it.
#pragma once

#include <cstddef>
#include <string>

/// Captures may nest and overlap: the console hook is installed while any capture lives (a log
/// capture keeps one too), and each capture sees the text printed since it was made or last
/// cleared. Any thread may print; captures are made and read on one thread.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    /// The text as printed, pieces joined.
    std::string Get() const;
    bool Contains(const std::string& part) const { return Count(part) > 0; }
    /// How often `part` occurs, without overlaps.
    int Count(const std::string& part) const;
    void Clear();

private:
    size_t m_Start;
};
