/*
 * Covers where the game keeps its data and how that folder comes to exist: an absolute XDG path
 * wins, the home folder is the fallback, and an empty string means that neither could be used.
 */
#include "platform/device/DataDir.h"

#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vx
{
namespace
{

TEST(DataDir, ResolvesFromXdgThenHome)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/voxloop"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/voxloop"}, // relative: ignored
        {"", "/home/p", "/home/p/.local/share/voxloop"},
        {nullptr, "/home/p", "/home/p/.local/share/voxloop"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    // Null and empty are separate cases; the message prints null as (unset) because streaming a
    // null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(DataDir::Resolve(c.xdg, c.home), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
}

TEST(DataDir, EnsureCreatesNestedFoldersAndRejectsAFile)
{
    test::TempDir dir;
    const std::string nested = dir.File("a/b/voxloop");
    std::string error;
    ASSERT_TRUE(DataDir::Ensure(nested, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(DataDir::Ensure(nested)) << "an existing folder is fine";

    const std::string file = dir.File("plain-file");
    test::TempDir::WriteAll(file, "x");
    // The path exists but is a plain file, so Ensure must fail and name it.
    EXPECT_FALSE(DataDir::Ensure(file, &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_FALSE(DataDir::Ensure("", &error));
}

} // namespace
} // namespace vx
