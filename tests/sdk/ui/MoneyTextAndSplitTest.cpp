// The money texts (abbreviation and "{0}" formats) and how a send splits an amount into icons.
#include "sdk/ui/BigNumber.h"
#include "sdk/ui/CollectableSender.h"

#include <gtest/gtest.h>

#include <string>

using namespace TavroGamesSDKSlim;

TEST(BigNumber, AbbreviatesFromTenThousandWithAtMostTheGivenDecimals)
{
    struct Case
    {
        int value;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"},
        {-5, "-5"},
        {9'999, "9999"},
        {10'000, "10k"},
        {12'340, "12.34k"},
        {12'345, "12.35k"},
        {99'990, "99.99k"},
        {100'000, "100k"},
        {123'456, "123.5k"},
        {1'000'000, "1M"},
        {1'500'000, "1.5M"},
        {12'345'678, "12.35M"},
        {100'000'000, "100M"},
        {123'456'789, "123.5M"},
        {2'147'483'647, "2147.5M"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hideBigNumber(c.value), c.shown) << c.value;
}

TEST(BigNumber, FormatsReplaceEveryHoleAndStopAtTheBuffer)
{
    char buffer[64];
    EXPECT_EQ(FormatAmount("+{0}", 12'340, true, buffer, sizeof(buffer)), "+12.34k");
    EXPECT_EQ(FormatAmount("+{0}", 12'340, false, buffer, sizeof(buffer)), "+12340");
    EXPECT_EQ(FormatAmount("", 90, true, buffer, sizeof(buffer)), "90") << "no format: the amount alone";
    EXPECT_EQ(FormatAmount("{0} of {0}", 5, false, buffer, sizeof(buffer)), "5 of 5");
    EXPECT_EQ(FormatAmount("coins", 5, false, buffer, sizeof(buffer)), "coins");
    char small[6];
    EXPECT_EQ(FormatAmount("+{0} coins", 123'456, false, small, sizeof(small)), "+12345");
}

TEST(SplitCollectables, IconsCarryEqualSharesAndTheLastTheRemainder)
{
    struct Case
    {
        int amount;
        bool specific;
        int sendAmount, itemCost, maxAmount;
        int count, share, remainder;
    };
    const Case cases[] = {
        {90, false, 0, 10, 5, 5, 18, 0},  // capped by MaxAmount
        {90, false, 0, 10, 20, 9, 10, 0}, // one per ItemCost
        {95, false, 0, 10, 20, 9, 10, 5}, // eight of 10, the last of 15
        {7, false, 0, 10, 20, 1, 7, 0},   // under one icon's worth: one icon
        {0, false, 0, 10, 20, 0, 0, 0},   // nothing to send
        {90, true, 4, 10, 20, 4, 22, 2},  // a specific count
        {3, true, 5, 10, 20, 5, 0, 3},    // more icons than coins: the last carries them all
        {90, true, 0, 10, 20, 0, 0, 0},   // a specific count of none sends nothing
    };
    for (const Case& c : cases)
    {
        SendAmountData data;
        data.IsSpecificAmount = c.specific;
        data.SendAmount = c.sendAmount;
        data.ItemCost = c.itemCost;
        data.MaxAmount = c.maxAmount;
        const CollectableSplit split = SplitCollectables(c.amount, data);
        EXPECT_EQ(split.Count, c.count) << c.amount;
        EXPECT_EQ(split.Share, c.share) << c.amount;
        EXPECT_EQ(split.Remainder, c.remainder) << c.amount;
        if (split.Count > 0)
        {
            EXPECT_EQ(split.Share * split.Count + split.Remainder, c.amount) << "every coin is carried";
        }
    }
}
