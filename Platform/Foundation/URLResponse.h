// The response of a URL connection: for HTTP, the status code, the header fields in the
// order the server sent them and the announced body length. A plain value.
#pragma once

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> URLResponseHeaderFields;

class URLResponse {
public:
    /// The platform's text for an HTTP status code ("not found" for 404); unknown codes get
    /// the text of their class ("client error" for 499).
    static std::string localizedStringForStatusCode(int statusCode);

    bool isHTTPResponse() const { return m_HTTP; }
    int statusCode() const { return m_StatusCode; }
    /// -1 when the server announced no length.
    long long expectedContentLength() const { return m_ExpectedContentLength; }
    const URLResponseHeaderFields& allHeaderFields() const { return m_HeaderFields; }

    void SetHTTP(bool http) { m_HTTP = http; }
    void SetStatusCode(int statusCode) { m_StatusCode = statusCode; }
    void SetExpectedContentLength(long long length) { m_ExpectedContentLength = length; }
    void AddHeaderField(const std::string& name, const std::string& value) { m_HeaderFields.emplace_back(name, value); }

private:
    bool m_HTTP = false;
    int m_StatusCode = 0;
    long long m_ExpectedContentLength = -1;
    URLResponseHeaderFields m_HeaderFields;
};
