#include "platform/net/HttpPost.h"

#include "tests/platform/vendor/analytics/Collector.h"

#include <gtest/gtest.h>

namespace
{

using vx::test::Collector;

TEST(HttpPost, SendsTheBodyWithItsTypeAndTellsAFailedStatus)
{
    Collector collector(200);
    const std::string body = "{\"lines\":[" + std::string(100000, ' ') + "]}";
    vx::HttpGetResult r = vx::HttpPost(collector.Url(), body, "application/json", {});
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    ASSERT_EQ(collector.All().size(), 1u);
    EXPECT_EQ(collector.All()[0], body);
    EXPECT_NE(collector.LastHead().find("POST /collect"), std::string::npos);
    EXPECT_NE(collector.LastHead().find("Content-Type: application/json"), std::string::npos);

    collector.SetStatus(500);
    r = vx::HttpPost(collector.Url(), "{}", "application/json", {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 500);
    EXPECT_NE(r.error.find("HTTP status 500"), std::string::npos) << r.error;

    // Only the web is spoken, whatever a setting says.
    r = vx::HttpPost("file:///etc/hostname", "{}", "application/json", {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
}

TEST(HttpPost, AnAddressForALogKeepsNoCredentials)
{
    struct Case
    {
        const char* url;
        const char* safe;
    };
    for (const Case& c :
         {Case{"https://collect.example.com/v1/lines", "https://collect.example.com/v1/lines"},
          Case{"https://user:secret@collect.example.com:8443/in", "https://collect.example.com:8443/in"},
          Case{"https://collect.example.com/in?key=secret#x", "https://collect.example.com/in"},
          Case{"http://token@127.0.0.1", "http://127.0.0.1"},
          Case{"http://127.0.0.1/a@b", "http://127.0.0.1/a@b"}})
        EXPECT_EQ(vx::HttpSafeUrl(c.url), c.safe) << c.url;
}

} // namespace
