// One console hook shared by every live capture; the text is kept until the last one ends.
#include "Runtime/TestSupport/ConsoleCapture.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex s_Lock;
std::string s_Text;
int s_LiveCaptures = 0;

int RecordConsole(ConsoleType, const char* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return 0;
    std::string piece(size_t(length) + 1, '\0');
    std::vsnprintf(&piece[0], piece.size(), format, args);
    piece.resize(size_t(length));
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
