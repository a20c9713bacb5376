// One log listener shared by every live capture; the reports are kept until the last one ends.
#include "Runtime/TestSupport/LogCapture.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <mutex>

namespace {
// Gathers formatted log reports in one shared list, where each capture holds the index of its
// first report. A capture made after three reports starts at 3 and counts 0 until the next one
// arrives. Positions stay valid because the list only grows while captures live.
std::mutex s_Lock;
std::vector<std::string> s_Messages;
int s_LiveCaptures = 0;

void RecordReport(LogType, const char* format, va_list args)
{
    std::string text = VFormat(format, args);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::lock_guard<std::mutex> guard(s_Lock);
    s_Messages.push_back(text);
}
}

// The m_Console member is built before this body runs and destroyed after the destructor's body,
// so console text is already being caught when the listener is added and still is when it goes.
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
