// A small HTTP server for tests, on 127.0.0.1 only and on a port the system picks. It serves
// one connection at a time and closes each after the handler ran; the handler writes the raw
// response, so a test can send any status line, header and body (or none). It records every
// request and stops when destroyed.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Serves scripted HTTP answers to a test from a background thread. The constructor binds and
// listens before it starts the thread, so a client may connect as soon as the object exists. Serve
// accepts a client, ReadRequest parses its bytes into a request, a copy is stored for the test,
// and the handler then answers through Client. The stored requests are shared between the threads
// under a mutex, and an atomic flag tells the thread to end. The waits on sockets are cut into 20
// ms polls so that this flag is noticed soon.
struct LoopbackHTTPRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; ///< names in lower case
    std::string body;

    std::string Header(const std::string& lowerCaseName) const
    {
        auto found = headers.find(lowerCaseName);
        return found == headers.end() ? std::string() : found->second;
    }
};

class LoopbackHTTPServer {
public:
    class Client {
    public:
        explicit Client(int fd) : m_Fd(fd) {}
        // Sends all the bytes, or returns false once the peer no longer takes them.
        bool Send(const std::string& bytes)
        {
            size_t sent = 0;
            while (sent < bytes.size()) {
                // send may take only part of the bytes, so the loop goes on from `sent`.
                // MSG_NOSIGNAL turns a closed peer into an error result; without it SIGPIPE would
                // end the test process.
                ssize_t n = ::send(m_Fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    return false;
                sent += static_cast<size_t>(n);
            }
            return true;
        }

    private:
        int m_Fd;
    };
    // Runs on the server's thread, so whatever it shares with the test needs its own
    // synchronisation.
    typedef std::function<void(const LoopbackHTTPRequest&, Client&)> Handler;

    explicit LoopbackHTTPServer(Handler handler) : m_Handler(std::move(handler))
    {
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int reuse = 1;
        setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one it
        // was.
        address.sin_port = 0;
        ::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
        ::listen(m_Listener, 16);
        m_Thread = std::thread([this] { Serve(); });
    }

    ~LoopbackHTTPServer()
    {
        // The flag must be set before the join, or the join would wait for the deadline in Serve.
        // A handler still running holds the join up until it returns.
        m_Stop = true;
        m_Thread.join();
        ::close(m_Listener);
    }

    int Port() const { return m_Port; }
    /// "http://127.0.0.1:<port><path>".
    std::string URL(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    // Returns a copy taken under the lock, since the server thread may append while the test looks
    // at the list.
    std::vector<LoopbackHTTPRequest> Requests()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Requests;
    }
    // Lets a handler that stalls on purpose leave its wait when the server is being destroyed.
    bool StopRequested() const { return m_Stop; }

private:
    void Serve()
    {
        // Bounded: a test server never outlives a minute.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!m_Stop && std::chrono::steady_clock::now() < deadline) {
            pollfd listening = {m_Listener, POLLIN, 0};
            if (::poll(&listening, 1, 20) <= 0)
                continue;
            int fd = ::accept(m_Listener, nullptr, nullptr);
            if (fd < 0)
                continue;
            LoopbackHTTPRequest request;
            // A request that is cut off or too slow is neither recorded nor handled; its
            // connection is just closed.
            if (ReadRequest(fd, request)) {
                {
                    // The lock is released before the handler runs, so a handler may call
                    // Requests() without a deadlock.
                    std::lock_guard<std::mutex> guard(m_Lock);
                    m_Requests.push_back(request);
                }
                Client client(fd);
                m_Handler(request, client);
            }
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

    // Reads up to the blank line, splits the head, then reads on until the announced body length
    // is there. One deadline of five seconds covers head and body together.
    bool ReadRequest(int fd, LoopbackHTTPRequest& request)
    {
        std::string data;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (headerEnd == std::string::npos) {
            if (!ReadSome(fd, buffer, sizeof(buffer), data, deadline))
                return false;
            // Searches all the data again, because the blank line may be split between two reads.
            headerEnd = data.find("\r\n\r\n");
        }
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        size_t firstSpace = requestLine.find(' ');
        size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        request.method = requestLine.substr(0, firstSpace);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 6 - 3 - 1 = 2
        // characters from 4 on: "/a".
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        // A head without header fields has no line end, and the loop below is then skipped.
        size_t position = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (position < head.size()) {
            size_t next = head.find("\r\n", position);
            // The last header line has no line end of its own, as the head was cut before the
            // blank line.
            if (next == std::string::npos)
                next = head.size();
            std::string line = head.substr(position, next - position);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                size_t valueStart = line.find_first_not_of(' ', colon + 1);
                request.headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
            }
            position = next + 2;
        }
        // Without a Content-Length field the text is empty and the length 0, so no further body is
        // awaited.
        size_t bodyLength = static_cast<size_t>(std::atoll(request.Header("content-length").c_str()));
        // Bytes that arrived together with the head already belong to the body.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < bodyLength) {
            std::string more;
            if (!ReadSome(fd, buffer, sizeof(buffer), more, deadline))
                return false;
            request.body += more;
        }
        return true;
    }

    // Appends the result of one successful recv to `data`. False means that the peer closed, the
    // read failed, the deadline passed or the server is stopping.
    bool ReadSome(int fd, char* buffer, size_t size, std::string& data,
                  std::chrono::steady_clock::time_point deadline)
    {
        while (!m_Stop && std::chrono::steady_clock::now() < deadline) {
            pollfd readable = {fd, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0)
                continue;
            ssize_t n = ::recv(fd, buffer, size, 0);
            if (n <= 0)
                return false;
            data.append(buffer, static_cast<size_t>(n));
            return true;
        }
        return false;
    }

    Handler m_Handler;
    int m_Listener = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::mutex m_Lock;
    std::vector<LoopbackHTTPRequest> m_Requests;
    std::thread m_Thread;
};

/// A whole response: status line, the given header lines (each ending in "\r\n") and body.
inline std::string LoopbackHTTPResponse(const std::string& statusLine, const std::string& headerLines,
                                        const std::string& body)
{
    // The caller's header lines carry any Content-Length; without one the client takes the body to
    // end where the connection closes.
    return "HTTP/1.1 " + statusLine + "\r\n" + headerLines + "Connection: close\r\n\r\n" + body;
}
