// One console hook shared by every live capture; the text is kept until the last one ends.
#include "Runtime/TestSupport/ConsoleCapture.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <mutex>

namespace {
// Collects formatted console output in one shared string, where each capture remembers only the
// offset at which its own view begins. The hook appends under the lock, and readers copy from
// their offset to the end. Clearing a capture just moves its offset, so captures that overlap it
// lose nothing.
std::mutex s_Lock;
std::string s_Text;
int s_LiveCaptures = 0;

int RecordConsole(ConsoleType, const char* format, va_list args)
{
    const std::string piece = VFormat(format, args);
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Text += piece;
    return 0;
}
}

ConsoleCapture::ConsoleCapture()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    if (s_LiveCaptures++ == 0)
    {
        s_Text.clear();
        SetConsoleOutputHook(RecordConsole);
    }
    m_Start = s_Text.size();
}

ConsoleCapture::~ConsoleCapture()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    if (--s_LiveCaptures == 0)
        SetConsoleOutputHook(nullptr);
}

std::string ConsoleCapture::Get() const
{
    std::lock_guard<std::mutex> guard(s_Lock);
    return s_Text.substr(m_Start);
}

int ConsoleCapture::Count(const std::string& part) const
{
    // Get takes the lock itself and std::mutex is not recursive, so this works on its copy.
    // Stepping by the length of `part` counts "aa" twice in "aaaa".
    const std::string text = Get();
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

void ConsoleCapture::Clear()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    m_Start = s_Text.size();
}
