// Screen_LevelCompleted: the reward for a finished level, claimed doubled with a video or
// taken plain with "no thanks" (it fades in after a delay); either way the coins fly to the
// HUD's counter through the button's sender of the money family the configuration selects,
// the screen closes half a second after the last one landed and its close starts the next level.
// Depends on: MenuScreenBase, ExtendedButton_RV, HudPieces (confetti), CollectableSender,
// CoinSender, sdk/core (storage, game manager, GameConfig).
#pragma once

#include "sdk/ads/RewardVideoCallResult.h"
#include "sdk/ui/HudPieces.h"
#include "sdk/ui/MenuScreenBase.h"

#include <vector>

namespace vx
{
class Text;
}

namespace TavroGamesSDKSlim
{

class CoinSender;
class CollectableSender;
class ExtendedButton_FadeAnim;
class ExtendedButton_RV;

class Screen_LevelCompleted : public vx::ComponentT<Screen_LevelCompleted, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_LevelCompleted";
    static constexpr const char* k_LevelNumberName = "Level ID";
    static constexpr const char* k_ClaimRVName = "Claim RV Button";
    static constexpr const char* k_NoThanksName = "No Thanks Button";
    static constexpr const char* k_ClaimAmountName = "Claim Amount";
    static constexpr const char* k_PlacementName = "LevelCompleted_ClaimRV";
    static constexpr int k_MoneyMultiplier = 2;
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_LevelCompleted&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
        v("m_MoneyToReceive", m_MoneyToReceive);
        v("m_Confetti", m_Confetti);
    }

    void SetRefs() override;
    void OnEnable() override;
    void OnScreenCloseEnd() override;

    void onRVButtonCallback(eRewardVideoCallResult i_Result);
    void onRVClaimSuccess();
    void onRVClaimFailed();
    void OnNoThanksButtonClick();
    void onClaimFinished();

    int MoneyToReceive() const { return m_MoneyToReceive; }

private:
    void PlayConfetti();
    // Flies the coins to the HUD through the selected family's sender on the pressed button
    // and calls onClaimFinished once the last one has landed (and so been credited).
    void SendCoins(int i_Amount, CollectableSender* i_Sender, CoinSender* i_LegacySender);

    int m_MoneyToReceive = 90;
    vx::Handle<vx::Text> m_LevelNumber;
    vx::Handle<ExtendedButton_RV> m_ClaimRV;
    vx::Handle<vx::Text> m_ClaimAmount;
    vx::Handle<ExtendedButton_FadeAnim> m_NoThanks;
    // The senders on the no-thanks and the claim button, one of each money family.
    vx::Handle<CollectableSender> m_CoinSender;
    vx::Handle<CoinSender> m_CoinSenderLegacy;
    vx::Handle<CollectableSender> m_MultipliedCoinSender;
    vx::Handle<CoinSender> m_MultipliedCoinSenderLegacy;
    std::vector<vx::Handle<ConfettiBurst>> m_Confetti;
};

} // namespace TavroGamesSDKSlim
