/*
 * Checks how resource names map to files under a root folder: which names are accepted, that a
 * document is parsed once, and how a bad name or file is reported. ErrorOf turns a thrown
 * AssetError into text, so failures are compared as messages. Two tests use a store of their own
 * over a temporary folder, and the last goes through AssetStore::Current() while a World is alive.
 */
#include "platform/assets/AssetStore.h"

#include "platform/core/World.h"
#include "tests/platform/assets/TempAssets.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using vx::AssetError;
using vx::AssetStore;

// Returns "" when nothing is thrown. Only AssetError is caught, so another exception still fails
// the test.
template <class Fn>
std::string ErrorOf(Fn&& i_Fn)
{
    try
    {
        i_Fn();
    }
    catch (const AssetError& e)
    {
        return e.what();
    }
    return "";
}

TEST(AssetStore, NamesThatCouldLeaveTheFolderAreRejected)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"config/GameConfig", true},
        {"levels/Level_01", true},
        {"RevealModels/BurgerConstructionTarget", true},
        {"a..b/c", true}, // dots inside a part are a plain name
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../secret", false},
        {"levels/../../secret", false},
        {"levels/./Level_01", false},
        {"levels//Level_01", false},
        {"levels/", false},
        {"levels\\..\\x", false},
        {"levels/Level\n01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssetStore::IsValidName(c.name), c.valid) << c.name;

    vx::test::TempAssets assets;
    AssetStore store;
    // With levels as the root, "../config/GameConfig" would land inside the temporary folder but
    // outside the root.
    store.SetRoot(assets.Root() + "/levels");
    const std::string msg = ErrorOf([&] { store.Json("../config/GameConfig"); });
    EXPECT_NE(msg.find("\"../config/GameConfig\": expected a resource name inside the assets folder, found"),
              std::string::npos)
        << msg;
    // Exists answers false for a rejected name, where Json throws.
    EXPECT_FALSE(store.Exists("../config/GameConfig"));
    EXPECT_NE(ErrorOf([&] { store.ReadText("/etc/passwd", ""); }).find("found an absolute path"),
              std::string::npos);
}

TEST(AssetStore, LoadsCachesAndReportsMissingFiles)
{
    vx::test::TempAssets assets;
    AssetStore store;
    store.SetRoot(assets.Root());
    const vx::JsonDocument& first = store.Json("levels/Level_01");
    EXPECT_EQ(first.File(), assets.Root() + "/levels/Level_01.json");
    EXPECT_EQ(&store.Json("levels/Level_01"), &first); // parsed once
    EXPECT_TRUE(store.Exists("levels/Level_01"));

    EXPECT_EQ(ErrorOf([&] { store.Json("levels/Level_99"); }),
              assets.Root() + "/levels/Level_99.json: expected an asset file, found nothing");

    // A broken file is reported with its path, and a fixed one loads after the cache is cleared.
    assets.Write("levels/Broken", "{ \"a\": ");
    // rfind from position 0 can match only at the start, so 0 means the message begins with this
    // path and line.
    EXPECT_EQ(
        ErrorOf([&] { store.Json("levels/Broken"); }).rfind(assets.PathOf("levels/Broken") + ": line 1", 0),
        0u);
    // The same store must load the rewritten file, so a failed parse may not leave an entry
    // behind.
    assets.Write("levels/Broken", "{ \"a\": 1 }");
    EXPECT_NO_THROW(store.Json("levels/Broken"));

    const auto names = store.ListNames("levels");
    // ASSERT stops the test here, before names[1] could read past the end.
    ASSERT_GE(names.size(), 16u);
    EXPECT_EQ(names.front(), "levels/Broken");
    EXPECT_EQ(names[1], "levels/Level_01");

    EXPECT_EQ(ErrorOf([&] { store.SetRoot(assets.Root() + "/nothing-here"); }),
              assets.Root() + "/nothing-here: expected an assets folder, found nothing");
    EXPECT_EQ(store.Root(), assets.Root()); // unchanged by the failed call
}

TEST(AssetStore, EachWorldHasItsOwnStoreWithTheDefaultFolder)
{
    std::string firstRoot;
    {
        vx::World world;
        AssetStore& store = AssetStore::Current();
        firstRoot = store.Root();
        EXPECT_TRUE(store.Exists("config/GameConfig")) << store.Root();
        // This change has to go with its world; the second world must start from the default root
        // again.
        store.SetRoot("/tmp");
    }
    vx::World world;
    EXPECT_EQ(AssetStore::Current().Root(), firstRoot);
    EXPECT_EQ(AssetStore::DefaultRoot(), firstRoot);
}

} // namespace
