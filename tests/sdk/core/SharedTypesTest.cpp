/*
 * Checks the shared value types that configuration and managers build on: the dictionary kept as
 * two parallel lists, the pool type names, and the numbers behind the stored enums. The dictionary
 * is filled either directly from lists or from parsed JSON, and both ways must treat duplicates
 * and short value lists strictly. Names and numbers are compared with literals because stored data
 * refers to them, so a renamed or reordered entry has to fail here.
 */
#include "platform/json/JsonDocument.h"
#include "sdk/core/ConfigJson.h"
#include "sdk/core/EaseType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace TavroGamesSDKSlim;

TEST(ListBackedDictionary, LaterDuplicateOverwritesInPlaceAndSavesInOrder)
{
    ListBackedDictionary<int, std::string> d;
    // The second 3 replaces "a" with "c" but keeps the first position, giving 3, 1, 2. The fifth
    // value has no key and is dropped without making the call fail.
    ASSERT_TRUE(d.FromLists({3, 1, 3, 2}, {"a", "b", "c", "d", "unused"}));
    EXPECT_EQ(d.Count(), 3u);
    EXPECT_EQ(*d.Find(3), "c");
    // The lists start with old content so that a ToLists that appended instead of replacing would
    // be caught.
    std::vector<int> keys = {99};
    std::vector<std::string> values = {"stale"};
    d.ToLists(keys, values);
    EXPECT_EQ(keys, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(values, (std::vector<std::string>{"c", "b", "d"}));

    // Fewer values than keys is a failure, and it leaves the dictionary empty instead of keeping
    // the earlier entries.
    EXPECT_FALSE(d.FromLists({1, 2}, {"only one"}));
    EXPECT_TRUE(d.Empty());
}

TEST(ListBackedDictionary, ReadFromJsonNamesAShortValueList)
{
    const vx::JsonDocument doc = vx::JsonDocument::Parse(
        R"({"ok": {"keyData": ["Burger", "Donut", "Burger"], "valueData": [1, 2, 3]},
            "short": {"keyData": ["Burger", "Donut"], "valueData": [1]},
            "badKey": {"keyData": ["Burgr"], "valueData": [1]}})",
        "pools.json");
    ListBackedDictionary<ePoolType, int> d;
    FromJson(doc.Root().Child("ok"), d);
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_EQ(*d.Find(ePoolType::Burger), 3);
    EXPECT_EQ(d.begin()->first, ePoolType::Burger);
    try
    {
        // The message must give the file name passed to Parse, the path of the short list and both
        // counts.
        FromJson(doc.Root().Child("short"), d);
        FAIL();
    }
    catch (const vx::AssetError& e)
    {
        EXPECT_STREQ(e.what(),
                     "pools.json: /short/valueData: expected at least 2 entries (one per entry of keyData), "
                     "found 1");
    }
    EXPECT_THROW(FromJson(doc.Root().Child("badKey"), d), vx::AssetError);
}

TEST(PoolType, EveryNameRoundTripsWithTheStoredSpelling)
{
    for (int i = 0; i < k_PoolTypeCount; ++i)
    {
        const auto type = static_cast<ePoolType>(i);
        // Starting from a fixed value shows whether the parser really wrote its output, for each
        // type other than Bullet.
        ePoolType back = ePoolType::Bullet;
        ASSERT_TRUE(TryParsePoolType(ToString(type), back)) << i;
        EXPECT_EQ(back, type);
    }
    EXPECT_STREQ(ToString(ePoolType::CoinUI), "CoinUI");
    EXPECT_STREQ(ToString(ePoolType::VoxelDropper), "VoxelDropper");
    EXPECT_STREQ(ToString(ePoolType::ChrismnasGingerMan), "ChrismnasGingerMan");
    EXPECT_STREQ(ToString(ePoolType::SnowmanConstrcutionTarget), "SnowmanConstrcutionTarget");
    EXPECT_STREQ(ToString(ePoolType::ChristmasGiftboxRevealTarget), "ChristmasGiftboxRevealTarget");
    EXPECT_EQ(static_cast<int>(ePoolType::ChristmasGiftboxRevealTarget), 32);
    // A failed parse leaves the output alone. Matching is case-sensitive and accepts only the
    // stored spelling, not a corrected one.
    ePoolType out = ePoolType::Coin;
    EXPECT_FALSE(TryParsePoolType("ChristmasGingerMan", out));
    EXPECT_FALSE(TryParsePoolType("burger", out));
    EXPECT_EQ(out, ePoolType::Coin);
    // 32 is the last valid number, so 33 is the first one without a name.
    EXPECT_STREQ(ToString(static_cast<ePoolType>(33)), "?");

    int riding = 0;
    int reveal = 0;
    for (int i = 0; i < k_PoolTypeCount; ++i)
    {
        const auto type = static_cast<ePoolType>(i);
        // No type may be in both groups, though a type may be in neither. The sums below count
        // each true as 1.
        EXPECT_FALSE(IsRidingFigure(type) && IsRevealFigure(type)) << ToString(type);
        riding += IsRidingFigure(type);
        reveal += IsRevealFigure(type);
    }
    EXPECT_EQ(riding, 15);
    EXPECT_EQ(reveal, 10);
}

TEST(SharedEnums, StoredNumbers)
{
    EXPECT_EQ(static_cast<int>(HapticKind::Selection), 0);
    EXPECT_EQ(static_cast<int>(HapticKind::RigidImpact), 7);
    EXPECT_EQ(static_cast<int>(HapticKind::None), 9);
    EXPECT_STREQ(ToString(HapticKind::SoftImpact), "SoftImpact");
    EXPECT_EQ(static_cast<int>(eButtonScaleAnim::Punch), 1);
    EXPECT_EQ(static_cast<int>(EaseType::InOutFlash), 35);
}

} // namespace
