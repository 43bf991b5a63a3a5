// The common part of the four upgrade buttons on the gameplay screen: shows the price (or "最大")
// and "等级 N", greys out when the player cannot pay or nothing is left, charges the coins, and
// runs the free-upgrade badge's checks. What an upgrade does is the level's (UpgradableLevel).
// Depends on: platform/core (Component, Coroutine, Event), game/economy/UpgradePrices; the
// canvas, the extended button, the storage, the ads manager and the configuration in the .cpp.
#pragma once

#include "game/economy/UpgradePrices.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

#include <glm/vec2.hpp>

#include <string>

namespace vx
{
class GameObject;
class Image;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{
class ExtendedButton;
}

namespace Voxloop
{

class FreeButton;

// Abstract: each of the four buttons is its own component with the fields below.
class LevelUpButton : public vx::Component
{
public:
    // Raised when an upgrade is paid for, and when a free upgrade asks for its interstitial.
    inline static vx::StaticEvent<> OnLevelUp;
    // Raised after OnLevelUp for a paid upgrade only, with what was bought (run reports).
    inline static vx::StaticEvent<eUpgradeKind> OnUpgradeBought;
    static void RaiseOnLevelUp() { OnLevelUp.Raise(); }
    static void RaiseOnUpgradeBought(eUpgradeKind i_Kind) { OnUpgradeBought.Raise(i_Kind); }

    static constexpr const char* k_MaxedText = "最大";
    static constexpr const char* k_LevelCaption = "等级 ";
    static constexpr float k_FirstCheckDelay = 2.0f;
    static constexpr float k_CheckInterval = 1.0f;
    static constexpr float k_LevelStartCheckDelay = 3.0f;
    static constexpr const char* k_FreeUpgradePlacement = "None";

    // The badge object of this button (carrying a FreeButton).
    vx::Handle<FreeButton> WatchAdIcon;

    // ---- lifecycle -------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- virtual operations, in slot order ---------------------------------------------------
    // The enabling step; subclasses run the base one first, then price and show themselves.
    virtual void EnableButton();
    virtual void Refresh();
    // Pays for and applies one upgrade (the button's click).
    virtual void Upgrade() = 0;
    // The badge's click: asks for an interstitial, then, once it has closed, grants the
    // upgrade unpaid (GrantFreeUpgrade).
    virtual void FreeUpgrade();

    // What the button sells.
    virtual eUpgradeKind Kind() const = 0;

    // The payment step: false, taking nothing, if i_IsUpgradable is false or the balance is
    // short; otherwise takes the price, raises OnLevelUp and answers true.
    bool TryUpgrade(bool i_IsUpgradable);
    // Called by a badge as it hides: the badge check runs again after the configured delay.
    void FreeButtonIsHided();
    // Restarts the badge check; with i_IsStart it first waits as at the button's first frame.
    void EnableRewardedAdIconWhenItsReady(bool i_IsStart);

    void HandleLevelStart();
    void HandleInterstitialStart(const std::string& i_Placement);
    void HandleInterstitialEnd(const std::string& i_Placement);
    void HandleVoxelReachedCoinPoint() { Refresh(); }

    // ---- queries -------------------------------------------------------------------------------
    int CurrentCost() const { return m_CurrentCost; }
    int CurrentLevel() const { return m_CurrentLevel; }
    bool IsMaxed() const { return m_IsMaxed; }
    bool IsWaitingForVideoEnd() const { return m_waitingForVideoEnd; }
    TavroGamesSDKSlim::ExtendedButton* Button() const;
    // Whether an interstitial may be shown now: cool-down over and the level number reached.
    static bool IsInterstitialAllowed();

protected:
    template <class V>
    void LevelUpButtonFields(V& v)
    {
        v("m_CurrentCostText", m_CurrentCostText, vx::Required("a reference to the price text"));
        v("m_CurrentLevelText", m_CurrentLevelText, vx::Required("a reference to the level text"));
        v("m_ButtonBaseImage", m_ButtonBaseImage, vx::Required("a reference to the base image"));
        v("m_NormalButtonBase", m_NormalButtonBase);
        v("m_GrayButtonBase", m_GrayButtonBase);
        v("m_UpgradeableIcon", m_UpgradeableIcon);
        v("m_CostIcon", m_CostIcon);
        v("m_ExtendedButton", m_ExtendedButton, vx::Required("a reference to the extended button"));
        v("WatchAdIcon", WatchAdIcon);
    }

    // The level on sale now; null between levels.
    static UpgradableLevel* TheLevel();
    // The price of the next upgrade from the level's counter.
    void CalculateCurrentCost();
    // m_CurrentLevel from the level's counter.
    void ReadCurrentLevel();
    // What a subclass grants, unpaid, once the free upgrade's interstitial has closed.
    virtual void GrantFreeUpgrade() = 0;

    vx::Handle<vx::Text> m_CurrentCostText;
    vx::Handle<vx::Text> m_CurrentLevelText;
    vx::Handle<vx::Image> m_ButtonBaseImage;
    std::string m_NormalButtonBase;
    std::string m_GrayButtonBase;
    vx::Handle<vx::GameObject> m_UpgradeableIcon;
    // The coin beside the price, hidden while the text says "最大" (nothing is for sale).
    vx::Handle<vx::GameObject> m_CostIcon;
    vx::Handle<TavroGamesSDKSlim::ExtendedButton> m_ExtendedButton;
    int m_CurrentCost = 0;
    int m_CurrentLevel = 0;
    bool m_IsMaxed = false;
    bool m_waitingForVideoEnd = false;

private:
    vx::Task BadgeCheck(double i_Delay, bool i_Realtime);
    // Waits, looking every second, while the interstitial shows; then grants.
    vx::Task ContinueFreeUpgrade();
    void ShowGrey(bool i_Grey);
    void ShowCost(bool i_Maxed);
    void HideBadge();

    // What the texts and the base show, so an unchanged refresh writes nothing.
    int m_ShownCost = -1;
    int m_ShownLevel = -1;
    int m_ShownGrey = -1;
    unsigned m_BadgeCheckGeneration = 0;
    // The price text's place beside the coin, as the layout set it.
    glm::vec2 m_PricePosition{0.0f};
    glm::vec2 m_PriceSize{0.0f};
    bool m_PriceLayoutKept = false;
};

} // namespace Voxloop
