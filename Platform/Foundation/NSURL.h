// A parsed absolute URL ("scheme://user:password@host:port/path?query#fragment"), as the
// platform's URL class answers its parts. Any thread; a plain value.
#pragma once

#include <string>

class NSURL {
public:
    NSURL() = default;
    /// False (and `url` left empty) for text that is not an absolute URL: no scheme, no "//"
    /// authority, an empty host, a bad port, or a space, control or non-ASCII byte.
    static bool Parse(const std::string& text, NSURL& url);

    bool IsValid() const { return !m_Scheme.empty(); }
    const std::string& absoluteString() const { return m_Text; }
    /// Lower-case.
    const std::string& scheme() const { return m_Scheme; }
    const std::string& user() const { return m_User; }
    const std::string& password() const { return m_Password; }
    bool hasUserInfo() const { return m_HasUserInfo; }
    const std::string& host() const { return m_Host; }
    /// -1 without an explicit port.
    int port() const { return m_Port; }
    const std::string& path() const { return m_Path; }
    bool hasQuery() const { return m_HasQuery; }
    const std::string& query() const { return m_Query; }
    bool hasFragment() const { return m_HasFragment; }
    const std::string& fragment() const { return m_Fragment; }

    /// The same URL without user name and password; everything else, query included, kept.
    NSURL URLWithoutUserInfo() const;
    bool IsHTTPS() const { return m_Scheme == "https"; }

private:
    std::string m_Text;
    std::string m_Scheme;
    std::string m_User;
    std::string m_Password;
    bool m_HasUserInfo = false;
    std::string m_Host;
    int m_Port = -1;
    std::string m_Path;
    std::string m_Query;
    bool m_HasQuery = false;
    std::string m_Fragment;
    bool m_HasFragment = false;
};
