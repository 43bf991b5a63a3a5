// The analytics log keeps every line whole: a torn tail is cut when the file is opened, a failed
// write keeps its lines for the next flush, and a process killed while writing leaves a file
// whose every line parses.
#include "platform/vendor/analytics/JsonLinesLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using vx::JsonLinesLog;

class JsonLinesLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir = fs::temp_directory_path() / ("jsonlines-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    static std::string Read(const fs::path& i_Path)
    {
        std::ifstream in(i_Path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const fs::path& i_Path, const std::string& i_Text)
    {
        std::ofstream(i_Path, std::ios::binary) << i_Text;
    }

    fs::path m_Dir;
};

TEST_F(JsonLinesLogTest, ATornLastLineIsCutWhenTheFileIsOpened)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"", ""},
        {"{\"a\":1}\n", "{\"a\":1}\n"},
        {"{\"a\":1}\n{\"b\":", "{\"a\":1}\n"},
        {"{\"b\":", ""},
        {"{\"a\":1}\n{\"b\":2}\n{", "{\"a\":1}\n{\"b\":2}\n"},
    };
    for (const Case& c : cases)
    {
        const fs::path file = m_Dir / "log.jsonl";
        Write(file, c.before);
        JsonLinesLog log;
        std::string error;
        ASSERT_TRUE(log.Open(file.string(), error)) << error;
        EXPECT_EQ(Read(file), c.after) << "from: " << c.before;
        EXPECT_EQ(log.RepairedBytes(), std::string(c.before).size() - std::string(c.after).size());
        // New lines go after what was kept, each whole.
        log.Append("{\"c\":3}");
        ASSERT_TRUE(log.Flush(error)) << error;
        EXPECT_EQ(Read(file), std::string(c.after) + "{\"c\":3}\n");
    }
}

TEST_F(JsonLinesLogTest, LinesWaitInMemoryWhileTheFileCannotBeOpenedAndArriveLater)
{
    // A directory stands where the file's folder should be made: opening fails.
    const fs::path blocked = m_Dir / "blocked";
    Write(blocked, "not a folder");
    JsonLinesLog log;
    std::string error;
    EXPECT_FALSE(log.Open((blocked / "log.jsonl").string(), error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    log.Append("{\"n\":1}");
    EXPECT_FALSE(log.Flush(error));
    EXPECT_GT(log.PendingBytes(), 0u);

    fs::remove(blocked);
    log.Append("{\"n\":2}");
    ASSERT_TRUE(log.Flush(error)) << error;
    EXPECT_EQ(Read(blocked / "log.jsonl"), "{\"n\":1}\n{\"n\":2}\n");
    EXPECT_EQ(log.PendingBytes(), 0u);
}

TEST_F(JsonLinesLogTest, AKillWhileWritingLeavesOnlyWholeLinesAfterTheNextOpen)
{
    const fs::path file = m_Dir / "killed.jsonl";
    for (int round = 0; round < 5; ++round)
    {
        // The child says when its first lines are on disk, so a loaded machine still kills it
        // in the middle of its writing, not before it began.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(ready[0]);
            JsonLinesLog log;
            std::string error;
            if (!log.Open(file.string(), error))
                _exit(3);
            const std::string padding(300, 'x');
            for (int i = 0;; ++i)
            {
                log.Append("{\"i\":" + std::to_string(i) + ",\"pad\":\"" + padding + "\"}");
                if (i % 7 == 0)
                {
                    log.Flush(error);
                    if (i == 7 && write(ready[1], "r", 1) != 1)
                        _exit(4);
                }
            }
        }
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(500 + round * 700));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        JsonLinesLog reopened;
        std::string error;
        ASSERT_TRUE(reopened.Open(file.string(), error)) << error;
        std::istringstream lines(Read(file));
        std::string line;
        int count = 0;
        while (std::getline(lines, line))
        {
            EXPECT_TRUE(nlohmann::json::accept(line)) << "round " << round << ", line " << count;
            ++count;
        }
        EXPECT_GT(count, 0) << "the child wrote nothing in round " << round;
    }
}

} // namespace
