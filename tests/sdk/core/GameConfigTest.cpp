/*
 * Checks that the game's configuration loads from its assets, or stops with a message naming the
 * file and the field. Defaults are read from objects built in code, shipped values through
 * Instance inside a vx::World, and mistakes through LoadError, which breaks a temporary copy of
 * the assets and validates it. A loaded configuration belongs to its world, so a world has to
 * exist before Instance is called, and another assets folder has to be set before the first load.
 */
#include "sdk/core/GameConfig.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/World.h"
#include "sdk/core/ConfigurationCheck.h"
#include "sdk/core/GameSettings.h"
#include "tests/platform/assets/TempAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace
{

using namespace TavroGamesSDKSlim;
using vx::AssetError;

// Returns the message of an AssetError, or an empty string when i_Fn ends normally. Other
// exceptions are not caught here and fail the test.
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

TEST(GameConfigDefaults, CodeDefaultsBeforeAnyAsset)
{
    // Built directly, without a world or an asset, so each value below comes from the code alone.
    // These are also the values an optional field keeps when the asset leaves it out.
    const GameConfig c;
    const MenuVariablesEditor& m = c.Menus;
    EXPECT_EQ(m.ScreenFadeInDuration, 0.25f);
    EXPECT_EQ(m.ScreenFadeOutDuration, 0.15f);
    EXPECT_FALSE(m.BypassWelcomeScreen);
    EXPECT_EQ(m.DelayForNoThanksButton, 0.0f);
    EXPECT_EQ(m.DelayForHidingFreeButton, 0.0f);
    EXPECT_EQ(m.DelayForShowingFreeButtonsAgain, 0.0f);
    EXPECT_FALSE(m.UseScreenSettings);
    EXPECT_FALSE(m.OpenLevelFailedScreenAfterReviveScreen);
    EXPECT_EQ(m.TimeToShowNoThanks, 2.0f);
    EXPECT_EQ(m.ShowNoThanksDuration, 1.0f);
    EXPECT_EQ(m.ShowNoThanksEase, EaseType::InOutQuad);
    EXPECT_EQ(m.RV_NeedleRotationDuration, 1.3f);
    EXPECT_EQ(m.RV_NeedleRotationEase, EaseType::InSine);
    EXPECT_EQ(m.RV_ButtonBlockDuration, 3.0f);
    EXPECT_FALSE(m.ExtendedButtonCanDoScaleAnim);
    EXPECT_FALSE(m.ExtendedButtonCanDoHaptics);
    EXPECT_EQ(m.ExtendedButtonScaleAnimType, eButtonScaleAnim::Punch);
    EXPECT_EQ(m.ExtendedButtonPunchScale, 0.2f);
    EXPECT_EQ(m.ExtendedButtonPunchScaleDuration, 0.25f);
    EXPECT_EQ(m.ExtendedButtonPunchScaleVibrato, 7);
    EXPECT_EQ(m.ExtendedButtonPunchScaleElasticity, 0.66f);
    EXPECT_EQ(m.ExtendedButtonPunchScaleEaseIn, EaseType::OutBack);
    EXPECT_EQ(m.ExtendedButtonPunchScaleEaseOut, EaseType::OutCubic);
    EXPECT_EQ(m.TimeToAllowRevive, 10.0f);

    EXPECT_EQ(c.Input.DragSensitivity, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(c.Input.Joystick.Radius, 120.0f);
    EXPECT_EQ(c.Input.Joystick.HandleRadiusMultiplier, 0.25f);
    // No zoom flag is set, so zooming stays off until an asset names a kind, although the limits
    // below already hold usable values.
    EXPECT_EQ(static_cast<int>(c.Camera.ZoomType), 0);
    EXPECT_EQ(c.Camera.ZoomDolly.Limits, glm::vec2(-5.0f, 5.0f));
    EXPECT_EQ(c.Camera.ZoomOrtho.Limits, glm::vec2(2.0f, 5.0f));
    EXPECT_EQ(c.Camera.ZoomPerspective.Sensitivity, 20.0f);
    EXPECT_EQ(c.Camera.ZoomPerspective.Limits, glm::vec2(25.0f, 90.0f));
    EXPECT_TRUE(c.HUD.EarnObject.IsPlayHapticsOnReceive);
    EXPECT_EQ(c.HUD.EarnObject.ReceivedHaptics, HapticKind::Selection);
    EXPECT_EQ(c.HUD.EarnObject.EarningCompleteHaptics, HapticKind::MediumImpact);
    EXPECT_EQ(c.HUD.EarnObject.HapticsCooldown, 0.3f);
    // The animation is an asset of its own, so there is none to point to before the configuration
    // is loaded; the shipped one is checked further down.
    EXPECT_EQ(c.HUD.EarnObject.DefaultEarnObjectUIAnimData(), nullptr);
    EXPECT_TRUE(c.ResolutionsData.IsDebugEnabled);
    // The Player section exists and holds nothing.
    EXPECT_TRUE(std::is_empty_v<PlayerVariablesEditor>);
    EXPECT_TRUE((std::is_base_of_v<PlayerVariablesEditorBase, PlayerVariablesEditor>));
    EXPECT_TRUE((std::is_base_of_v<MenuVariablesEditorBase, MenuVariablesEditor>));

    const GameSettings s;
    EXPECT_TRUE(s.General.SetSpecificCulture);
    EXPECT_EQ(s.General.CultureName, "en-US");
    EXPECT_EQ(s.AdsMediation.MAXRewardVideoAdUnitIdAndroid, "[Please Set]");
    EXPECT_EQ(s.AdsMediation.IronSourceAndroidID, "None");
    EXPECT_EQ(s.RateUs.RateUsLevels, (std::vector<int>{6, 15, 25}));
    EXPECT_EQ(s.RateUs.RateUsPopupMode, ePopupMode::LevelComplete);
    EXPECT_EQ(s.Analytics.GameAnalyticsCustomDimensions02.back(), "LevelComplete_10");
    EXPECT_TRUE(s.Analytics.GameAnalyticsCustomDimensions03.empty());
    EXPECT_TRUE(s.Shortcuts.empty());
}

TEST(GameConfigDefaults, DeveloperSwitchesNeedADevelopmentBuild)
{
    GameConfig c;
    EXPECT_FALSE(c.Debug.DebugMode());
    // The value is stored, but the getter also asks the master switch, so the order in which the
    // two are set does not matter.
    c.Debug.SetShowFPSCounter(true);
    EXPECT_FALSE(c.Debug.ShowFPSCounter()); // the master switch is still off
    c.Debug.SetDebugMode(true);
    // Comparing with the build constant lets the test hold in both kinds of build: the switches
    // read true in a development build and false in any other.
    EXPECT_EQ(c.Debug.ShowFPSCounter(), k_IsDevelopmentBuild);
    // Not set in this test, so it is on by default behind the master switch, while the game loop
    // buttons below are off by default.
    EXPECT_EQ(c.Debug.ShowAdsDebugButtons(), k_IsDevelopmentBuild);
    EXPECT_FALSE(c.Debug.ShowGameLoopButtons());
}

TEST(GameConfigAsset, ShippedAssetsLoadOncePerWorld)
{
    {
        vx::World world;
        GameConfig* config = GameConfig::Instance();
        ASSERT_NE(config, nullptr);
        // The second call returns the object loaded by the first and does not read the asset
        // again.
        EXPECT_EQ(GameConfig::Instance(), config);
        EXPECT_FALSE(config->GamePlay.TurretLevels.empty());
        EXPECT_GT(config->GamePlay.TargetMovementSpeedOnTrack, 0.0f);
        EXPECT_GE(config->Levels.Levels.size(), 15u);
        EXPECT_EQ(config->Levels.Levels[1], "levels/Level_01");
        ASSERT_NE(config->HUD.CollectableData.Find(eCollectableType::Coin), nullptr);
        EXPECT_EQ(config->HUD.CollectableData.Find(eCollectableType::Coin)->Type, eCollectableType::Coin);
        EXPECT_NE(config->HUD.EarnObject.DefaultEarnObjectUIAnimData(), nullptr);
        EXPECT_FALSE(config->Menus.GDPR.Text.AcceptButtonText.empty());
        // The camera section has no setting of its own for this; it mirrors the Input section, so
        // the two are compared with each other instead of with a fixed value.
        EXPECT_EQ(config->Camera.IsMultiTouchDisabled(), !config->Input.CalculateMultiTouch);
        config->Menus.BypassWelcomeScreen = true; // a change stays in this world
        EXPECT_FALSE(GameSettings::Instance()->General.GooglePlayId.empty());
        EXPECT_FALSE(GameSettings::Instance()->Shortcuts.empty());
        EXPECT_NO_THROW(ValidateAllConfiguration());
    }
    vx::World world;
    // Asking IsLoaded does not load anything: it is false in a new world and turns true only after
    // Instance. The change made in the first world is gone because this one reads the asset again.
    EXPECT_FALSE(GameConfig::IsLoaded());
    EXPECT_FALSE(GameConfig::Instance()->Menus.BypassWelcomeScreen);
    EXPECT_TRUE(GameConfig::IsLoaded());
}

// Loads the configuration of a temporary copy of the assets after i_Change.
std::string LoadError(const std::function<void(nlohmann::json&)>& i_Change,
                      const char* i_Asset = "config/GameConfig")
{
    // Declared before the world, so the temporary files are still there while the world is being
    // destroyed.
    vx::test::TempAssets assets;
    assets.Edit(i_Asset, i_Change);
    vx::World world;
    // Has to come before anything asks for the configuration in this world, because it is loaded
    // once and would then hold the shipped values.
    vx::AssetStore::Current().SetRoot(assets.Root());
    const std::string msg = ErrorOf([] { ValidateAllConfiguration(); });
    const std::string prefix = assets.PathOf(i_Asset) + ": ";
    // rfind with position 0 matches only at the very start. A message about another file, or an
    // empty one because nothing was wrong, comes back as "wrong file: " and so fails the
    // comparison in the caller.
    if (msg.rfind(prefix, 0) != 0)
        return "wrong file: " + msg;
    // The folder of the copy is cut off with the prefix, so the cases compare just the field path
    // and the reason.
    return msg.substr(prefix.size());
}

TEST(GameConfigAsset, MistakesNameTheField)
{
    struct Case
    {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    // Each case breaks one thing in a fresh copy of the assets. Paths count from zero, so
    // TurretLevels/2 is the third level. Numbers are printed as JSON holds them, which is why an
    // integer reads 0 and a real number reads 1.0. A dictionary is stored as two parallel lists,
    // keyData and valueData; the last case adds a key without a value and leaves two keys for one
    // value.
    const Case cases[] = {
        {"string fire rate", [](nlohmann::json& j) { j["GamePlay"]["TurretLevels"][2]["FireRate"] = "fast"; },
         "/GamePlay/TurretLevels/2/FireRate: expected number, found string"},
        {"missing gameplay field", [](nlohmann::json& j) { j["GamePlay"].erase("TurretRange"); },
         "/GamePlay/TurretRange: expected number, found nothing"},
        {"missing section", [](nlohmann::json& j) { j.erase("Menus"); },
         "/Menus: expected object, found nothing"},
        {"missing nested record", [](nlohmann::json& j) { j["Input"].erase("Joystick"); },
         "/Input/Joystick: expected object, found nothing"},
        {"zero fire rate", [](nlohmann::json& j) { j["GamePlay"]["TurretLevels"][0]["FireRate"] = 0; },
         "/GamePlay/TurretLevels/0/FireRate: expected number above 0, found number 0"},
        {"no turret levels",
         [](nlohmann::json& j) { j["GamePlay"]["TurretLevels"] = nlohmann::json::array(); },
         "/GamePlay/TurretLevels: expected at least one turret level, found array"},
        {"boost of 1", [](nlohmann::json& j) { j["GamePlay"]["MaxFireRateIncreaseByPlayer"] = 1.0; },
         "/GamePlay/MaxFireRateIncreaseByPlayer: expected number above 0 and below 1, found number 1.0"},
        {"locked reveal kind",
         [](nlohmann::json& j) { j["GamePlay"]["LockedTargets"][1] = "RevealSmokeVFX"; },
         "/GamePlay/LockedTargets/1: expected a riding figure kind, found string \"RevealSmokeVFX\""},
        {"misspelt haptic", [](nlohmann::json& j) { j["Haptics"]["HapticOnTapType"] = "Selected"; },
         "/Haptics/HapticOnTapType: expected one of Selection, Success, Warning, Failure, LightImpact, "
         "MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None, found string \"Selected\""},
        {"level name escaping", [](nlohmann::json& j) { j["Levels"]["Levels"][4] = "../levels/Level_04"; },
         "/Levels/Levels/4: expected a resource name inside the assets folder, found a \".\" or \"..\" path "
         "part"},
        {"short dictionary values",
         [](nlohmann::json& j)
         { j["HUD"]["EarnObject"]["EarnObjectUIAnimData"]["keyData"].push_back("Override"); },
         "/HUD/EarnObject/EarnObjectUIAnimData/valueData: expected at least 2 entries (one per entry of "
         "keyData), "
         "found 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.change), c.message) << c.name;

    // An unknown field is an error, since a misspelt name would otherwise be dropped while the
    // real field kept its default. Only the start is compared, as the message goes on with the
    // list of known fields.
    const std::string typo = LoadError([](nlohmann::json& j) { j["Menus"]["BypasWelcomeScreen"] = true; });
    EXPECT_EQ(typo.rfind("/Menus/BypasWelcomeScreen: expected one of the known fields (", 0), 0u) << typo;
    // This enum is read by name only, so the number 0 is refused even though an enum value could
    // be numbered so; eases, in the next test, do accept numbers.
    EXPECT_EQ(LoadError([](nlohmann::json& j) { j["RateUs"]["RateUsPopupMode"] = 0; }, "config/GameSettings"),
              "/RateUs/RateUsPopupMode: expected one of LevelLoad, LevelComplete, found number 0");
}

TEST(GameConfigAsset, AbsentOptionalFieldsKeepCodeDefaultsAndEasesReadAsNumbers)
{
    vx::test::TempAssets assets;
    assets.Edit("config/GameConfig",
                [](nlohmann::json& j)
                {
                    // A copy and not a reference, because the next line overwrites the section it
                    // is taken from.
                    const nlohmann::json gdpr = j["Menus"]["GDPR"];
                    // Leaves the section with two entries. All its other fields have to fall back
                    // to the defaults in code, and 30 has to be read as an ease given by number.
                    j["Menus"] = {{"GDPR", gdpr}, {"RV_NeedleRotationEase", 30}};
                    // A missing Player section is accepted, unlike a missing Menus, which is
                    // reported as an error above.
                    j.erase("Player");
                    j.erase("Camera");
                    // Flags are written as a list of names and joined into one value: Dolly and
                    // Perspective are set and Ortho, not named, stays clear.
                    j["Camera"] = {{"ZoomType", nlohmann::json::array({"Dolly", "Perspective"})}};
                });
    vx::World world;
    // Set before Instance, so that the edited copy is what gets loaded.
    vx::AssetStore::Current().SetRoot(assets.Root());
    const GameConfig* c = GameConfig::Instance();
    const GameConfig defaults;
    // Compared with an object built in code, so this check follows the default if it is changed
    // there.
    EXPECT_EQ(c->Menus.TimeToShowNoThanks, defaults.Menus.TimeToShowNoThanks);
    EXPECT_EQ(c->Menus.ShowNoThanksEase, EaseType::InOutQuad);
    EXPECT_EQ(c->Menus.ExtendedButtonPunchScaleVibrato, 7);
    EXPECT_EQ(c->Menus.RV_NeedleRotationEase, EaseType::OutBounce);
    EXPECT_TRUE(HasZoomFlag(c->Camera.ZoomType, eCameraZoomType::Dolly));
    EXPECT_FALSE(HasZoomFlag(c->Camera.ZoomType, eCameraZoomType::Ortho));
    EXPECT_TRUE(HasZoomFlag(c->Camera.ZoomType, eCameraZoomType::Perspective));
}

TEST(AdsMediationSection, DummyAdSwitchRaisesItsEvent)
{
    vx::World world;
    AdsMediation ads;
    std::vector<bool> raised;
    AdsMediation::OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.AddFn([&](bool i_On)
                                                                      { raised.push_back(i_On); });
    ads.SetForceUseDummyAdsOnDevice(true);
    // Forcing the switch has an effect only in a development build, and the expected value follows
    // the build.
    EXPECT_EQ(ads.UseDummyAdsOnDevice(), k_IsDevelopmentBuild);
    // Flips the stored value, which is true after the call above, so the event reports false.
    ads.ToggleForceUseDummyAdsOnDevice();
    EXPECT_FALSE(ads.UseDummyAdsOnDevice());
    // The event carries the value that was set, whatever the build, so the same two entries are
    // expected even where UseDummyAdsOnDevice stays false.
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

} // namespace

// The money animations are checked at the start, so a broken one never waits for the first reward.
TEST(GameConfigAsset, MoneyAnimationMistakesStopTheStartWithFileAndField)
{
    struct Case
    {
        const char* name;
        // The asset that is edited, and also the one the message has to name: LoadError accepts
        // only an error that starts with its path.
        const char* asset;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    // The animations live in assets of their own beside the main configuration, so the cases cover
    // mistakes in each of them as well as in the list that refers to them. In the last case the
    // Default key is renamed and not removed, which keeps keys and values equal in number and
    // leaves the missing fallback as the only mistake.
    const Case cases[] = {
        {"send kinds without Default", "Animation/CollectableAnimationData",
         [](nlohmann::json& j)
         {
             // Key and value are removed together; taking only the key would leave the two lists
             // unequal and add a second mistake to the case.
             j["SendAnim"]["keyData"].erase(0);
             j["SendAnim"]["valueData"].erase(0);
         },
         "/SendAnim/keyData: expected an entry for Default (the fallback of every kind), found none"},
        {"icon worth nothing", "Animation/CollectableAnimationData",
         [](nlohmann::json& j) { j["SendAnim"]["valueData"][1]["BurstAnimMode"]["ItemCost"] = 0; },
         "/SendAnim/valueData/1/BurstAnimMode/ItemCost: expected integer above 0, found number 0"},
        {"ring thickness above 1", "Animation/CollectableAnimationData",
         [](nlohmann::json& j) { j["SendAnim"]["valueData"][0]["BurstAnimMode"]["RadiusThickness"] = 1.5; },
         "/SendAnim/valueData/0/BurstAnimMode/RadiusThickness: expected number from 0 to 1, found number "
         "1.5"},
        {"a coin send of no coin", "Animation/EarnCoinDefault",
         [](nlohmann::json& j) { j["CoinsNumber"] = 0; },
         "/CoinsNumber: expected integer of at least 1, found number 0"},
        {"no Default coin animation", "config/GameConfig",
         [](nlohmann::json& j)
         { j["HUD"]["EarnObject"]["EarnObjectUIAnimData"]["keyData"][0] = "LevelComplete_Claim"; },
         "/HUD/EarnObject/EarnObjectUIAnimData/keyData: expected an entry for Default (the fallback of every "
         "coin "
         "sender), found none"},
    };
    // No money animation is played here. Validation alone has to reach these assets, or the
    // mistake would come up only when a reward is sent.
    for (const Case& c : cases)
        EXPECT_EQ(LoadError(c.change, c.asset), c.message) << c.name;
}
