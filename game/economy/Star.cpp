/*
 * Switches a star between two looks by showing and hiding the objects behind its three handles.
 * Enabling swaps the looks at once, then starts two tweens on the enabled object's transform, and
 * the end of the punch brings in the effect.
 */
#include "game/economy/Star.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;

namespace
{
void Show(const vx::Handle<vx::GameObject>& i_Object, bool i_Shown)
{
    // A handle without a live object is skipped, so the other looks still switch.
    if (vx::GameObject* go = i_Object.Get())
        go->SetActive(i_Shown);
}
} // namespace

void Star::DisableStar()
{
    Show(m_DisabledStar, true);
    Show(m_EnabledStar, false);
    Show(m_VFX, false);
}

void Star::EnableStar()
{
    // The effect is not hidden here: only DisableStar does that, so enabling twice in a row leaves
    // it showing during the second punch.
    Show(m_DisabledStar, false);
    Show(m_EnabledStar, true);
    vx::GameObject* star = m_EnabledStar.Get();
    if (!star)
        return;
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    vx::TweenEngine& tweens = vx::TweenEngine::Current();
    vx::Transform* t = star->transform();
    // The effect waits for the punch alone, so a longer turn may still be running when it appears.
    tweens.PunchScale(t, glm::vec3(gameplay.PunchScaleStrength), gameplay.StarScaleDuration, 1, 1.0f)
        .SetTarget(t)
        .OnComplete([this]() { Show(m_VFX, true); });
    tweens.LocalRotate(t, gameplay.StartRotation, gameplay.StarRotationDuration, vx::eRotateMode::Beyond360)
        .SetTarget(t);
}

} // namespace Voxloop
