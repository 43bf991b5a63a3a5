// One flying collectable icon, pooled (pool CollectableUI): placed at a spawn point on the icon
// layer, it flies to a counter as one tween sequence (linear or burst) and, as it arrives,
// credits its Value to the stored balance of its type, goes back to its pool and tells its
// sender. A counter's receive burst uses the same icon and credits nothing. An icon taken off
// before it lands (a game or level reset, its layer hidden) credits its share at once, so no
// reward is lost to a reset.
// Depends on: sdk/ui/CollectableFlight, sdk/core (StorageManager, PoolManager, animation data).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/InplaceFunction.h"
#include "platform/tween/Tween.h"
#include "sdk/core/CollectableType.h"

#include <glm/vec2.hpp>

namespace vx
{
class Image;
class RectTransform;
} // namespace vx

namespace TavroGamesSDKSlim
{

struct ReceiveBurstData;
struct SendAnimData;

class CollectableUI : public vx::ComponentT<CollectableUI>
{
public:
    // The sender hears each arrival with the icon's value.
    using ArrivalCallback = vx::InplaceFunction<void(int)>;

    friend void RemapFields(CollectableUI&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_RectTransform", m_RectTransform);
        v("m_Image", m_Image);
    }

    // Its share of the money, credited on arrival.
    int Value = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Stops what it was doing and stands at the point (layer units) with the point's size,
    // showing its type's sprite.
    void Initialize(eCollectableType i_Type, vx::RectTransform& i_Layer, glm::vec2 i_Centre,
                    glm::vec2 i_Size);
    // Flies to the target with the chosen mode of the send data.
    void Fly(const SendAnimData& i_Data, glm::vec2 i_Target, glm::vec2 i_TargetSize,
             ArrivalCallback i_OnArrive);
    void PlayReceiveBurst(const ReceiveBurstData& i_Data);
    // Arrival: credit, back to the pool, tell the sender.
    void OnSendComplete();

    bool IsFlying() const { return m_AnimSequence.IsActive(); }
    vx::RectTransform* Rect() const { return m_RectTransform.Get(); }

private:
    void BackToPool();
    // Credits a share that has not landed, without telling the sender.
    void CreditNow();
    void OnReset();

    vx::Handle<vx::RectTransform> m_RectTransform;
    vx::Handle<vx::Image> m_Image;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    ArrivalCallback m_MoveCompleteCallback;
    vx::Tween m_AnimSequence;
};

} // namespace TavroGamesSDKSlim
