// The collectable registry, on the HUD's icon layer (a canvas of its own above every screen,
// where icons fly): the default counter of each type (the first CollectableUpdater of that type
// below the HUD canvas), the universal sender (the HUD's child "Collectable Sender") and the
// SDK's world-space reward calls, a stream of icons from a world or window point and a rising
// "+amount" message (pooled CollectableEarnMessage).
// Depends on: sdk/core (Singleton, PoolManager, animation data), sdk/ui (CollectableSender,
// CollectableUpdater), platform/ui, platform/render (Camera).
#pragma once

#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"
#include "sdk/core/CollectableAnimationData.h"
#include "sdk/core/CollectableType.h"
#include "sdk/core/Singleton.h"

#include <glm/vec3.hpp>

#include <array>

namespace vx
{
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{

class CollectableSender;
class CollectableUpdater;

class CollectableManager : public Singleton<CollectableManager>
{
public:
    static constexpr const char* k_SenderName = "Collectable Sender";

    // The live manager, or none when the scene has none (never makes one).
    static CollectableManager* InstanceOrNull();

    void OnAwakeEvent() override;

    CollectableUpdater* DefaultCollectableTarget(eCollectableType i_Type);
    CollectableSender* UniversalSender();
    // The manager's own canvas root: where icons and earn messages are drawn.
    vx::RectTransform* IconLayer() const;
    vx::Canvas* HUDCanvas() const { return m_HUDCanvas.Get(); }
    vx::Canvas* WorldCanvas() const { return m_WorldCanvas.Get(); }

    // Streams the amount from a world point (its window pixel when i_IsScreenSpace).
    void SendCollectables(eCollectableType i_CollectableType, int i_SendAmount,
                          eCollectableSendAnimType i_AnimType, const glm::vec3& i_Position,
                          bool i_IsScreenSpace);
    // A rising "+amount" at a world point.
    void ShowEarnMessage(eCollectableType i_CollectableType, int i_EarnAmount,
                         eCollectableEarnMessageAnimType i_AnimType, const glm::vec3& i_Position);

    // Finds the canvases, the sender and the counters again (after the HUD changed).
    void SetRefs();
    // Default counters from below i_Parent instead of the whole HUD canvas.
    void SetDefaultCollectableParent(vx::GameObject* i_Parent);

private:
    bool ToLayer(const glm::vec3& i_Position, bool i_IsScreenSpace, glm::vec2& o_Point) const;

    vx::Handle<vx::Canvas> m_HUDCanvas;
    vx::Handle<vx::Canvas> m_WorldCanvas;
    std::array<vx::Handle<CollectableUpdater>, k_CollectableTypeNames.size()>
        m_DefaultCollectableTargetDictionary;
    vx::Handle<CollectableSender> m_CollectableSender;
    bool m_IsOverrideCollectableParent = false;
    vx::Handle<vx::GameObject> m_DefaultCollectableParent;
    bool m_HasRefs = false;
};

// A pooled "+amount" message: appears, rises and fades, then goes back to its pool.
class CollectableEarnMessage : public vx::ComponentT<CollectableEarnMessage>
{
public:
    friend void RemapFields(CollectableEarnMessage&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_Text", m_Text);
        v("m_Icon", m_Icon);
    }

    void Play(const EarnMessageAnimData& i_Data, int i_Amount, vx::RectTransform& i_Layer, glm::vec2 i_Point);
    bool IsPlaying() const { return m_Sequence.IsActive(); }

private:
    void SetAlpha(float i_Alpha);

    vx::Handle<vx::Text> m_Text;
    vx::Handle<vx::Image> m_Icon;
    float m_Alpha = 1.0f;
    vx::Tween m_Sequence;
};

// Keeps its object turned like the main camera, on every fixed step (world-space messages).
class FaceCamera : public vx::ComponentT<FaceCamera>
{
public:
    FaceCamera() { SetUpdatePhases(vx::k_PhaseFixedUpdate); }
    friend void RemapFields(FaceCamera&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        (void)v;
    }
    void FixedUpdate() override;
};

} // namespace TavroGamesSDKSlim
