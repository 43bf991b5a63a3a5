// A small HTTP server on 127.0.0.1 for tests: one thread, one connection at a time, answering
// every request with the same status and body, or holding every connection open unanswered.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace vx::test
{

class LoopbackServer
{
public:
    enum class eMode
    {
        Answer,
        NeverAnswer,
    };

    LoopbackServer(eMode i_Mode, int i_Status = 200, std::string i_Body = {})
        : m_Mode(i_Mode), m_Status(i_Status), m_Body(std::move(i_Body))
    {
        m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_Listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        m_Stop = true;
        m_Thread.join();
        ::close(m_Listen);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& i_Path = "/config.json") const
    {
        return "http://127.0.0.1:" + std::to_string(m_Port) + i_Path;
    }
    int Requests() const { return m_Requests; }

private:
    // Waits for i_Fd to be readable, checking the stop flag every 20 ms.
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
            char buf[4096];
            while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(fd))
            {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            ++m_Requests;
            if (m_Mode == eMode::NeverAnswer)
            {
                // Hold the connection until the client gives up or the test ends.
                while (WaitReadable(fd) && ::recv(fd, buf, sizeof buf, 0) > 0)
                {
                }
            }
            else
            {
                const std::string head = "HTTP/1.1 " + std::to_string(m_Status) +
                                         " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                                         std::to_string(m_Body.size()) + "\r\nConnection: close\r\n\r\n";
                Send(fd, head);
                Send(fd, m_Body);
            }
            ::close(fd);
        }
    }

    void Send(int i_Fd, const std::string& i_Data)
    {
        std::size_t sent = 0;
        while (sent < i_Data.size() && !m_Stop)
        {
            const ssize_t n = ::send(i_Fd, i_Data.data() + sent, i_Data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<std::size_t>(n);
        }
    }

    eMode m_Mode;
    int m_Status;
    std::string m_Body;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Requests{0};
    std::thread m_Thread;
};

} // namespace vx::test
