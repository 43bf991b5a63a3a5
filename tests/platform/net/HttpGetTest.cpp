#include "platform/net/HttpGet.h"

#include "tests/platform/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{

using vx::test::LoopbackServer;

struct GetCase
{
    const char* name;
    LoopbackServer::eMode mode;
    int status;
    std::size_t bodyBytes;
    std::size_t maxBytes;
    long timeoutMs;
    bool ok;
    const char* error; // a part of the error line when !ok
};

class HttpGetCases : public ::testing::TestWithParam<GetCase>
{
};

TEST_P(HttpGetCases, GivesTheWholeBodyOrOneLineWhyNot)
{
    const GetCase& c = GetParam();
    LoopbackServer server(c.mode, c.status, std::string(c.bodyBytes, 'x'));
    vx::HttpGetSettings settings;
    settings.maxBytes = c.maxBytes;
    settings.timeoutMs = c.timeoutMs;
    const vx::HttpGetResult r = vx::HttpGet(server.Url(), settings);
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok)
    {
        EXPECT_EQ(r.body.size(), c.bodyBytes);
        EXPECT_TRUE(r.error.empty());
    }
    else
    {
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
        EXPECT_TRUE(r.body.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loopback, HttpGetCases,
    ::testing::Values(
        GetCase{"Answered", LoopbackServer::eMode::Answer, 200, 300, 1000, 5000, true, ""},
        GetCase{"BodyAtTheLimit", LoopbackServer::eMode::Answer, 200, 1000, 1000, 5000, true, ""},
        GetCase{"NotFound", LoopbackServer::eMode::Answer, 404, 10, 1000, 5000, false, "HTTP status 404"},
        GetCase{"ServerError", LoopbackServer::eMode::Answer, 500, 10, 1000, 5000, false, "HTTP status 500"},
        GetCase{"TooLarge", LoopbackServer::eMode::Answer, 200, 5000, 1000, 5000, false,
                "larger than the limit of 1000 bytes"},
        GetCase{"NeverAnswers", LoopbackServer::eMode::NeverAnswer, 200, 0, 1000, 300, false,
                "no whole answer within 300 ms"}),
    [](const ::testing::TestParamInfo<GetCase>& i_Info) { return std::string(i_Info.param.name); });

TEST(HttpGet, SpeaksOnlyHttpAndHttps)
{
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"})
    {
        const vx::HttpGetResult r = vx::HttpGet(url, vx::HttpGetSettings{});
        EXPECT_FALSE(r.ok) << url;
        EXPECT_TRUE(r.body.empty()) << url;
    }
}

TEST(HttpGet, CancelStopsATransferThatWouldWaitLong)
{
    LoopbackServer server(LoopbackServer::eMode::NeverAnswer);
    vx::HttpGetSettings settings;
    settings.timeoutMs = 60000;
    std::atomic<bool> cancel{false};
    std::thread canceller(
        [&]
        {
            while (server.Requests() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            cancel = true;
        });
    const vx::HttpGetResult r = vx::HttpGet(server.Url(), settings, &cancel);
    canceller.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "cancelled");
}

} // namespace
