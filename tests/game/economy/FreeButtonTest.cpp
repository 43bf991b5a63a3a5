// The free-upgrade badges' one-at-a-time rule on two bare badges that know each other, stepped
// by hand: several checks of one button may ask its badge to show while it already shows.
#include "game/economy/FreeButton.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "sdk/core/GameConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Voxloop
{
namespace
{

struct FreeButtonTest : ::testing::Test
{
    vx::World world;
    FreeButton* first = nullptr;
    FreeButton* second = nullptr;

    void SetUp() override
    {
        using TavroGamesSDKSlim::GameConfig;
        GameConfig::SetInstance(std::make_unique<GameConfig>());
        GameConfig::Instance()->Menus.DelayForHidingFreeButton = 5.0f;
        first = Badge("First");
        second = Badge("Second");
        const std::vector<vx::Handle<FreeButton>> both = {vx::Handle<FreeButton>(first),
                                                          vx::Handle<FreeButton>(second)};
        vx::FieldOf<std::vector<vx::Handle<FreeButton>>>(*first, "m_FreeButtons") = both;
        vx::FieldOf<std::vector<vx::Handle<FreeButton>>>(*second, "m_FreeButtons") = both;
    }
    FreeButton* Badge(const char* i_Name)
    {
        vx::GameObject* go = world.CreateObject(i_Name);
        FreeButton* badge = go->AddComponent<FreeButton>();
        go->SetActive(false);
        return badge;
    }
    static bool Showing(const FreeButton* i_Badge)
    {
        return i_Badge->IsButtonActive && i_Badge->gameObject()->ActiveSelf() &&
               i_Badge->transform()->LocalScale().x > 0.5f;
    }
    void Seconds(float i_Seconds)
    {
        for (int i = 0; i < static_cast<int>(i_Seconds * 60.0f); ++i)
            world.Frame(1.0f / 60.0f);
    }
};

TEST_F(FreeButtonTest, ABadgeShowsOnlyWhileNoOtherShowsAndAskingAgainKeepsItShowing)
{
    first->Activated();
    EXPECT_TRUE(Showing(first));
    second->Activated();
    EXPECT_FALSE(Showing(second)) << "one badge at a time";
    EXPECT_FALSE(second->IsButtonActive);

    // A second check of the same button: the badge showing must not count itself and vanish.
    first->Activated();
    EXPECT_TRUE(Showing(first));

    // It still hides by itself after the configured delay, counted from its first showing.
    Seconds(5.5f);
    EXPECT_FALSE(first->IsButtonActive);
    second->Activated();
    EXPECT_TRUE(Showing(second)) << "free to show once the first hid";
}

} // namespace
} // namespace Voxloop
