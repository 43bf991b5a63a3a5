// The analytics uploader against a collector of the test's own on 127.0.0.1: every line once
// while it is up; kept while it is down, 500s or never answers, and delivered once it is back,
// across restarts and a lost state; batches the collector refuses; the outbox bound.
#include "platform/vendor/analytics/AnalyticsUploader.h"
#include "platform/vendor/analytics/JsonLinesLog.h"

#include "tests/platform/vendor/analytics/Collector.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using vx::AnalyticsUploader;
using vx::AnalyticsUploaderSettings;
using vx::test::Collector;
using Json = nlohmann::json;

// Polls until i_Done holds; false after a generous while (a hang, not a speed limit).
bool WaitFor(const std::function<bool()>& i_Done)
{
    for (int i = 0; i < 2000; ++i)
    {
        if (i_Done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return i_Done();
}

// What the collector took: each client line by its "n" and client, with how often it came.
struct Delivered
{
    std::map<std::string, int> lines; // "<client>:<n>" -> times
    std::vector<std::string> batchIds;
    std::vector<Json> uploaderLines;
    std::size_t largestBatch = 0;
};

Delivered Parse(const std::vector<std::string>& i_Bodies)
{
    Delivered d;
    for (const std::string& body : i_Bodies)
    {
        const Json doc = Json::parse(body);
        d.batchIds.push_back(doc.at("batch").get<std::string>());
        d.largestBatch = std::max(d.largestBatch, doc.at("lines").size());
        for (const Json& line : doc.at("lines"))
        {
            if (line.at("client") == "uploader")
                d.uploaderLines.push_back(line);
            else
                ++d.lines[line.at("client").get<std::string>() + ":" +
                          std::to_string(line.at("n").get<int>())];
        }
    }
    return d;
}

// A parameter of a line of the uploader's own, -1 when missing.
std::int64_t Param(const Json& i_Line, const std::string& i_Key)
{
    for (const Json& pair : i_Line.at("params"))
        if (pair.at(0) == i_Key)
            return pair.at(1).get<std::int64_t>();
    return -1;
}

class AnalyticsUploaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir = fs::temp_directory_path() / ("vx_upload_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // i_Count lines of i_Client numbered from i_From, through the clients' own log.
    void Write(const std::string& i_Client, int i_From, int i_Count)
    {
        vx::JsonLinesLog log;
        std::string error;
        ASSERT_TRUE(log.Open((m_Dir / (i_Client + ".jsonl")).string(), error)) << error;
        for (int i = i_From; i < i_From + i_Count; ++i)
            log.Append("{\"client\":\"" + i_Client + "\",\"n\":" + std::to_string(i) + ",\"pad\":\"" +
                       std::string(30, 'x') + "\"}");
        ASSERT_TRUE(log.Flush(error)) << error;
    }

    AnalyticsUploaderSettings Settings(const std::string& i_Url) const
    {
        AnalyticsUploaderSettings s;
        s.url = i_Url;
        s.folder = m_Dir.string();
        s.batchLines = 40;
        s.scanIntervalMs = 10;
        s.retryBaseMs = 10;
        s.retryMaxMs = 80;
        s.http.timeoutMs = 2000;
        s.http.connectTimeoutMs = 2000;
        return s;
    }

    std::unique_ptr<AnalyticsUploader> Started(const AnalyticsUploaderSettings& i_Settings)
    {
        auto u = std::make_unique<AnalyticsUploader>(i_Settings);
        std::string error;
        EXPECT_TRUE(u->Start(error)) << error;
        return u;
    }

    // The batch files in the outbox: their count and bytes together.
    std::pair<int, std::uintmax_t> Outbox() const
    {
        int files = 0;
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(m_Dir / "outbox"))
            if (e.path().extension() == ".jsonl")
            {
                // The uploader may take a file away meanwhile.
                std::error_code ec;
                const std::uintmax_t size = fs::file_size(e.path(), ec);
                files += ec ? 0 : 1;
                bytes += ec ? 0 : size;
            }
        return {files, bytes};
    }

    // The client lines the batch files hold, by their names.
    std::uint64_t OutboxLines() const
    {
        std::uint64_t lines = 0;
        for (const auto& e : fs::directory_iterator(m_Dir / "outbox"))
        {
            const std::string name = e.path().filename().string();
            if (e.path().extension() != ".jsonl" || name.find(".uploader.") != std::string::npos)
                continue;
            const std::string stem = e.path().stem().string();
            lines += std::stoull(stem.substr(stem.rfind('.') + 1));
        }
        return lines;
    }

    // A port nothing listens on (a collector that is down).
    static int FreePort()
    {
        Collector probe;
        return probe.Port();
    }

    static std::string Url(int i_Port) { return "http://127.0.0.1:" + std::to_string(i_Port) + "/collect"; }

    static void ExpectEachOnce(const Delivered& i_D, const std::string& i_Client, int i_Count)
    {
        for (int i = 0; i < i_Count; ++i)
        {
            const auto it = i_D.lines.find(i_Client + ":" + std::to_string(i));
            EXPECT_TRUE(it != i_D.lines.end() && it->second == 1)
                << i_Client << " line " << i << " came " << (it == i_D.lines.end() ? 0 : it->second)
                << " times";
        }
    }

    fs::path m_Dir;
};

TEST_F(AnalyticsUploaderTest, DeliversEveryLineOnceInBatchesAndNothingAgainAfterARestart)
{
    Collector collector;
    Write("gameanalytics", 0, 100);
    Write("appsflyer", 0, 7);
    // A line torn by a kill is not sent until it is whole.
    std::ofstream(m_Dir / "facebook.jsonl", std::ios::app) << "{\"client\":\"facebook\",\"n\":0";
    auto u = Started(Settings(collector.Url()));
    ASSERT_TRUE(WaitFor([&] { return u->Status().sentLines == 107; })) << u->Status().lastError;
    Write("gameanalytics", 100, 5); // while it runs
    u->Kick();
    ASSERT_TRUE(WaitFor([&] { return u->Status().sentLines == 112; }));
    u->Stop();

    std::ofstream(m_Dir / "facebook.jsonl", std::ios::app) << "}\n";
    Write("appsflyer", 7, 3);
    std::string error;
    ASSERT_TRUE(u->Start(error)) << error;
    ASSERT_TRUE(WaitFor([&] { return u->Status().sentLines == 116; }));
    EXPECT_EQ(u->Status().droppedLines, 0u);
    u.reset();
    const Delivered d = Parse(collector.Accepted());
    ExpectEachOnce(d, "gameanalytics", 105);
    ExpectEachOnce(d, "appsflyer", 10);
    ExpectEachOnce(d, "facebook", 1);
    EXPECT_EQ(d.lines.size(), 116u);
    EXPECT_LE(d.largestBatch, 40u);
    EXPECT_EQ(std::set<std::string>(d.batchIds.begin(), d.batchIds.end()).size(), d.batchIds.size());
    EXPECT_EQ(Outbox().first, 0);
    EXPECT_NE(collector.LastHead().find("Content-Type: application/json"), std::string::npos);
}

TEST_F(AnalyticsUploaderTest, KeepsLinesWhileTheCollectorIsDownAndDeliversThemOnceAfterARestart)
{
    const int port = FreePort();
    Write("gameanalytics", 0, 60);
    {
        auto u = Started(Settings(Url(port)));
        ASSERT_TRUE(WaitFor([&] { return u->Status().failedAttempts >= 3; }));
        EXPECT_EQ(u->Status().sentLines, 0u);
        EXPECT_FALSE(u->Status().lastError.empty());
    }
    EXPECT_EQ(Outbox().first, 2);   // 40 + 20 lines
    Write("gameanalytics", 60, 10); // while the game is closed

    Collector collector(200, port);
    ASSERT_TRUE(collector.Bound());
    auto u = Started(Settings(collector.Url()));
    ASSERT_TRUE(WaitFor([&] { return u->Status().sentLines == 70; })) << u->Status().lastError;
    EXPECT_TRUE(u->Status().lastError.empty());
    const Delivered d = Parse(collector.Accepted());
    ExpectEachOnce(d, "gameanalytics", 70);
    EXPECT_EQ(d.lines.size(), 70u);
}

// A collector that fails or hangs is retried with the same batch id, so it can drop a batch it
// took before its answer was lost; once it answers, every line arrives once.
TEST_F(AnalyticsUploaderTest, RetriesAFailingOrHangingCollectorWithTheSameBatchId)
{
    for (const int failure : {500, 503, 429, Collector::k_NeverAnswer})
    {
        SCOPED_TRACE(failure);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        Collector collector(failure);
        Write("appmetrica", 0, 12);
        AnalyticsUploaderSettings s = Settings(collector.Url());
        s.http.timeoutMs = 150;
        auto u = Started(s);
        ASSERT_TRUE(WaitFor([&] { return collector.Requests() >= 3; }));
        EXPECT_EQ(u->Status().sentLines, 0u);
        collector.SetStatus(200);
        ASSERT_TRUE(WaitFor([&] { return u->Status().sentLines == 12; })) << u->Status().lastError;
        u.reset();
        const Delivered all = Parse(collector.All());
        EXPECT_EQ(std::set<std::string>(all.batchIds.begin(), all.batchIds.end()).size(), 1u);
        const Delivered d = Parse(collector.Accepted());
        ExpectEachOnce(d, "appmetrica", 12);
        EXPECT_EQ(d.lines.size(), 12u);
    }
}

// A batch the collector refuses (a 4xx other than 408 or 429) would be refused for ever: it is
// dropped, counted as rejected, and the count is sent once the collector takes batches again.
TEST_F(AnalyticsUploaderTest, DropsARefusedBatchAndSendsTheCount)
{
    Collector collector(400);
    Write("gameanalytics", 0, 5);
    auto u = Started(Settings(collector.Url()));
    ASSERT_TRUE(WaitFor([&] { return u->Status().rejectedLines == 5; }));
    collector.SetStatus(200);
    Write("gameanalytics", 5, 3);
    u->Kick();
    ASSERT_TRUE(WaitFor([&] { return u->Status().sentLines == 4; })) << u->Status().lastError;
    const Delivered d = Parse(collector.Accepted());
    EXPECT_EQ(d.lines.size(), 3u);
    EXPECT_EQ(d.lines.count("gameanalytics:5"), 1u);
    ASSERT_EQ(d.uploaderLines.size(), 1u);
    EXPECT_EQ(Param(d.uploaderLines[0], "rejectedLines"), 5);
    EXPECT_EQ(Param(d.uploaderLines[0], "droppedLines"), 0);
}

// With the collector down the outbox never grows past its bound: the oldest lines go, the
// newest stay, and the count of those dropped survives a restart and is delivered as a line.
TEST_F(AnalyticsUploaderTest, TheOutboxBoundHoldsDroppingTheOldestLinesCounted)
{
    const int port = FreePort();
    AnalyticsUploaderSettings s = Settings(Url(port));
    s.batchBytes = 1024;
    s.maxOutboxBytes = 4096;
    const int total = 300; // about 20 000 bytes
    std::uintmax_t largest = 0;
    {
        auto u = Started(s);
        for (int i = 0; i < total; i += 30)
        {
            Write("gameanalytics", i, 30);
            u->Kick();
            // Every line written so far is in the outbox or counted as dropped.
            ASSERT_TRUE(WaitFor(
                [&]
                {
                    largest = std::max(largest, Outbox().second);
                    return u->Status().droppedLines + OutboxLines() == static_cast<std::uint64_t>(i + 30);
                }));
        }
        EXPECT_GT(u->Status().droppedLines, 0u);
    }
    EXPECT_LE(largest, s.maxOutboxBytes);
    EXPECT_LE(Outbox().second, s.maxOutboxBytes);

    Collector collector(200, port);
    ASSERT_TRUE(collector.Bound());
    auto u = Started(s);
    ASSERT_TRUE(WaitFor([&] { return u->Status().outboxBatches == 0 && u->Status().sentBatches > 0; }));
    const std::uint64_t dropped = u->Status().droppedLines;
    const Delivered d = Parse(collector.Accepted());
    // What arrived is the newest lines, each once, and with the dropped ones makes the whole.
    EXPECT_EQ(d.lines.size() + dropped, static_cast<std::size_t>(total));
    for (int i = total - static_cast<int>(d.lines.size()); i < total; ++i)
        EXPECT_EQ(d.lines.count("gameanalytics:" + std::to_string(i)), 1u) << i;
    ASSERT_FALSE(d.uploaderLines.empty());
    EXPECT_EQ(Param(d.uploaderLines.back(), "droppedLines"), static_cast<std::int64_t>(dropped))
        << d.uploaderLines.back().dump();
}

// A process that dies after writing a batch but before saving its state, or whose state is
// damaged, takes up from the batches on disk: no line is taken twice.
TEST_F(AnalyticsUploaderTest, TheBatchesOnDiskStandInForALostOrDamagedState)
{
    for (const bool damaged : {false, true})
    {
        SCOPED_TRACE(damaged);
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        const int port = FreePort();
        Write("gameanalytics", 0, 50);
        {
            auto u = Started(Settings(Url(port)));
            ASSERT_TRUE(WaitFor([&] { return u->Status().failedAttempts >= 1; }));
        }
        if (damaged)
            std::ofstream(m_Dir / "outbox" / "state", std::ios::trunc) << "not a state\n";
        else
            fs::remove(m_Dir / "outbox" / "state");
        Write("gameanalytics", 50, 5);

        Collector collector(200, port);
        ASSERT_TRUE(collector.Bound());
        auto u = Started(Settings(collector.Url()));
        ASSERT_TRUE(WaitFor([&] { return u->Status().sentLines == 55; })) << u->Status().sentLines;
        u.reset();
        const Delivered d = Parse(collector.Accepted());
        ExpectEachOnce(d, "gameanalytics", 55);
        EXPECT_EQ(d.lines.size(), 55u);
        EXPECT_EQ(fs::exists(m_Dir / "outbox" / "state.damaged"), damaged);
    }
}

TEST_F(AnalyticsUploaderTest, RefusesSettingsThatCannotWork)
{
    struct Case
    {
        const char* url;
        std::size_t bound;
        const char* error;
    };
    for (const Case& c : {Case{"ftp://127.0.0.1/collect", 1u << 20, "not an http:// or https://"},
                          Case{"file:///etc/passwd", 1u << 20, "not an http:// or https://"},
                          Case{"http://127.0.0.1/collect", 100, "smaller than one batch"}})
    {
        AnalyticsUploaderSettings s = Settings(c.url);
        s.maxOutboxBytes = c.bound;
        AnalyticsUploader u(s);
        std::string error;
        EXPECT_FALSE(u.Start(error)) << c.url;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

} // namespace
