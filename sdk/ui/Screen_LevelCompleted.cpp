#include "sdk/ui/Screen_LevelCompleted.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/CoinSender.h"
#include "sdk/ui/CollectableSender.h"
#include "sdk/ui/ExtendedButton_RV.h"
#include "sdk/ui/HudPieces.h"
#include "sdk/ui/PlayScreenParts.h"

#include <string>

namespace TavroGamesSDKSlim
{

void Screen_LevelCompleted::SetRefs()
{
    MenuScreenBase::SetRefs();
    const vx::GameObject& root = *gameObject();
    m_LevelNumber = FindPart<vx::Text>(root, k_LevelNumberName);
    m_ClaimRV = FindPart<ExtendedButton_RV>(root, k_ClaimRVName);
    m_ClaimAmount = FindPart<vx::Text>(root, k_ClaimAmountName);
    m_NoThanks = FindPart<ExtendedButton_FadeAnim>(root, k_NoThanksName);
    m_CoinSender = FindPart<CollectableSender>(root, k_NoThanksName);
    m_CoinSenderLegacy = FindPart<CoinSender>(root, k_NoThanksName);
    m_MultipliedCoinSender = FindPart<CollectableSender>(root, k_ClaimRVName);
    m_MultipliedCoinSenderLegacy = FindPart<CoinSender>(root, k_ClaimRVName);
    if (m_Confetti.empty())
    {
        std::vector<ConfettiBurst*> bursts;
        root.GetComponentsInChildren<ConfettiBurst>(bursts, true);
        for (ConfettiBurst* burst : bursts)
            m_Confetti.emplace_back(burst);
    }
}

void Screen_LevelCompleted::OnEnable()
{
    MenuScreenBase::OnEnable();
    Screen_LevelCompleted* self = this;
    if (ExtendedButton_FadeAnim* noThanks = m_NoThanks.Get())
        noThanks->Setup(NoThanksFade(), [self] { self->OnNoThanksButtonClick(); });
    m_MoneyToReceive = 90;
    if (ExtendedButton_RV* claim = m_ClaimRV.Get())
        claim->Setup([self](eRewardVideoCallResult i_Result) { self->onRVButtonCallback(i_Result); },
                     [self] { self->onRVClaimSuccess(); }, [self] { self->onRVClaimFailed(); },
                     k_PlacementName);
    const int claimed = m_MoneyToReceive * k_MoneyMultiplier;
    // Only the configured family's senders: both label the same texts.
    if (GameConfig::Instance()->HUD.IsUseCollectables)
    {
        if (CollectableSender* sender = m_MultipliedCoinSender.Get())
            sender->Set(claimed);
        if (CollectableSender* sender = m_CoinSender.Get())
            sender->Set(m_MoneyToReceive);
    }
    else
    {
        if (CoinSender* sender = m_MultipliedCoinSenderLegacy.Get())
            sender->SetCoins(claimed);
        if (CoinSender* sender = m_CoinSenderLegacy.Get())
            sender->SetCoins(m_MoneyToReceive);
    }
    // Set last: a sender's label may be this text too, and this is the number the button pays.
    if (vx::Text* amount = m_ClaimAmount.Get())
        amount->SetText(std::to_string(claimed));
    // Opened before the level number goes up: the caption is the level just completed.
    ShowLevelCaption(m_LevelNumber.Get());
    PlayConfetti();
}

void Screen_LevelCompleted::PlayConfetti()
{
    for (const auto& confetti : m_Confetti)
        if (ConfettiBurst* burst = confetti.Get())
            burst->Play();
}

void Screen_LevelCompleted::onRVButtonCallback(eRewardVideoCallResult i_Result)
{
    if (i_Result == eRewardVideoCallResult::Success)
        SetButtonsInteractivityOff(true);
}

void Screen_LevelCompleted::onRVClaimSuccess()
{
    ResetButtonsState();
    PlayConfetti();
    SendCoins(m_MoneyToReceive * k_MoneyMultiplier, m_MultipliedCoinSender.Get(),
              m_MultipliedCoinSenderLegacy.Get());
}

void Screen_LevelCompleted::onRVClaimFailed()
{
    SetButtonsInteractivityOn();
}

void Screen_LevelCompleted::OnNoThanksButtonClick()
{
    ResetButtonsState();
    SendCoins(m_MoneyToReceive, m_CoinSender.Get(), m_CoinSenderLegacy.Get());
}

void Screen_LevelCompleted::SendCoins(int i_Amount, CollectableSender* i_Sender, CoinSender* i_LegacySender)
{
    Screen_LevelCompleted* self = this;
    // Each family credits the balance it owns; a sender of the other family would fill a
    // balance the counters do not show.
    if (GameConfig::Instance()->HUD.IsUseCollectables ? i_Sender == nullptr : i_LegacySender == nullptr)
    {
        // A layout without a sender still pays.
        StorageManager* storage = StorageManager::Instance();
        storage->SetCoinsAmount(StorageManagerBase::SaturatingAdd(storage->CoinsAmount(), i_Amount));
        onClaimFinished();
        return;
    }
    if (GameConfig::Instance()->HUD.IsUseCollectables)
    {
        i_Sender->Set(i_Amount);
        i_Sender->Send([self] { self->onClaimFinished(); });
        return;
    }
    i_LegacySender->SetCoins(i_Amount);
    i_LegacySender->SendCoins([self] { self->onClaimFinished(); });
}

void Screen_LevelCompleted::onClaimFinished()
{
    Screen_LevelCompleted* self = this;
    vx::Tweens::DelayedCall(
        0.5f, [self] { self->Close(); }, true)
        .SetTarget(this);
}

void Screen_LevelCompleted::OnScreenCloseEnd()
{
    MenuScreenBase::OnScreenCloseEnd();
    GameManagerBase::BaseInstance()->ResetGame();
}

} // namespace TavroGamesSDKSlim
