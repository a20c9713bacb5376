// One log listener shared by every live capture; the reports are kept until the last one ends.
#include "Runtime/TestSupport/LogCapture.h"

#include "Runtime/Core/Log/LogAssert.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex s_Lock;
std::vector<std::string> s_Messages;
int s_LiveCaptures = 0;

void RecordReport(LogType, const char* format, va_list args)
{
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(text.size() - 1);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Messages.push_back(text);
}
}

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    if (s_LiveCaptures++ == 0)
    {
        s_Messages.clear();
        AddLogListener(RecordReport);
    }
    m_Start = s_Messages.size();
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    if (--s_LiveCaptures == 0)
        ClearLogListeners();
}

std::vector<std::string> LogCapture::GetMessages() const
{
    std::lock_guard<std::mutex> guard(s_Lock);
    return std::vector<std::string>(s_Messages.begin() + std::ptrdiff_t(m_Start), s_Messages.end());
}

size_t LogCapture::Count() const
{
    std::lock_guard<std::mutex> guard(s_Lock);
    return s_Messages.size() - m_Start;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> guard(s_Lock);
    m_Start = s_Messages.size();
}
