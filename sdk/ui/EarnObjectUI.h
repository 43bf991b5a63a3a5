// The coin family's flying icon: an EarnObjectUI placed at a spawn point with the point's size
// flies to a counter by the earn data's linear or burst flight; EarnCoinUI (pool CoinUI) adds
// its CoinCost to the storage's coin amount as it arrives, goes back to its pool and tells its
// sender. Taken off before it lands (a reset, its layer hidden), it credits its coins at once.
// Depends on: sdk/ui/CollectableFlight, sdk/core (EarnObjectUIAnimData, StorageManager, PoolManager).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/InplaceFunction.h"
#include "platform/tween/Tween.h"

#include <glm/vec2.hpp>

namespace vx
{
class Image;
class RectTransform;
} // namespace vx

namespace TavroGamesSDKSlim
{

class EarnObjectUIAnimData;

class EarnObjectUI : public vx::ComponentT<EarnObjectUI>
{
public:
    using ArrivalCallback = vx::InplaceFunction<void(int)>;

    friend void RemapFields(EarnObjectUI&, const vx::ReferenceMap&);
    template <class V>
    void EarnObjectFields(V& v)
    {
        v("m_RectTransform", m_RectTransform);
        v("m_Image", m_Image);
    }
    template <class V>
    void Fields(V& v)
    {
        EarnObjectFields(v);
    }

    void OnEnable() override;
    void OnDisable() override;

    void Initialize(vx::RectTransform& i_Layer, glm::vec2 i_Centre, glm::vec2 i_Size);
    void Fly(const EarnObjectUIAnimData& i_Data, glm::vec2 i_Target, glm::vec2 i_TargetSize,
             ArrivalCallback i_OnArrive);
    bool IsFlying() const { return m_AnimSequence.IsActive(); }

protected:
    // What arriving does before the sender hears of it; returns the value to report. Also
    // called when the icon is taken off before landing; it must then credit what it holds.
    virtual int OnArrive() { return 0; }
    virtual bool HoldsValue() const { return false; }
    virtual void BackToPool() {}

private:
    void OnSendComplete();
    void OnReset();

    vx::Handle<vx::RectTransform> m_RectTransform;
    vx::Handle<vx::Image> m_Image;
    ArrivalCallback m_MoveCompleteCallback;
    vx::Tween m_AnimSequence;
};

class EarnCoinUI : public vx::ComponentT<EarnCoinUI, EarnObjectUI>
{
public:
    friend void RemapFields(EarnCoinUI&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        EarnObjectFields(v);
    }

    // Its share of the coins, added on arrival.
    int CoinCost = 0;

protected:
    int OnArrive() override;
    bool HoldsValue() const override { return CoinCost > 0; }
    void BackToPool() override;
};

} // namespace TavroGamesSDKSlim
