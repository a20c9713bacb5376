// A TLS server on 127.0.0.1 with a self-signed certificate made at start, for tests: it accepts
// connections, tries the handshake and, when a client accepts it, answers with a fixed response.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// The constructor finishes all setup before it starts the thread, and the destructor joins that
// thread before it frees anything, so Serve() uses the context and the listener without a lock.
// Only the stop flag and the two counters are touched from both threads while it runs, hence the
// atomics.
class TLSLoopbackServer {
public:
    TLSLoopbackServer()
    {
        m_Key = EVP_EC_gen("P-256");
        m_Certificate = X509_new();
        // X.509 stores the version counted from zero, so 2 means version 3.
        X509_set_version(m_Certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_Certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_Certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(m_Certificate), 3600);
        X509_set_pubkey(m_Certificate, m_Key);
        X509_NAME* name = X509_get_subject_name(m_Certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Subject and issuer are the same name and the certificate's own key signs it, so no known
        // authority vouches for it. Signing comes last because the signature covers the fields set
        // above.
        X509_set_issuer_name(m_Certificate, name);
        X509_sign(m_Certificate, m_Key, EVP_sha256());
        m_Context = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(m_Context, m_Certificate);
        SSL_CTX_use_PrivateKey(m_Context, m_Key);

        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one; getsockname() then reads it back
        // for URL().
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        ::listen(m_Listener, 4);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~TLSLoopbackServer()
    {
        // An idle Serve() sees the flag after at most one 20 ms poll.
        m_Stop = true;
        m_Thread.join();
        ::close(m_Listener);
        SSL_CTX_free(m_Context);
        X509_free(m_Certificate);
        EVP_PKEY_free(m_Key);
    }

    std::string URL(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_Port) + path; }
    // Counts accepted TCP connections; a client that rejects the certificate raises this count but
    // not Handshakes().
    int Connections() const { return m_Connections; }
    int Handshakes() const { return m_Handshakes; }

private:
    void Serve()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!m_Stop && std::chrono::steady_clock::now() < deadline) {
            pollfd listening = {m_Listener, POLLIN, 0};
            if (::poll(&listening, 1, 20) <= 0)
                continue;
            int fd = ::accept(m_Listener, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++m_Connections;
            SSL* ssl = SSL_new(m_Context);
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) == 1) {
                ++m_Handshakes;
                char buffer[4096];
                SSL_read(ssl, buffer, sizeof(buffer));
                const char response[] = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret";
                // One less than the array, to leave out the literal's closing zero byte; the body
                // "secret" is the 6 bytes announced.
                SSL_write(ssl, response, sizeof(response) - 1);
                SSL_shutdown(ssl);
            }
            // SSL_set_fd() leaves ownership of the socket with the caller, so the descriptor is
            // closed separately.
            SSL_free(ssl);
            ::close(fd);
        }
    }

    EVP_PKEY* m_Key = nullptr;
    X509* m_Certificate = nullptr;
    SSL_CTX* m_Context = nullptr;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Connections{0};
    std::atomic<int> m_Handshakes{0};
    std::thread m_Thread;
};
