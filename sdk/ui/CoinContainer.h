// The coin family's counters: CoinContainer shows a coin amount as a plain integer and pulses
// its icon; CoinUpdater follows StorageManager's coin event (raised when the coin collectable
// is written) and shows the stored amount whenever it is enabled. No receive burst.
// Depends on: sdk/core/StorageManager, platform/ui, platform/tween.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

namespace vx
{
class RectTransform;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{

class CoinContainer : public vx::ComponentT<CoinContainer>
{
public:
    friend void RemapFields(CoinContainer&, const vx::ReferenceMap&);
    template <class V>
    void ContainerFields(V& v)
    {
        v("m_CoinText", m_CoinText);
        v("m_CoinIcon", m_CoinIcon);
        v("m_MoveTarget", m_MoveTarget);
        v("AutoPopAnimation", AutoPopAnimation);
    }
    template <class V>
    void Fields(V& v)
    {
        ContainerFields(v);
    }

    bool AutoPopAnimation = true;

    void SetCoinValue(int i_Value, bool i_PopAnim);
    int ShownValue() const { return m_ShownValue; }
    vx::RectTransform* MoveTarget() const;
    // Ends a pulse and puts the icon back at its size (a reset kills the pulse midway).
    void StopPulse();
    vx::Text* CoinText() const { return m_CoinText.Get(); }

protected:
    vx::Handle<vx::Text> m_CoinText;
    vx::Handle<vx::RectTransform> m_CoinIcon;
    vx::Handle<vx::RectTransform> m_MoveTarget;
    int m_ShownValue = 0;
    vx::Tween m_IconScaler;
};

class CoinUpdater : public vx::ComponentT<CoinUpdater, CoinContainer>
{
public:
    friend void RemapFields(CoinUpdater&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ContainerFields(v);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleCoinsAmountChanged(int i_Value);
};

} // namespace TavroGamesSDKSlim
