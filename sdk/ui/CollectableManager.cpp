/*
 * Finds the money counters and the shared sender around the HUD, and starts rewards that come from
 * a place in the world or on the screen. SetRefs caches what it finds; the getters run it once if
 * it has not run yet, and changing the counters' parent runs it again. Both reward calls turn
 * their position into a layer point with ToLayer and do nothing if that fails; then
 * SendCollectables hands over to the sender, while ShowEarnMessage plays a pooled message that
 * queues itself back. FaceCamera is independent of all this.
 */
#include "sdk/ui/CollectableManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/PoolManager.h"
#include "sdk/ui/BigNumber.h"
#include "sdk/ui/CollectableSender.h"
#include "sdk/ui/CollectableUpdater.h"

#include <vector>

namespace TavroGamesSDKSlim
{

// ---- registry ----------------------------------------------------------------------------------

CollectableManager* CollectableManager::InstanceOrNull()
{
    // Falls back to searching the world while no instance is registered; null when there is no
    // world or no manager in it.
    if (!IsInstanceNull())
        return Instance();
    vx::World* world = vx::World::CurrentOrNull();
    return world ? world->FindObjectOfType<CollectableManager>() : nullptr;
}

void CollectableManager::OnAwakeEvent()
{
    SetRefs();
}

void CollectableManager::SetDefaultCollectableParent(vx::GameObject* i_Parent)
{
    // Null ends the override and goes back to the HUD's counters. The lookup is redone at once, so
    // the slots match the new parent on return.
    m_IsOverrideCollectableParent = i_Parent != nullptr;
    m_DefaultCollectableParent = i_Parent;
    SetRefs();
}

void CollectableManager::SetRefs()
{
    // Set before the search, so a search that finds nothing is not repeated on every getter call.
    // Counters added later are picked up only when SetRefs runs again.
    m_HasRefs = true;
    m_WorldCanvas = gameObject()->GetComponent<vx::Canvas>();
    m_HUDCanvas = nullptr;
    // Starts at the parent because the canvas on this object is the manager's own; the nearest one
    // above it is taken as the HUD.
    for (vx::Transform* t = transform()->Parent(); t && !m_HUDCanvas; t = t->Parent())
        m_HUDCanvas = t->gameObject()->GetComponent<vx::Canvas>();
    vx::GameObject* hud = m_HUDCanvas ? m_HUDCanvas->gameObject() : nullptr;
    vx::GameObject* sender = hud ? hud->FindChild(k_SenderName) : nullptr;
    m_CollectableSender = sender ? sender->GetComponent<CollectableSender>() : nullptr;

    // Cleared before the early return below, so counters of an earlier parent cannot linger when
    // the new one is missing. An override that gives null leaves the slots empty rather than
    // falling back to the HUD.
    for (auto& target : m_DefaultCollectableTargetDictionary)
        target = nullptr;
    vx::GameObject* below = m_IsOverrideCollectableParent ? m_DefaultCollectableParent.Get() : hud;
    if (!below)
        return;
    std::vector<CollectableUpdater*> counters;
    below->GetComponentsInChildren<CollectableUpdater>(counters, true);
    for (CollectableUpdater* counter : counters)
    {
        auto& slot =
            m_DefaultCollectableTargetDictionary[static_cast<std::size_t>(counter->CollectableType())];
        // The first counter found for a type keeps the slot; further ones of that type are
        // ignored.
        if (!slot)
            slot = counter;
    }
}

CollectableUpdater* CollectableManager::DefaultCollectableTarget(eCollectableType i_Type)
{
    if (!m_HasRefs)
        SetRefs();
    // A negative type turns into a huge index in this cast, so the one bound check covers both
    // ends and yields null.
    const auto i = static_cast<std::size_t>(i_Type);
    return i < m_DefaultCollectableTargetDictionary.size() ? m_DefaultCollectableTargetDictionary[i].Get()
                                                           : nullptr;
}

CollectableSender* CollectableManager::UniversalSender()
{
    if (!m_HasRefs)
        SetRefs();
    return m_CollectableSender.Get();
}

// The manager's own rect doubles as the layer, and CollectableFlight::IconLayerFor prefers it too.
vx::RectTransform* CollectableManager::IconLayer() const
{
    return gameObject()->GetComponent<vx::RectTransform>();
}

// ---- world-space rewards -----------------------------------------------------------------------

bool CollectableManager::ToLayer(const glm::vec3& i_Position, bool i_IsScreenSpace, glm::vec2& o_Point) const
{
    const vx::Canvas* canvas = m_WorldCanvas.Get();
    if (!canvas)
        return false;
    // A screen-space position is already in window pixels and its z is dropped; a world position
    // needs the main camera, and without one the call fails with o_Point untouched.
    glm::vec2 window(i_Position);
    if (!i_IsScreenSpace)
    {
        const vx::Camera* camera = vx::Camera::Main();
        if (!camera)
            return false;
        window = glm::vec2(camera->WorldToScreenPoint(i_Position));
    }
    o_Point = vx::CanvasSystem::Current().ToCanvas(*canvas, window);
    return true;
}

void CollectableManager::SendCollectables(eCollectableType i_CollectableType, int i_SendAmount,
                                          eCollectableSendAnimType i_AnimType, const glm::vec3& i_Position,
                                          bool i_IsScreenSpace)
{
    CollectableSender* sender = UniversalSender();
    glm::vec2 point(0.0f);
    if (!sender || !ToLayer(i_Position, i_IsScreenSpace, point))
        return;
    // The send call below takes neither type, animation nor amount, so all three must be set on
    // the shared sender first.
    sender->SetCollectableType(i_CollectableType);
    sender->SetAnimType(i_AnimType);
    sender->Set(i_SendAmount);
    sender->SendFromLayerPoint(point, glm::vec2(96.0f), nullptr);
}

void CollectableManager::ShowEarnMessage(eCollectableType i_CollectableType, int i_EarnAmount,
                                         eCollectableEarnMessageAnimType i_AnimType,
                                         const glm::vec3& i_Position)
{
    (void)i_CollectableType;
    // Checked before anything is dequeued, so a failed conversion takes nothing from the pool.
    glm::vec2 point(0.0f);
    vx::RectTransform* layer = IconLayer();
    if (!layer || !ToLayer(i_Position, false, point))
        return;
    vx::GameObject* go = PoolManager::Instance()->DequeueObject(ePoolType::CollectableEarnMessage);
    CollectableEarnMessage* message = go ? go->GetComponent<CollectableEarnMessage>() : nullptr;
    if (!message)
    {
        // A pooled object without the message component still goes back, or the pool would lose
        // it.
        if (go)
            PoolManager::Instance()->Queue(ePoolType::CollectableEarnMessage, go);
        return;
    }
    message->Play(AnimationData::Configured().EarnMessage(i_AnimType), i_EarnAmount, *layer, point);
}

// ---- earn message ------------------------------------------------------------------------------

void CollectableEarnMessage::SetAlpha(float i_Alpha)
{
    // Text and icon get the same alpha so they fade as one; either may be absent, and their
    // colours are kept.
    m_Alpha = i_Alpha;
    if (vx::Text* text = m_Text.Get())
    {
        glm::vec4 c = text->color();
        c.a = i_Alpha;
        text->SetColor(c);
    }
    if (vx::Image* icon = m_Icon.Get())
    {
        glm::vec4 c = icon->color();
        c.a = i_Alpha;
        icon->SetColor(c);
    }
}

void CollectableEarnMessage::Play(const EarnMessageAnimData& i_Data, int i_Amount, vx::RectTransform& i_Layer,
                                  glm::vec2 i_Point)
{
    // If this message is still playing, its old sequence would end by queuing the object back to
    // the pool in the middle of the new run.
    m_Sequence.Kill();
    vx::RectTransform* rect = gameObject()->GetComponent<vx::RectTransform>();
    vx::Transform* t = transform();
    t->SetParent(i_Layer.transform(), false);
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetAnchoredPosition(i_Point);
    // Starts at nothing because the first step grows it to 1.
    t->SetLocalScale(glm::vec3(0.0f));
    if (vx::Text* text = m_Text.Get())
    {
        char buffer[64];
        text->SetText(FormatAmount(i_Data.TextFormat, i_Amount, true, buffer, sizeof(buffer)));
    }
    // The previous run ended at alpha 0, so a reused message would otherwise stay invisible.
    SetAlpha(1.0f);
    gameObject()->SetActive(true);

    CollectableEarnMessage* self = this;
    m_Sequence = vx::Tweens::Sequence().SetTarget(rect);
    // Three steps in a row: grow, move by the offset, fade. With 0.2, 0.6 and 0.3 s the object
    // returns to the pool at 1.1 s, so the caller need not release it.
    m_Sequence.Append(vx::Tweens::Scale(t, 1.0f, i_Data.AppearDuration).SetEase(i_Data.AppearEase))
        .Append(vx::Tweens::Vector2([rect] { return rect->anchoredPosition(); },
                                    [rect](glm::vec2 i_V) { rect->SetAnchoredPosition(i_V); },
                                    i_Data.MoveOffset, i_Data.MoveDuration)
                    .SetRelative(true)
                    .SetEase(i_Data.MoveEase)
                    .SetTarget(rect))
        .Append(vx::Tweens::Float(1.0f, 0.0f, i_Data.DisappearDuration,
                                  [self](float i_A) { self->SetAlpha(i_A); })
                    .SetEase(i_Data.DisappearEase))
        .AppendCallback(
            [self]
            { PoolManager::Instance()->Queue(ePoolType::CollectableEarnMessage, self->gameObject()); });
}

// ---- facing ------------------------------------------------------------------------------------

void FaceCamera::FixedUpdate()
{
    // Copies the camera's rotation instead of aiming at its position, so the object stays parallel
    // to the screen even near the edges. Without a main camera the last rotation stays.
    if (const vx::Camera* camera = vx::Camera::Main())
        transform()->SetRotation(camera->transform()->Rotation());
}

} // namespace TavroGamesSDKSlim
