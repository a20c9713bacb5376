// A URL request as the platform's mutable request holds it: URL, HTTP method, header fields
// and body. Time-out, cache policy and cookies stay the connection's defaults. A plain value.
#pragma once

#include "Platform/Foundation/NSURL.h"

#include <map>
#include <string>
#include <vector>

/// Header fields by name, ordered byte-wise by name.
typedef std::map<std::string, std::string> URLHeaderFields;

class URLRequest {
public:
    const NSURL& URL() const { return m_URL; }
    void setURL(const NSURL& url) { m_URL = url; }
    const std::string& HTTPMethod() const { return m_Method; }
    void setHTTPMethod(const std::string& method) { m_Method = method; }
    const URLHeaderFields& allHTTPHeaderFields() const { return m_Headers; }
    /// Replaces a field of the same name.
    void setValueForHTTPHeaderField(const std::string& value, const std::string& field) { m_Headers[field] = value; }
    const std::vector<char>& HTTPBody() const { return m_Body; }
    void setHTTPBody(const void* bytes, size_t length);

private:
    NSURL m_URL;
    std::string m_Method = "GET";
    URLHeaderFields m_Headers;
    std::vector<char> m_Body;
};
