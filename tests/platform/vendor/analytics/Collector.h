// A small analytics collector on 127.0.0.1 for tests: one thread, one connection at a time. It
// keeps every request's body and answers with the status the test sets, or holds every
// connection open unanswered. A port may be given, so a collector can come back where an
// earlier one was.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vx::test
{

// The constructor, accessors and destructor run on the test's thread, Serve on m_Thread. What they
// share while both run is either atomic or guarded by m_Mutex, except the socket, port and bound
// flag, which are written before the thread starts and not changed afterwards.
class Collector
{
public:
    // Zero is no HTTP status, so it can share m_Status with real codes.
    static constexpr int k_NeverAnswer = 0;

    // Port 0 lets the kernel choose a free port. The socket already listens when the constructor
    // returns, so a client may connect at once and waits in the backlog until Serve accepts it.
    explicit Collector(int i_Status = 200, int i_Port = 0) : m_Status(i_Status)
    {
        m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Lets a new collector bind a port whose old connections still linger in TIME_WAIT.
        const int on = 1;
        ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(i_Port));
        // A failed bind throws nothing and is only recorded, so a test that asks for a fixed port
        // has to check Bound().
        m_Bound = ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::listen(m_Listen, 8);
        // Reads the address back, because with port 0 the real number is known only after the
        // bind.
        socklen_t len = sizeof addr;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~Collector()
    {
        // Serve notices the flag within one poll timeout, about 20 ms. The join comes before the
        // close because the thread still polls m_Listen until then.
        m_Stop = true;
        m_Thread.join();
        ::close(m_Listen);
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    bool Bound() const { return m_Bound; }
    int Port() const { return m_Port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/collect"; }
    void SetStatus(int i_Status) { m_Status = i_Status; }
    // Counted after the body is stored, so a test that sees n requests here finds at least n
    // bodies in All().
    int Requests() const { return m_Requests; }
    // The bodies of the requests answered 2xx, and of all requests.
    std::vector<std::string> Accepted() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Accepted;
    }
    std::vector<std::string> All() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_All;
    }
    std::string LastHead() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_LastHead;
    }

private:
    // Waits in 20 ms slices so that m_Stop can end any wait. False means only that the collector
    // is stopping; a hangup also gives true, and the recv that follows then reports it.
    bool WaitReadable(int i_Fd)
    {
        while (!m_Stop)
        {
            pollfd p = {i_Fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        while (WaitReadable(m_Listen))
        {
            const int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            std::string request;
            char buf[8192];
            std::size_t headEnd = std::string::npos;
            std::size_t length = 0;
            while (WaitReadable(fd))
            {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<std::size_t>(n));
                // Searches everything received so far, since the blank line may be split between
                // two reads.
                if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos)
                {
                    // The name is matched in exactly this spelling, and only inside the head, so
                    // body text cannot set the length. 16 is the length of the searched text; with
                    // no match the length stays 0.
                    const std::size_t at = request.find("Content-Length: ");
                    if (at != std::string::npos && at < headEnd)
                        length = std::strtoul(request.c_str() + at + 16, nullptr, 10);
                }
                // The 4 is the blank line's own bytes: a head of 100 bytes with a body of 20 is
                // complete at 124.
                if (headEnd != std::string::npos && request.size() >= headEnd + 4 + length)
                    break;
            }
            // Read once, so that the recording and the answer agree even if SetStatus is called in
            // between.
            const int status = m_Status;
            const std::string body =
                headEnd == std::string::npos ? std::string() : request.substr(headEnd + 4);
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                m_All.push_back(body);
                if (status >= 200 && status < 300)
                    m_Accepted.push_back(body);
                // Without a blank line headEnd is npos, and the whole of what arrived is kept as
                // the head.
                m_LastHead = request.substr(0, headEnd);
            }
            ++m_Requests;
            // Discards input until the client closes or the collector stops. Meanwhile no other
            // connection is accepted, and a later SetStatus does not release this one.
            if (status == k_NeverAnswer)
            {
                while (WaitReadable(fd) && ::recv(fd, buf, sizeof buf, 0) > 0)
                {
                }
            }
            else
            {
                const std::string answer = "HTTP/1.1 " + std::to_string(status) +
                                           " Status\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
                ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
        }
    }

    std::atomic<int> m_Status;
    int m_Listen = -1;
    int m_Port = 0;
    bool m_Bound = false;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Requests{0};
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Accepted;
    std::vector<std::string> m_All;
    std::string m_LastHead;
    std::thread m_Thread;
};

} // namespace vx::test
