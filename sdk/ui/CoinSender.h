// The coin family's sender: always CoinsNumber icons (EarnCoinUI from pool CoinUI), each with
// A / CoinsNumber coins and the last also the remainder, at least one frame apart, flying to the
// override counter or the HUD's coin target; the callback runs once every coin has arrived.
// Animation: HUD.EarnObject's entry for the sender kind (or the sender's own asset for
// Override). Arrival haptics from HUD.EarnObject with its cool-down.
// Depends on: sdk/ui (EarnObjectUI, CoinContainer, CollectableFlight, HUDManager), sdk/core.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/InplaceFunction.h"
#include "sdk/core/CollectableType.h"
#include "sdk/core/HapticKind.h"

#include <glm/vec2.hpp>

#include <string>

namespace vx
{
class RectTransform;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{

class CoinUpdater;
class EarnObjectUIAnimData;

class CoinSender : public vx::ComponentT<CoinSender>
{
public:
    using CompleteCallback = vx::InplaceFunction<void()>;

    CoinSender();

    friend void RemapFields(CoinSender&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_CoinText", m_CoinText);
        v("m_CoinIcon", m_CoinIcon);
        v("m_CoinSenderType", m_CoinSenderType, vx::Enum(k_CoinSenderTypeNames));
        v("m_OverrideTarget", m_OverrideTarget);
        v("m_EarnObjectUIAnimData", m_EarnObjectUIAnimData);
        v("m_IsDecreaseSendAmount", m_IsDecreaseSendAmount);
        v("m_IsUseTextFormat", m_IsUseTextFormat);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetCoins(int i_Coins);
    void SendCoins(CompleteCallback i_CompleteCallback);
    void SendCoins(vx::RectTransform* i_SpawnRectTransform, CompleteCallback i_CompleteCallback);
    void SetCoinSenderType(eCoinSenderType i_Type) { m_CoinSenderType = i_Type; }

    int Coins() const { return m_Coins; }
    int SentCoins() const { return m_Sent; }
    int ReceivedCoins() const { return m_Received; }
    bool IsSending() const { return m_Next < m_Count; }

private:
    const EarnObjectUIAnimData& AnimData() const;
    vx::RectTransform* TargetPoint() const;
    void SpawnNext();
    void OnCoinReceived(int i_Value);
    void PlayArrivalHaptic(HapticKind i_Kind);
    void ShowCoins(int i_Coins);
    void OnReset();
    // Credits the coins of the running send that have not left yet, counted as received.
    void CreditUnsent();

    vx::Handle<vx::Text> m_CoinText;
    vx::Handle<vx::RectTransform> m_CoinIcon;
    eCoinSenderType m_CoinSenderType = eCoinSenderType::Default;
    vx::Handle<CoinUpdater> m_OverrideTarget;
    // The sender's own earn animation (resource name), used with Override.
    std::string m_EarnObjectUIAnimData;
    bool m_IsDecreaseSendAmount = false;
    // The label's authored text as a "{0}" format (never abbreviated), captured at first use.
    bool m_IsUseTextFormat = false;
    std::string m_TextFormat;
    bool m_HasTextFormat = false;

    int m_Coins = 0;
    int m_Sent = 0;
    int m_Received = 0;
    CompleteCallback m_CompleteCallback;
    bool m_IsHapticsCooldown = false;
    float m_HapticsCooldownLeft = 0.0f;

    const EarnObjectUIAnimData* m_Anim = nullptr;
    int m_Count = 0;
    int m_Next = 0;
    float m_Wait = 0.0f;
    glm::vec2 m_SpawnCentre{0.0f};
    glm::vec2 m_SpawnSize{0.0f};
    vx::Handle<vx::RectTransform> m_Layer;
};

} // namespace TavroGamesSDKSlim
