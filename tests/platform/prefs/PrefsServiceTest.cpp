/*
 * Checks how preferences are tied to a world. Without a set-up each world has a separate store in
 * memory; a service given a folder keeps its values in a file there, which a later world can read.
 * A folder that cannot be used leaves a working store in memory and an error.
 */
#include "platform/prefs/PrefsService.h"

#include "tests/platform/prefs/TempDir.h"

#include <gtest/gtest.h>

namespace vx
{
namespace
{

TEST(PrefsService, EachWorldHasItsOwnStore)
{
    {
        World world;
        PrefsService::Current().SetInt("a", 1);
        EXPECT_EQ(PrefsService::Current().GetInt("a"), 1);
        EXPECT_FALSE(world.Service<PrefsService>().IsPersistent());
    }
    // The first world ended with its block, so Current() now means this world's service.
    World world;
    EXPECT_FALSE(PrefsService::Current().HasKey("a"));
}

TEST(PrefsService, OpensTheStoreInTheDataFolderAndFallsBackToMemory)
{
    test::TempDir dir;
    {
        World world;
        world.SetService(std::make_unique<PrefsService>(dir.Path()));
        EXPECT_TRUE(world.Service<PrefsService>().IsPersistent());
        PrefsService::Current().SetInt("a", 2);
    }
    {
        // A new world and service, so the 2 can only come from the file.
        World world;
        world.SetService(std::make_unique<PrefsService>(dir.Path()));
        EXPECT_EQ(PrefsService::Current().GetInt("a"), 2);
        EXPECT_EQ(world.Service<PrefsService>().Store().Path(), dir.File(PrefsService::k_FileName));
    }
    World world;
    ::testing::internal::CaptureStderr();
    world.SetService(std::make_unique<PrefsService>(dir.File("no/such/folder")));
    const std::string text = ::testing::internal::GetCapturedStderr();
    PrefsService& service = world.Service<PrefsService>();
    EXPECT_FALSE(service.IsPersistent());
    // The folder must be named both in Error() and on stderr.
    EXPECT_NE(service.Error().find("no/such/folder"), std::string::npos) << service.Error();
    EXPECT_NE(text.find("no/such/folder"), std::string::npos) << text;
    EXPECT_TRUE(service.Store().SetInt("a", 3)) << "the game still runs on a store in memory";
}

} // namespace
} // namespace vx
