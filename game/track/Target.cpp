/*
 * Carries a voxel figure along a chain of loop parts and hands its voxels to turrets one at a
 * time. Setup resets the state of a run and binds the figure to its first segment; the spline
 * follower's end event then either starts the segment-change coroutine or reports the end of the
 * track. Two cursors walk the same voxel list from opposite ends, relying on its order and on each
 * voxel's isDead flag. The entry ramp, SetSpeed and the pause handlers all write the speed of one
 * follower, so the last write wins.
 */
#include "game/track/Target.h"

#include "game/track/LevelContext.h"
#include "game/track/LoopPart.h"
#include "game/track/TurretActivator.h"
#include "game/track/Voxel.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/PoolManager.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::GameManagerBase;
using TavroGamesSDKSlim::PoolManager;

// ---- lifecycle -----------------------------------------------------------------------------------

void Target::Awake()
{
    CollectVoxels();
}

// Rebuilds the list from the hierarchy, so the order both cursors depend on is the order of the
// child search. Without a root the list stays empty, and Setup then puts the far cursor at -1.
void Target::CollectVoxels()
{
    Voxels.clear();
    if (!VoxelsRoot)
        return;
    std::vector<Voxel*> shown;
    VoxelsRoot->gameObject()->GetComponentsInChildren<Voxel>(shown, false);
    Voxels = std::move(shown);
    // The back pointer is how a dropped voxel finds the scale and the level for its falling copy.
    for (Voxel* v : Voxels)
        v->m_Parent = this;
}

// Each Add here has its Remove in OnDisable with the same handler; keep the two lists in step, or
// a disabled figure goes on reacting to level events.
void Target::OnEnable()
{
    GameManagerBase::OnLevelStarted.Add<&Target::HandleLevelStart>(this);
    GameManagerBase::OnLevelCompleted.Add<&Target::HandleLevelCompleted>(this);
    GameManagerBase::OnGamePause.Add<&Target::HandlePause>(this);
    GameManagerBase::OnGameUnPause.Add<&Target::HandleUnpause>(this);
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
        follower->OnEndReached.Add<&Target::OnTargetReachedEnd>(this);
}

void Target::OnDisable()
{
    GameManagerBase::OnLevelStarted.Remove<&Target::HandleLevelStart>(this);
    GameManagerBase::OnLevelCompleted.Remove<&Target::HandleLevelCompleted>(this);
    GameManagerBase::OnGamePause.Remove<&Target::HandlePause>(this);
    GameManagerBase::OnGameUnPause.Remove<&Target::HandleUnpause>(this);
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
        follower->OnEndReached.Remove<&Target::OnTargetReachedEnd>(this);
    // The switch routine stops with the component; the probe it left off comes back on at Setup.
    m_IsSwitching = false;
}

// ---- placing and moving --------------------------------------------------------------------------

void Target::Setup(LoopPart* i_StartingLoopPart, vx::Transform* i_StartingPoint, bool i_ShouldMove,
                   LevelContext* i_Level)
{
    m_Level.Reset(i_Level);
    // Tweens left from an earlier run would go on moving, shrinking or queueing the reused figure,
    // so they go before it is placed.
    KillTweens();
    // The id can be left over from a routine cut short by OnDisable, which clears only the flag; a
    // routine that ran to its end has set it to 0 itself.
    if (m_SwitchRoutine != 0)
        StopCoroutine(m_SwitchRoutine);
    m_SwitchRoutine = 0;
    m_IsSwitching = false;
    if (TurretActivator* probe = turretActivator.Get())
        probe->Enable();

    // The cursors start at the two ends: with 10 voxels, at 0 and 9.
    m_ClosestVoxelIndex = 0;
    m_ClosestVoxelIndexOppositeSide = static_cast<int>(Voxels.size()) - 1;
    m_IsCounted = true;

    vx::Transform* t = transform();
    // Without a starting point the figure keeps the pose it has.
    if (i_StartingPoint)
    {
        t->SetPosition(i_StartingPoint->Position());
        t->SetRotation(i_StartingPoint->Rotation());
    }

    m_CurrentLoopPart.Reset(i_StartingLoopPart);
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
        follower->SetSpline(i_StartingLoopPart ? i_StartingLoopPart->splineComputer.Get() : nullptr);

    // Only the outer shell starts visible. An inner voxel appears once a neighbour drops or
    // GetClosestVoxel picks it.
    for (Voxel* v : Voxels)
    {
        v->isDead = false;
        v->Show(v->isInTheOuterShell);
    }

    // The level spawns figures standing still (i_ShouldMove false) while the game is paused.
    m_IsMoving = i_ShouldMove;
    // A figure set up standing still keeps m_IsMoving false, which is what lets HandleLevelStart
    // set it going later.
    if (!i_ShouldMove)
        StopMoving();
    else
        StartMoving();
}

// Puts the figure at the start of its current spline and eases its speed from the conveyor value
// to the track value. Calling it in mid-ride therefore throws the figure back to the start of the
// segment.
void Target::StartMoving()
{
    vx::SplineFollower* follower = m_SplineFollower.Get();
    if (!follower)
        return;
    follower->SetFraction(0.0f);
    follower->SetFollow(true);

    const auto& gameplay = GameConfig::Instance()->GamePlay;
    // An older ramp still running would write the follow speed in turn with the new one.
    m_FirstMoveTween.Kill();
    m_FirstMoveTween =
        vx::TweenEngine::Current()
            .Float(gameplay.TargetMovementSpeedOnConveyor, gameplay.TargetMovementSpeedOnTrack,
                   gameplay.HighSpeedDuration, [this](float i_Value) { ApplyEntryRampStep(i_Value); })
            .SetEase(vx::EaseType::OutSine)
            .SetTarget(this);
}

void Target::ApplyEntryRampStep(float i_Value)
{
    vx::SplineFollower* follower = m_SplineFollower.Get();
    if (!follower)
        return;
    follower->SetFollowSpeed(i_Value);
    const LevelContext* level = m_Level.Get();
    const float slowDown = level ? level->SlowDownPowerUpValue() : 0.0f;
    // While the power-up is active the plain ramp speed set above is replaced at each step. With a
    // ramp value of 4, a track speed of 2 and a slow-down of -1, SetSpeed gets 2 * (4 + 4 * -1 /
    // 2) = 4; a slow-down of -1.5 gives 2. The track speed is a divisor here and must not be zero.
    if (slowDown != 0.0f)
    {
        const float trackSpeed = GameConfig::Instance()->GamePlay.TargetMovementSpeedOnTrack;
        SetSpeed(2.0f * (i_Value + i_Value * slowDown / trackSpeed));
    }
}

// Raises requests below the configured minimum to it: with a minimum of 0.5, a request for 0 gives
// 0.5. StopMoving gets its zero through by writing to the follower directly.
void Target::SetSpeed(float i_FollowSpeed)
{
    vx::SplineFollower* follower = m_SplineFollower.Get();
    if (!follower)
        return;
    const float minimum = GameConfig::Instance()->GamePlay.MinimumVoxelTargetSpeed;
    follower->SetFollowSpeed(i_FollowSpeed < minimum ? minimum : i_FollowSpeed);
}

LoopPart* Target::CurrentLoopPart() const
{
    return m_CurrentLoopPart.Get();
}

LevelContext* Target::OwningLevel() const
{
    return m_Level.Get();
}

vx::SplineFollower* Target::Follower() const
{
    return m_SplineFollower.Get();
}

float Target::FollowSpeed() const
{
    const vx::SplineFollower* follower = m_SplineFollower.Get();
    return follower ? follower->FollowSpeed() : 0.0f;
}

// Only the speed goes to zero: following stays switched on, and m_IsMoving keeps its value.
void Target::StopMoving()
{
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
        follower->SetFollowSpeed(0.0f);
}

// Goes straight to track speed. If the entry ramp is still alive, its next step overwrites this
// value and the ramp carries on.
void Target::ContinueMoving()
{
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
    {
        follower->SetFollow(true);
        follower->SetFollowSpeed(GameConfig::Instance()->GamePlay.TargetMovementSpeedOnTrack);
    }
}

// ---- segment change ------------------------------------------------------------------------------

void Target::OnTargetReachedEnd()
{
    // A missing segment counts as the end of the track, just like the last one.
    LoopPart* current = m_CurrentLoopPart.Get();
    if (!current || current->IsLast)
    {
        RaiseTargetReachedEnd(this);
        return;
    }
    // The segment changes at once but the spline only a frame later, so CurrentLoopPart already
    // names the new segment while the figure stands at the end of the old one.
    m_CurrentLoopPart = current->NextLoopPart;
    m_SwitchRoutine = StartCoroutine(SwitchLoopPart());
}

// Frame table of a segment change (frame 0 is the frame the old spline's end was reached):
//   frame 0  probe off; the figure stays at the end of the old spline
//   frame 1  the follower takes the new segment's spline, at distance 0
//   frame 2  -
//   frame 3  -
//   frame 4  probe on again (a turret already listing the figure ignores the new entry)
vx::Task Target::SwitchLoopPart()
{
    m_IsSwitching = true;
    if (TurretActivator* probe = turretActivator.Get())
        probe->Disable();

    co_await vx::Wait::Frames(1);
    // Handles are resolved again after each wait, because a raw pointer kept across frames could
    // outlive its object.
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
    {
        LoopPart* next = m_CurrentLoopPart.Get();
        follower->SetSpline(next ? next->splineComputer.Get() : nullptr);
        follower->SetDistance(0.0f);
    }

    co_await vx::Wait::Frames(3);
    if (TurretActivator* probe = turretActivator.Get())
        probe->Enable();
    m_IsSwitching = false;
    // Zero tells Setup that no routine is left to stop.
    m_SwitchRoutine = 0;
}

// ---- voxels for the turrets ----------------------------------------------------------------------

Voxel* Target::GetClosestVoxel(bool i_OppositeSide)
{
    // A cursor moves only past dead voxels and stays on the one it returns, so repeated queries
    // give the same voxel until it dies. With voxels 0, 1 and 2 dead and the near cursor at 0, the
    // near search returns voxel 3 and leaves the cursor at 3.
    const int n = static_cast<int>(Voxels.size());
    // The near cursor is only ever set to a valid index, so with an unchanged list this test fails
    // just for an empty one, which goes straight to the destroyed event.
    if (m_ClosestVoxelIndex < n)
    {
        if (!i_OppositeSide)
        {
            // Voxels before the cursor were dead when it passed them. One that is visible again is
            // hidden and marked dead, since the search below no longer reaches it.
            for (int i = 0; i < m_ClosestVoxelIndex; ++i)
            {
                Voxel* v = Voxels[static_cast<std::size_t>(i)];
                if (v->IsShown())
                {
                    v->Show(false);
                    v->isDead = true;
                }
            }
            for (int i = m_ClosestVoxelIndex; i < n; ++i)
            {
                Voxel* v = Voxels[static_cast<std::size_t>(i)];
                if (!v->isDead)
                {
                    m_ClosestVoxelIndex = i;
                    // The chosen voxel may be an inner one that no dropped neighbour has revealed
                    // yet.
                    v->Show(true);
                    return v;
                }
            }
        }
        else
        {
            // The same sweep from the far end: with 10 voxels and the far cursor at 7, it checks 9
            // and 8.
            for (int j = n - 1; j > m_ClosestVoxelIndexOppositeSide; --j)
            {
                Voxel* v = Voxels[static_cast<std::size_t>(j)];
                if (v->IsShown())
                {
                    v->Show(false);
                    v->isDead = true;
                }
            }
            // Index 0 is never searched from the far side.
            for (int k = m_ClosestVoxelIndexOppositeSide; k >= 1; --k)
            {
                Voxel* v = Voxels[static_cast<std::size_t>(k)];
                if (!v->isDead)
                {
                    m_ClosestVoxelIndexOppositeSide = k;
                    v->Show(true);
                    return v;
                }
            }
        }
    }

    // The event is raised at every query that finds nothing, so listeners can hear it repeatedly
    // for one figure; only the kind count is guarded against repeats.
    RaiseTargetDestroyed(this);
    ReleaseKindCount();
    return nullptr;
}

// Counts by isDead, not by visibility, so hidden inner voxels are included.
std::size_t Target::LiveVoxelCount() const
{
    std::size_t live = 0;
    for (const Voxel* v : Voxels)
        live += v->isDead ? 0 : 1;
    return live;
}

// The level's kind count is the number of figures of the kind in play: an
// emptied figure stops counting at its first empty query, a full one when its
// exit ends, never twice.
void Target::ReleaseKindCount()
{
    if (!m_IsCounted)
        return;
    // Cleared even when no level is set; only Setup sets it again.
    m_IsCounted = false;
    if (LevelContext* level = m_Level.Get())
        level->UpdateTargetUsageList(m_PoolType);
}

// ---- leaving the track ---------------------------------------------------------------------------

void Target::GotoExitPosition(vx::Transform* i_ExitPosition)
{
    // The follower has to let go first, or it and the move tween would both drive the position.
    if (vx::SplineFollower* follower = m_SplineFollower.Get())
    {
        follower->SetFollow(false);
        follower->SetFollowSpeed(0.0f);
    }
    // A ramp left running would give the follower a speed again.
    m_FirstMoveTween.Kill();
    m_ExitTween.Kill();
    // Without an exit the figure tweens to where it stands, so the shrinking and the return to the
    // pool still follow.
    const glm::vec3 exit = i_ExitPosition ? i_ExitPosition->Position() : transform()->Position();
    m_ExitTween =
        vx::TweenEngine::Current()
            .Move(transform(), exit, 0.75f)
            .SetTarget(this)
            .OnComplete(
                [this]()
                {
                    // This tween's handle is not kept; the target tag is what lets KillTweens find
                    // it. It lasts as long as the rotation below, so the figure is queued as the
                    // shrinking ends, 0.75 + 0.5 = 1.25 seconds after the exit began.
                    vx::TweenEngine::Current().Scale(transform(), glm::vec3(0.0f), 0.5f).SetTarget(this);
                    m_ExitTween = vx::TweenEngine::Current()
                                      .Rotate(transform(), glm::vec3(0.0f, 360.0f, 0.0f), 0.5f,
                                              vx::eRotateMode::Shortest)
                                      .SetTarget(this)
                                      .OnComplete(
                                          [this]()
                                          {
                                              // Has no effect for a figure that was already
                                              // released when it ran empty.
                                              ReleaseKindCount();
                                              PoolManager::Instance()->Queue(m_PoolType, gameObject());
                                          });
                });
}

// Killing by target also catches the shrink tween, which has no member of its own.
void Target::KillTweens()
{
    vx::TweenEngine::Current().KillByTarget(this);
    m_FirstMoveTween = {};
    m_ExitTween = {};
}

// ---- state machine events ------------------------------------------------------------------------

void Target::HandleLevelStart()
{
    // A figure already riding must skip this, since StartMoving would send it back to the start of
    // its spline.
    if (!m_IsMoving)
    {
        m_IsMoving = true;
        StartMoving();
    }
}

void Target::HandleLevelCompleted()
{
    StopMoving();
}

void Target::HandlePause()
{
    // The ramp is halted before the stop, or its next step would overwrite the zero speed.
    // Toggling relies on pause and unpause arriving in turn.
    if (m_FirstMoveTween.IsActive())
        m_FirstMoveTween.TogglePause();
    StopMoving();
}

void Target::HandleUnpause()
{
    if (m_FirstMoveTween.IsActive())
        m_FirstMoveTween.TogglePause();
    ContinueMoving();
}

// ---- authoring -----------------------------------------------------------------------------------

void Target::OrderVoxels()
{
    if (!m_OrderingSide || !VoxelsRoot)
        return;
    const glm::vec3 side = m_OrderingSide->Position();
    for (Voxel* v : Voxels)
        v->DistanceToSide = glm::distance(side, v->transform()->Position());
    // A stable sort keeps voxels at equal distance in their present order, so ordering twice gives
    // the same result.
    std::stable_sort(Voxels.begin(), Voxels.end(),
                     [](const Voxel* a, const Voxel* b) { return a->DistanceToSide < b->DistanceToSide; });
    // The order is written into the hierarchy as well, because CollectVoxels rebuilds the list
    // from there.
    for (std::size_t i = 0; i < Voxels.size(); ++i)
        Voxels[i]->transform()->SetSiblingIndex(i);
}

void Target::CreateNeighbours()
{
    CreateNeighbours(GameConfig::Instance()->GamePlay.NeighbourDistanceTreshold);
}

// Takes only direct children of the root and clears their old links before making new ones, so it
// can be run again with another threshold.
void Target::CreateNeighbours(float i_NeighbourDistanceTreshold)
{
    Voxels.clear();
    if (!VoxelsRoot)
        return;
    for (vx::Transform* child : VoxelsRoot->Children())
        if (Voxel* v = child->gameObject()->GetComponent<Voxel>())
        {
            v->RemoveNeighbours();
            Voxels.push_back(v);
        }
    // Each pair is visited in both orders, which makes the links mutual. The test is strict: with
    // voxels 1.0 apart and a threshold of 1.1, those side by side are linked, while diagonal ones
    // at about 1.41 are not.
    for (Voxel* j : Voxels)
        for (Voxel* k : Voxels)
            if (glm::distance(j->transform()->Position(), k->transform()->Position()) <
                i_NeighbourDistanceTreshold)
                j->AddNeighbour(k);
}

} // namespace Voxloop
