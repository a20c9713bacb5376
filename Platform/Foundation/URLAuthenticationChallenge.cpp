// Answers to authentication challenges.
#include "Platform/Foundation/URLAuthenticationChallenge.h"

// Pointers to literals are set before any dynamic initialiser runs, so a static URLProtectionSpace
// elsewhere can already copy its default method.
const char* const NSURLAuthenticationMethodDefault = "NSURLAuthenticationMethodDefault";
const char* const NSURLAuthenticationMethodHTTPBasic = "NSURLAuthenticationMethodHTTPBasic";
const char* const NSURLAuthenticationMethodHTTPDigest = "NSURLAuthenticationMethodHTTPDigest";
const char* const NSURLAuthenticationMethodServerTrust = "NSURLAuthenticationMethodServerTrust";

void URLAuthenticationChallenge::useCredential(const std::string& user, const std::string& password,
                                               URLCredentialPersistence persistence)
{
    // The last answer given wins, since each answering method overwrites m_Answer.
    m_Answer = kUseCredential;
    m_User = user;
    m_Password = password;
}

void URLAuthenticationChallenge::useCredentialForTrust(const URLServerTrust& trust)
{
    // A trust that failed its evaluation turns the acceptance into a cancel, not into an
    // unanswered challenge.
    m_Answer = trust.Evaluate() ? kUseTrust : kCancel;
}
