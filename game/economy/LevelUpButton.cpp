#include "game/economy/LevelUpButton.h"

#include "game/economy/FreeButton.h"
#include "game/economy/UpgradeLevelLink.h"
#include "game/track/VoxelDropper.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/ExtendedButton.h"

#include <cstdio>

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

// ---- lifecycle ------------------------------------------------------------------------------

void LevelUpButton::Awake()
{
    if (FreeButton* badge = WatchAdIcon.Get())
        badge->gameObject()->SetActive(false);
}

void LevelUpButton::Start()
{
    EnableRewardedAdIconWhenItsReady(true);
}

void LevelUpButton::OnEnable()
{
    EnableButton();
}

void LevelUpButton::OnDisable()
{
    VoxelDropper::OnVoxelRechedToCoinPoint.Remove<&LevelUpButton::HandleVoxelReachedCoinPoint>(this);
    OnLevelUp.Remove<&LevelUpButton::Refresh>(this);
    GameManagerBase::OnLevelStarted.Remove<&LevelUpButton::HandleLevelStart>(this);
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Remove<&LevelUpButton::HandleInterstitialStart>(this);
    AdsManagerBase::InterstitialEventsGlobal.CloseEvent.Remove<&LevelUpButton::HandleInterstitialEnd>(this);
}

// ---- the enabling step and the display ---------------------------------------------------------

void LevelUpButton::EnableButton()
{
    // Whether anything is left is only known after a purchase attempt.
    m_IsMaxed = false;
    VoxelDropper::OnVoxelRechedToCoinPoint.Add<&LevelUpButton::HandleVoxelReachedCoinPoint>(this);
    OnLevelUp.Add<&LevelUpButton::Refresh>(this);
    GameManagerBase::OnLevelStarted.Add<&LevelUpButton::HandleLevelStart>(this);
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Add<&LevelUpButton::HandleInterstitialStart>(this);
    AdsManagerBase::InterstitialEventsGlobal.CloseEvent.Add<&LevelUpButton::HandleInterstitialEnd>(this);
    if (ExtendedButton* button = m_ExtendedButton.Get())
        button->Setup([this] { Upgrade(); });
    CalculateCurrentCost();
    ReadCurrentLevel();
    Refresh();
}

void LevelUpButton::Refresh()
{
    const int balance = StorageManager::Instance()->CoinsAmount();
    vx::GameObject* marker = m_UpgradeableIcon.Get();
    if (balance < m_CurrentCost)
    {
        if (marker)
            marker->SetActive(false);
        ShowCost(m_IsMaxed);
        ShowGrey(true);
    }
    else
    {
        const bool buyable = !m_IsMaxed;
        ShowCost(m_IsMaxed);
        if (marker)
            marker->SetActive(buyable);
        ShowGrey(!buyable);
        HideBadge();
    }
    if (vx::Text* text = m_CurrentLevelText.Get(); text && m_ShownLevel != m_CurrentLevel)
    {
        char buffer[32];
        const int n = std::snprintf(buffer, sizeof buffer, "%s%d", k_LevelCaption, m_CurrentLevel);
        text->SetText(std::string_view(buffer, static_cast<std::size_t>(n)));
        m_ShownLevel = m_CurrentLevel;
    }
}

void LevelUpButton::ShowCost(bool i_Maxed)
{
    vx::Text* text = m_CurrentCostText.Get();
    // -2 stands for the maxed caption, so a price and the caption never look alike.
    const int shown = i_Maxed ? -2 : m_CurrentCost;
    if (!text || shown == m_ShownCost)
        return;
    m_ShownCost = shown;
    if (vx::GameObject* coin = m_CostIcon.Get())
    {
        coin->SetActive(!i_Maxed);
        // Without the coin the caption takes the whole row, centred under the icon.
        if (auto* rect = text->gameObject()->GetComponent<vx::RectTransform>())
        {
            if (!m_PriceLayoutKept)
            {
                m_PricePosition = rect->anchoredPosition();
                m_PriceSize = rect->sizeDelta();
                m_PriceLayoutKept = true;
            }
            rect->SetAnchoredPosition(i_Maxed ? glm::vec2(0.0f, m_PricePosition.y) : m_PricePosition);
            rect->SetSizeDelta(i_Maxed ? glm::vec2(0.0f, m_PriceSize.y) : m_PriceSize);
        }
    }
    if (i_Maxed)
    {
        text->SetText(k_MaxedText);
        return;
    }
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", m_CurrentCost);
    text->SetText(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void LevelUpButton::ShowGrey(bool i_Grey)
{
    ExtendedButton* button = m_ExtendedButton.Get();
    if (button && button->interactable() == i_Grey)
        button->SetInteractable(!i_Grey);
    if (m_ShownGrey == static_cast<int>(i_Grey))
        return;
    m_ShownGrey = static_cast<int>(i_Grey);
    if (vx::Image* base = m_ButtonBaseImage.Get())
    {
        const std::string& sprite = i_Grey ? m_GrayButtonBase : m_NormalButtonBase;
        if (!sprite.empty())
            base->SetSprite(sprite);
    }
}

void LevelUpButton::HideBadge()
{
    if (FreeButton* badge = WatchAdIcon.Get())
        badge->Hide();
}

UpgradableLevel* LevelUpButton::TheLevel()
{
    return UpgradeLevelLink::Find();
}

void LevelUpButton::CalculateCurrentCost()
{
    if (UpgradableLevel* level = TheLevel())
        m_CurrentCost =
            UpgradePrices::Price(Kind(), level->UpgradeCounter(Kind()), GameConfig::Instance()->GamePlay);
}

void LevelUpButton::ReadCurrentLevel()
{
    if (UpgradableLevel* level = TheLevel())
        m_CurrentLevel = level->UpgradeCounter(Kind());
}

ExtendedButton* LevelUpButton::Button() const
{
    return m_ExtendedButton.Get();
}

// ---- paying ---------------------------------------------------------------------------------------

bool LevelUpButton::TryUpgrade(bool i_IsUpgradable)
{
    StorageManager* storage = StorageManager::Instance();
    const int balance = storage->CoinsAmount();
    if (!i_IsUpgradable || balance < m_CurrentCost)
        return false;
    // The coins go and every button refreshes before the level applies the upgrade.
    storage->SetCoinsAmount(balance - m_CurrentCost);
    RaiseOnLevelUp();
    RaiseOnUpgradeBought(Kind());
    return true;
}

// ---- the free-upgrade badge ------------------------------------------------------------------------

bool LevelUpButton::IsInterstitialAllowed()
{
    AdsManager* ads = AdsManager::Instance();
    return ads->IsInterstitialCoolDownSatisfied() &&
           StorageManager::Instance()->CurrentLevel() >= ads->InterstitialMinLevel();
}

void LevelUpButton::EnableRewardedAdIconWhenItsReady(bool i_IsStart)
{
    StartCoroutine(BadgeCheck(i_IsStart ? k_FirstCheckDelay : 0.0, false));
}

void LevelUpButton::FreeButtonIsHided()
{
    StartCoroutine(BadgeCheck(GameConfig::Instance()->Menus.DelayForShowingFreeButtonsAgain, true));
}

vx::Task LevelUpButton::BadgeCheck(double i_Delay, bool i_Realtime)
{
    // An interstitial opening ends every check running then (a newer generation).
    const unsigned generation = m_BadgeCheckGeneration;
    if (i_Delay > 0.0)
    {
        if (i_Realtime)
            co_await vx::Wait::RealSeconds(i_Delay);
        else
            co_await vx::Wait::Seconds(i_Delay);
        if (generation != m_BadgeCheckGeneration)
            co_return;
    }
    if (FreeButton* badge = WatchAdIcon.Get())
    {
        badge->gameObject()->SetActive(false);
        badge->IsButtonActive = false;
    }
    for (;;)
    {
        co_await vx::Wait::Seconds(k_CheckInterval);
        if (generation != m_BadgeCheckGeneration)
            co_return;
        // A badge promises a free upgrade, so it shows only while an interstitial can really
        // be shown, not merely be allowed.
        if (!IsInterstitialAllowed() || !AdsManager::Instance()->IsInterstitialLoaded())
            continue;
        if (!m_IsMaxed && StorageManager::Instance()->CoinsAmount() < m_CurrentCost)
            if (FreeButton* badge = WatchAdIcon.Get())
                badge->Activated();
        co_return;
    }
}

void LevelUpButton::FreeUpgrade()
{
    if (IsInterstitialAllowed())
    {
        m_waitingForVideoEnd = true;
        // The open (from inside this call or later) stops only the badge checks, never the
        // wait below: the close clears the flag and the upgrade is granted once.
        AdsManager::Instance()->ShowInterstitial(k_FreeUpgradePlacement);
        RaiseOnLevelUp();
    }
    // Without an interstitial allowed the upgrade is granted at once.
    StartCoroutine(ContinueFreeUpgrade());
}

vx::Task LevelUpButton::ContinueFreeUpgrade()
{
    while (m_waitingForVideoEnd)
        co_await vx::Wait::Seconds(k_CheckInterval);
    GrantFreeUpgrade();
    Refresh();
}

// ---- level and interstitial events -------------------------------------------------------------------

void LevelUpButton::HandleLevelStart()
{
    m_IsMaxed = false;
    // A new level counts from 1 again: its prices are the base prices.
    CalculateCurrentCost();
    ReadCurrentLevel();
    Refresh();
    StartCoroutine(BadgeCheck(k_LevelStartCheckDelay, true));
}

void LevelUpButton::HandleInterstitialStart(const std::string& i_Placement)
{
    (void)i_Placement;
    // The badge checks stop; a free upgrade waiting for this interstitial's close does not,
    // whether the network opens it inside the show call or a frame later from its queue.
    ++m_BadgeCheckGeneration;
    EnableRewardedAdIconWhenItsReady(false);
}

void LevelUpButton::HandleInterstitialEnd(const std::string& i_Placement)
{
    (void)i_Placement;
    m_waitingForVideoEnd = false;
    EnableRewardedAdIconWhenItsReady(false);
}

} // namespace Voxloop
