// An authentication challenge of a URL connection: the protection space it is for, how many
// answers already failed, and the answer the delegate gives (a credential, no credential, or
// cancel). Server trust is evaluated by the connection itself with peer and host verification,
// so a trust handed to a delegate only ever reports that standard evaluation.
#pragma once

#include <string>

extern const char* const NSURLAuthenticationMethodDefault;
extern const char* const NSURLAuthenticationMethodHTTPBasic;
extern const char* const NSURLAuthenticationMethodHTTPDigest;
extern const char* const NSURLAuthenticationMethodServerTrust;

struct URLProtectionSpace {
    std::string host;
    int port = -1;
    std::string protocol;
    std::string realm;
    std::string authenticationMethod = NSURLAuthenticationMethodDefault;
};

/// The outcome of the standard certificate evaluation of one secure connection.
class URLServerTrust {
public:
    explicit URLServerTrust(bool passedStandardEvaluation) : m_Valid(passedStandardEvaluation) {}
    /// The standard evaluation: a chain to a trusted root, within its dates, for the host.
    bool Evaluate() const { return m_Valid; }

private:
    bool m_Valid;
};

enum URLCredentialPersistence { NSURLCredentialPersistenceNone, NSURLCredentialPersistenceForSession };

class URLAuthenticationChallenge {
public:
    enum Answer { kUnanswered, kUseCredential, kUseTrust, kContinueWithoutCredential, kCancel };

    URLAuthenticationChallenge(const URLProtectionSpace& space, int previousFailureCount,
                               const URLServerTrust* trust = nullptr)
        : m_Space(space), m_PreviousFailureCount(previousFailureCount), m_Trust(trust)
    {
    }

    const URLProtectionSpace& protectionSpace() const { return m_Space; }
    int previousFailureCount() const { return m_PreviousFailureCount; }
    /// Null unless the challenge is for server trust.
    const URLServerTrust* serverTrust() const { return m_Trust; }

    void useCredential(const std::string& user, const std::string& password, URLCredentialPersistence persistence);
    /// Accepts the server's trust; only a trust that passed the standard evaluation is accepted.
    void useCredentialForTrust(const URLServerTrust& trust);
    void continueWithoutCredential() { m_Answer = kContinueWithoutCredential; }
    void cancel() { m_Answer = kCancel; }

    Answer answer() const { return m_Answer; }
    const std::string& user() const { return m_User; }
    const std::string& password() const { return m_Password; }

private:
    URLProtectionSpace m_Space;
    int m_PreviousFailureCount;
    const URLServerTrust* m_Trust;
    Answer m_Answer = kUnanswered;
    std::string m_User;
    std::string m_Password;
};
