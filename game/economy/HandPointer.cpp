/*
 * Shows the tapping hand when an idle wait runs out, driven by level events and input releases.
 * Every handler hides the hand, and all but the level load then start a wait. HandleWaitEnded
 * decides at the end of the wait, from the stored flag and the game state, whether the hand
 * appears. Waits and the tapping loop are tweens with different targets, so each can be killed
 * without touching the other.
 */
#include "game/economy/HandPointer.h"

#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/StorageManager.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

void HandPointer::Awake()
{
    // The hand starts hidden, whatever active state the template gave it.
    Hide();
}

void HandPointer::OnEnable()
{
    GameManagerBase::OnLevelLoaded.Add<&HandPointer::HandleLevelLoaded>(this);
    GameManagerBase::OnLevelStarted.Add<&HandPointer::HandleLevelStarted>(this);
    GameManagerBase::OnLevelCompleted.Add<&HandPointer::HandleLevelCompleted>(this);
    InputManager::OnInputUp.Add<&HandPointer::HandleInputUp>(this);
}

void HandPointer::OnDisable()
{
    GameManagerBase::OnLevelLoaded.Remove<&HandPointer::HandleLevelLoaded>(this);
    GameManagerBase::OnLevelStarted.Remove<&HandPointer::HandleLevelStarted>(this);
    GameManagerBase::OnLevelCompleted.Remove<&HandPointer::HandleLevelCompleted>(this);
    InputManager::OnInputUp.Remove<&HandPointer::HandleInputUp>(this);
    // The tween engine is only asked while a world exists, since a disable can also come during
    // teardown.
    if (vx::World::CurrentOrNull())
        vx::TweenEngine::Current().KillByTarget(WaitKey());
}

bool HandPointer::IsShown() const
{
    const vx::GameObject* hand = handPointer.Get();
    return hand && hand->ActiveSelf();
}

bool HandPointer::IsWaiting() const
{
    return vx::TweenEngine::Current().IsTweeningByTarget(WaitKey());
}

void HandPointer::HandleLevelLoaded()
{
    Hide();
}

// Level start and completion leave a running wait alone: only a release restarts the idle time.
void HandPointer::HandleLevelStarted()
{
    Hide();
    StartWait();
}

void HandPointer::HandleLevelCompleted()
{
    Hide();
    StartWait();
}

void HandPointer::HandleInputUp()
{
    // Clears every pending wait, as level events may have left more than one running.
    vx::TweenEngine::Current().KillByTarget(WaitKey());
    Hide();
    StartWait();
}

void HandPointer::Hide()
{
    vx::GameObject* hand = handPointer.Get();
    if (!hand)
        return;
    // The endless tapping loop is killed first, or it would go on changing the scale that is reset
    // here.
    vx::TweenEngine::Current().KillByTarget(hand->transform());
    hand->transform()->SetLocalScale(glm::vec3(1.0f));
    hand->SetActive(false);
}

void HandPointer::StartWait()
{
    const float delay = GameConfig::Instance()->GamePlay.InputDelayForHandPointerActivation;
    // Adds a wait without replacing earlier ones, so the one that began first can end first and
    // show the hand.
    vx::TweenEngine::Current().DelayedCall(delay, [this] { HandleWaitEnded(); }).SetTarget(WaitKey());
}

void HandPointer::HandleWaitEnded()
{
    StorageManager* storage = StorageManager::Instance();
    // Checked when the wait ends, so a second wait that runs out after the hand has appeared does
    // nothing.
    if (storage->TutorialHandShown() != 0)
        return;
    // A wait begun at a level's completion ends outside play: the hand only invites taps
    // on a level being played, so that wait passes without using up the one showing.
    const GameManagerBase* game = GameManagerBase::BaseInstance();
    if (!game || game->GameState != eGameState::Playing)
        return;
    vx::GameObject* hand = handPointer.Get();
    if (!hand)
        return;
    hand->SetActive(true);
    // Stored only once the hand is really on; a missing hand graphic does not use up the showing.
    storage->SetTutorialHandShown(1);
    vx::Transform* t = hand->transform();
    // Scales from 1 to 0.82 in 0.4 seconds and back in another 0.4, so one tap takes 0.8 seconds.
    // The loop has no end of its own and runs until Hide kills it by this target.
    vx::TweenEngine::Current()
        .Scale(t, k_PressedScale, k_TapSeconds)
        .SetEase(vx::EaseType::InOutSine)
        .SetLoops(-1, vx::eLoopType::Yoyo)
        .SetTarget(t);
}

void RegisterHandPointerComponents()
{
    vx::RegisterComponent<HandPointer>("HandPointer");
}

VX_COMPONENT_FIELDS(HandPointer)

} // namespace Voxloop
