// URL parsing by the generic syntax: the authority ends at the first '/', '?' or '#'; the user
// information is what precedes the last '@' of the authority.
#include "Platform/Foundation/NSURL.h"
#include "Runtime/Core/Strings/StringUtility.h"

#include <cctype>

namespace {
bool IsAcceptedByte(unsigned char c)
{
    return c > 0x20 && c < 0x7F;
}

bool IsSchemeText(const std::string& scheme)
{
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])))
        return false;
    for (char c : scheme) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool ParsePort(const std::string& text, int& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 65535)
        return false;
    port = value;
    return true;
}

bool SplitHostAndPort(const std::string& hostPort, std::string& host, int& port)
{
    size_t colon = std::string::npos;
    if (!hostPort.empty() && hostPort[0] == '[') {
        size_t close = hostPort.find(']');
        if (close == std::string::npos)
            return false;
        host = hostPort.substr(0, close + 1);
        if (close + 1 < hostPort.size()) {
            if (hostPort[close + 1] != ':')
                return false;
            colon = close + 1;
        }
    } else {
        colon = hostPort.rfind(':');
        host = hostPort.substr(0, colon);
    }
    if (host.empty())
        return false;
    port = -1;
    return colon == std::string::npos || ParsePort(hostPort.substr(colon + 1), port);
}
}

bool NSURL::Parse(const std::string& text, NSURL& url)
{
    url = NSURL();
    for (char c : text) {
        if (!IsAcceptedByte(static_cast<unsigned char>(c)))
            return false;
    }
    size_t colon = text.find(':');
    if (colon == std::string::npos || !IsSchemeText(text.substr(0, colon)))
        return false;
    if (text.compare(colon + 1, 2, "//") != 0)
        return false;

    NSURL parsed;
    parsed.m_Scheme = ToLower(text.substr(0, colon));
    size_t authorityStart = colon + 3;
    size_t authorityEnd = text.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos)
        authorityEnd = text.size();
    std::string authority = text.substr(authorityStart, authorityEnd - authorityStart);

    size_t at = authority.rfind('@');
    std::string hostPort = authority;
    if (at != std::string::npos) {
        std::string userInfo = authority.substr(0, at);
        hostPort = authority.substr(at + 1);
        size_t separator = userInfo.find(':');
        parsed.m_User = userInfo.substr(0, separator);
        if (separator != std::string::npos)
            parsed.m_Password = userInfo.substr(separator + 1);
        parsed.m_HasUserInfo = true;
    }
    if (!SplitHostAndPort(hostPort, parsed.m_Host, parsed.m_Port))
        return false;

    std::string rest = text.substr(authorityEnd);
    size_t hash = rest.find('#');
    if (hash != std::string::npos) {
        parsed.m_Fragment = rest.substr(hash + 1);
        parsed.m_HasFragment = true;
        rest.erase(hash);
    }
    size_t question = rest.find('?');
    if (question != std::string::npos) {
        parsed.m_Query = rest.substr(question + 1);
        parsed.m_HasQuery = true;
        rest.erase(question);
    }
    parsed.m_Path = rest;
    parsed.m_Text = text;
    url = parsed;
    return true;
}

NSURL NSURL::URLWithoutUserInfo() const
{
    if (!m_HasUserInfo)
        return *this;
    std::string text = m_Scheme + "://" + m_Host;
    if (m_Port >= 0)
        text += ":" + std::to_string(m_Port);
    text += m_Path;
    if (m_HasQuery)
        text += "?" + m_Query;
    if (m_HasFragment)
        text += "#" + m_Fragment;
    NSURL rebuilt;
    Parse(text, rebuilt);
    return rebuilt;
}
