/*
 * Runs one level from load to play. The load event chains the track segments, activates the first
 * ones and places the grinder and end slide; the start event then launches the spawn coroutine and
 * creates the first figure. Spawning is paced by one gate flag: creating a figure closes it, and a
 * delay tween opens it again for the coroutine. Taps add a fire rate and speed boost that the
 * fixed update wears off step by step. The per-kind counters and the list of live figures are
 * separate records, updated by different calls.
 */
#include "game/flow/Level.h"

#include "game/economy/Grinder.h"
#include "game/economy/UpgradeLevelLink.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelConfig.h"
#include "game/track/EndSlide.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"
#include "game/track/VoxelReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/spline/SplineComputer.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/PoolManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/MenuManagerBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;
using TavroGamesSDKSlim::GameManagerBase;
using TavroGamesSDKSlim::InputManager;
using TavroGamesSDKSlim::MenuManager;
using TavroGamesSDKSlim::MenuManagerBase;
using TavroGamesSDKSlim::PoolManager;
using TavroGamesSDKSlim::StorageManager;

Level::Level()
{
    // The fixed step is the one update phase requested here, matching the single update method
    // this component overrides.
    SetUpdatePhases(vx::k_PhaseFixedUpdate);
}

// ---- event wiring --------------------------------------------------------------------------------

void Level::OnEnable()
{
    // Everything registered here has its counterpart in OnDisable. An event added to one list must
    // be added to the other, or a disabled level would still be called.
    TavroGamesSDKSlim::MenuLevelLink::Current().Set(this);
    UpgradeLevelLink::Set(this);
    SubscribeAdsAndReveal();
    Target::TargetReachedEndEvent.Add<&Level::HandleTargetReachedToEnd>(this);
    Target::TargetDestroyedEvent.Add<&Level::HandleTargetDestroyed>(this);
    GameManagerBase::OnLevelStarted.Add<&Level::HandleLevelStart>(this);
    GameManagerBase::OnLevelLoaded.Add<&Level::HandleLevelLoad>(this);
    InputManager::OnInputUp.Add<&Level::HandleInputUp>(this);
    GameManagerBase::OnGamePause.Add<&Level::HandlePause>(this);
    GameManagerBase::OnGameUnPause.Add<&Level::HandleUnpause>(this);
    // The upgrade counters start at 1, not 0, each time the component is enabled.
    // ActivateNextLoopPart raises the loop counter from there.
    CurrentLoopLevel = 1;
    CurrentTurretLevel = 1;
    CurrentAddedLevel = 1;
    CurrentIncomeLevel = 1;
}

void Level::OnDisable()
{
    // Both lookups may yield null here, so the link is cleared only when a world and its link
    // service are still present.
    if (vx::World* world = vx::World::CurrentOrNull())
        if (auto* link = world->FindService<TavroGamesSDKSlim::MenuLevelLink>())
            link->Clear(this);
    UpgradeLevelLink::Clear(this);
    UnsubscribeAdsAndReveal();
    Target::TargetReachedEndEvent.Remove<&Level::HandleTargetReachedToEnd>(this);
    Target::TargetDestroyedEvent.Remove<&Level::HandleTargetDestroyed>(this);
    GameManagerBase::OnLevelStarted.Remove<&Level::HandleLevelStart>(this);
    GameManagerBase::OnLevelLoaded.Remove<&Level::HandleLevelLoad>(this);
    InputManager::OnInputUp.Remove<&Level::HandleInputUp>(this);
    GameManagerBase::OnGamePause.Remove<&Level::HandlePause>(this);
    GameManagerBase::OnGameUnPause.Remove<&Level::HandleUnpause>(this);
    // The spawn loop stops with the component.
    m_SpawnRoutine = 0;
}

// ---- configuration -------------------------------------------------------------------------------

void Level::SetLevelConfig(const LevelConfig& i_LevelConfig)
{
    // Keeps the address, not a copy, so the configuration must outlive the level. It has to be set
    // before the load event, because ActivateInitialLoopParts returns early without it.
    m_LevelConfig = &i_LevelConfig;
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    StorageManager* storage = StorageManager::Instance();
    double coins = i_LevelConfig.StartingCoinAmount;
    if (gameplay.IsCoinPermanent)
    {
        // With permanent coins a share of the old balance is added to the starting amount, its
        // fraction cut off. Starting at 100 with a multiplier of 0.5 and a balance of 251, 125.5
        // becomes 125 and the level begins with 225. Without permanent coins the old balance is
        // simply replaced.
        const float carried =
            gameplay.CoinMultiplierPassingToNextLevel * static_cast<float>(storage->CoinsAmount());
        coins += std::trunc(static_cast<double>(carried));
    }
    // A stored balance near the int limit must not carry over past it.
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    // The sum is held as a double so it can exceed the int range without overflowing before the
    // clamp. The lower bound, -limit - 1, is the smallest int.
    storage->SetCoinsAmount(static_cast<int>(std::clamp(coins, -limit - 1.0, limit)));
}

float Level::DamageForEachVoxel() const
{
    if (!m_LevelConfig)
        return 1.0f;
    // -1 selects the global amount.
    return m_LevelConfig->DamageForEachVoxel == -1.0f ? GameConfig::Instance()->GamePlay.DamageForEachVoxel
                                                      : m_LevelConfig->DamageForEachVoxel;
}

VoxelCatcher* Level::LevelGrinder() const
{
    return Grinder.Get();
}

vx::Transform* Level::RevealExitPosition() const
{
    // Null without a grinder, so callers must be ready for a missing exit position.
    const Voxloop::Grinder* grinder = Grinder.Get();
    return grinder ? grinder->ConstructionTargetExitPosition : nullptr;
}

float Level::CoinForEachVoxel() const
{
    // Passes -1 on unchanged, both for a configuration that holds it and for a level without one.
    // Unlike DamageForEachVoxel, the global amount is not looked up here, so the caller must
    // handle the marker.
    return m_LevelConfig ? m_LevelConfig->CoinForEachVoxel : -1.0f;
}

// ---- build-up ------------------------------------------------------------------------------------

void Level::HandleLevelLoad()
{
    // The order matters: activation follows the links made by ConnectLoopParts, and the grinder
    // setup below needs the last active segment that activation determines.
    ConnectLoopParts();
    ActivateInitialLoopParts();
    LockUnlockTargets();
    if (Voxloop::Grinder* grinder = Grinder.Get())
    {
        grinder->SetOwningLevel(this);
        if (LoopPart* last = m_LastLoopPart.Get())
            grinder->Setup(last->End);
    }
    IsGameStarted = false;
    m_CurrentConstructionTargetIndex = 0;
    LoadConstructionAssets();
    // The live list and the per-kind counters are emptied together. A count left from an earlier
    // load would hold a place under the cap for a figure that is no longer tracked.
    m_LiveTargets.clear();
    m_LiveTargets.reserve(64);
    TargetTypeCounts.clear();
    if (m_LevelConfig)
        for (ePoolType kind : m_LevelConfig->TargetTypesInTheLevel)
            TargetTypeCounts.emplace(kind, 0); // a kind listed twice keeps its single counter
    CurrentFireRatePowerUpValue = 1.0f;
    m_ConstructedTargetCount = 0;
}

void Level::HandleLevelStart()
{
    if (!MenuManagerBase::IsInstanceNull())
        MenuManager::Instance()->OpenMenuScreen(MenuManagerBase::k_ScreenGameplay);
    // A second start replaces the running coroutine, so two loops never share the spawn gate.
    if (m_SpawnRoutine != 0)
        StopCoroutine(m_SpawnRoutine);
    m_SpawnRoutine = StartCoroutine(SpawnTargets());
    TryAddingANewTurret(true);
    IsGameStarted = true;
    // Must be cleared before CreateATarget, which hands the pause state to the new figure and
    // would otherwise set it up standing still.
    IsGamePaused = false;
    // The first figure appears at once instead of after a delay, and creating it starts the delay
    // for the next one.
    CreateATarget(true);
    IsConstructing = true;
    // Raised last, so listeners find the first turret and figure already attempted and the started
    // and constructing flags set.
    RaiseLateLevelStarted();
}

void Level::HandlePause()
{
    IsGamePaused = true;
    ToggleTimers();
}

void Level::HandleUnpause()
{
    IsGamePaused = false;
    ToggleTimers();
}

// Toggled, not paused: the timers stay in step only while pause and resume alternate.
void Level::ToggleTimers()
{
    for (vx::Tween* t : {&EnableSpawnDelayedTween, &m_FireRateCoolDownTween, &m_SlowDownCoolDownTween})
        if (t->IsActive())
            t->TogglePause();
}

// ---- loop activation -----------------------------------------------------------------------------

void Level::ConnectLoopParts()
{
    m_LoopParts.clear();
    if (!m_LoopPartsRoot)
        return;
    std::vector<LoopPart*> parts;
    // The order in which the segments are returned becomes the order of the track: the first is
    // the start, and each later one is joined to the end of the one before it.
    m_LoopPartsRoot->gameObject()->GetComponentsInChildren<LoopPart>(parts, false);
    for (LoopPart* part : parts)
    {
        part->SetOwningLevel(this);
        m_LoopParts.emplace_back(part);
    }
    if (!m_LoopParts.empty())
        m_FirstLoopPart = m_LoopParts.front();
    // Written as i + 1 < size because size() - 1 would wrap around to a huge number on an empty
    // list.
    for (std::size_t i = 0; i + 1 < m_LoopParts.size(); ++i)
    {
        LoopPart* current = m_LoopParts[i].Get();
        LoopPart* next = m_LoopParts[i + 1].Get();
        next->ConnectStartNode(current->End, true);
        next->SetPreviousLoopPart(current);
        current->SetNextLoopPart(next);
        // Every segment but the first is switched off here; ActivateInitialLoopParts turns the
        // needed ones back on.
        next->Deactivate();
    }
}

void Level::ActivateInitialLoopParts()
{
    if (m_LoopParts.empty() || !m_LevelConfig)
        return;
    // Marks the final segment of the whole chain, whether or not it is active yet. m_LastLoopPart
    // is something else: the furthest segment activated so far.
    m_LoopParts.back()->SetAsLast();
    // The configured count may exceed what the template holds: 8 requested with 5 segments present
    // gives 5.
    const int count = std::min(m_LevelConfig->InitialLoopPartCount, static_cast<int>(m_LoopParts.size()));
    for (int c = 0; c < count; ++c)
    {
        LoopPart* part = m_LoopParts[static_cast<std::size_t>(c)].Get();
        part->Activate(m_LevelConfig->LoopModelName);
        m_LastLoopPart.Reset(part);
    }
    // With a count of 0 the first segment stands in, so the track always has a
    // last segment.
    if (!m_LastLoopPart.Get())
    {
        m_LoopParts.front()->Activate(m_LevelConfig->LoopModelName);
        m_LastLoopPart = m_LoopParts.front();
    }
    // When the configured count already takes every segment there is no next one to place
    // the end slide on; it goes to the last segment all the same, so figures leave from there.
    if (!ActivateNextLoopPart(true, true))
        if (Voxloop::EndSlide* slide = EndSlide.Get())
            slide->SetSplineFollower(m_LastLoopPart->splineComputer.Get(), true);
}

// Extends the track by the segment linked after the last active one and moves the grinder and end
// slide along with it. Returns false, changing nothing, when the chain has no further segment.
bool Level::ActivateNextLoopPart(bool i_ShouldApplyAction, bool i_IsInitial)
{
    LoopPart* last = m_LastLoopPart.Get();
    LoopPart* next = last ? last->NextLoopPart.Get() : nullptr;
    if (!next)
        return false;
    // With the action off this is a pure query: it reports that an extension is possible without
    // making it.
    if (!i_ShouldApplyAction)
        return true;
    next->Activate(m_LevelConfig ? m_LevelConfig->LoopModelName : std::string());
    // Updated before the event is raised, so a listener asking for LastLoopPart already gets the
    // new segment.
    m_LastLoopPart.Reset(next);
    RaiseOnOnNewLoopActivated(next);
    if (Voxloop::Grinder* grinder = Grinder.Get())
        grinder->MoveToPosition(next->End);
    if (Voxloop::EndSlide* slide = EndSlide.Get())
        slide->SetSplineFollower(next->splineComputer.Get(), i_IsInitial);
    // The extension made while loading is not an upgrade, so the counter still reads 1 when play
    // begins.
    if (!i_IsInitial)
        CurrentLoopLevel += 1;
    return true;
}

LoopPart* Level::LastLoopPart() const
{
    return m_LastLoopPart.Get();
}

LoopPart* Level::FirstLoopPart() const
{
    return m_FirstLoopPart.Get();
}

// Repeats only the first two steps of HandleLevelLoad: it leaves the grinder setup, the counters
// and the reveal assets alone.
void Level::SetupLevel()
{
    ConnectLoopParts();
    ActivateInitialLoopParts();
}

bool Level::TryAddingANewTurret(bool i_ShouldApplyAction)
{
    // Searches from the start of the track and fills one spot in the first active segment that has
    // room, so earlier segments fill up first. With the action off it only tells whether such a
    // spot exists.
    for (const auto& handle : m_LoopParts)
    {
        LoopPart* part = handle.Get();
        if (part && part->IsActive() && part->IsThereAnEmptyTurretSpot())
        {
            if (i_ShouldApplyAction)
                part->ActivateAvailableTurret();
            return true;
        }
    }
    return false;
}

// ---- spawning ------------------------------------------------------------------------------------

bool Level::IsKindLocked(ePoolType i_Kind)
{
    const vx::PrefsStore& prefs = vx::PrefsService::Current();
    const char* key = TavroGamesSDKSlim::ToString(i_Kind);
    // A kind with no stored preference counts as unlocked, which is why LockUnlockTargets has to
    // write the initial locks before spawning begins.
    return prefs.HasKey(key) && prefs.GetInt(key) == 1;
}

void Level::LockUnlockTargets()
{
    vx::PrefsStore& prefs = vx::PrefsService::Current();
    for (ePoolType kind : GameConfig::Instance()->GamePlay.LockedTargets)
    {
        const char* key = TavroGamesSDKSlim::ToString(kind);
        // Writes the lock only where no value is stored. A kind whose preference was already
        // changed from 1 keeps that value on later loads.
        if (!prefs.HasKey(key))
            prefs.SetInt(key, 1);
    }
}

// One pass per created figure, as a loop:
//   gate closed or paused  -> wait for the end of the next frame, look again
//   level completed        -> wait one frame; still completed: the loop ends for good
//   otherwise              -> create a figure (which closes the gate again)
vx::Task Level::SpawnTargets()
{
    for (;;)
    {
        // The pause is tested along with the gate, so a gate that is already open when the game
        // pauses produces no figure until play resumes.
        while (!m_IsTargetSpawnable || IsGamePaused)
            co_await vx::Wait::EndOfFrame();
        if (IsLevelCompleted)
        {
            co_await vx::Wait::NextFrame();
            if (IsLevelCompleted)
                break;
            continue;
        }
        CreateATarget(!IsGamePaused);
    }
    // Zero marks the loop as ended, so IsSpawnLoopRunning turns false and the next start does not
    // try to stop a finished coroutine.
    m_SpawnRoutine = 0;
}

bool Level::CanCreate(ePoolType i_Kind) const
{
    auto it = TargetTypeCounts.find(i_Kind);
    // A kind without a counter is treated as having none in play. The cap is exclusive: with a cap
    // of 2, a kind passes at 0 or 1 and fails at 2.
    const int inPlay = it == TargetTypeCounts.end() ? 0 : it->second;
    return inPlay < GameConfig::Instance()->GamePlay.MaxVisibleSameKindTargetCount && !IsKindLocked(i_Kind);
}

void Level::CreateATarget(bool i_ShouldMove)
{
    (void)i_ShouldMove; // whether the figure moves is decided by the pause state
    if (!m_LevelConfig || m_LevelConfig->TargetTypesInTheLevel.empty())
        return;
    const auto& kinds = m_LevelConfig->TargetTypesInTheLevel;

    // Every kind at its cap or locked: no draw could succeed. Restart the delay
    // instead of drawing forever, so the loop looks again after the next pause.
    if (std::none_of(kinds.begin(), kinds.end(), [this](ePoolType k) { return CanCreate(k); }))
    {
        EnableSpawning();
        return;
    }

    // Draws until a kind passes. The check above proved that at least one can, and no counter
    // changes between draws, so the loop can end. With three kinds and one at its cap, the other
    // two each get an even chance.
    vx::Random& random = vx::World::Current().random();
    for (;;)
    {
        const ePoolType kind =
            kinds[static_cast<std::size_t>(random.Range(0, static_cast<int>(kinds.size())))];
        if (!CanCreate(kind))
            continue;
        // Counted before the figure is fetched and taken back below if no usable figure comes, so
        // a failed fetch does not use up a place under the cap.
        TargetTypeCounts[kind] += 1;
        vx::GameObject* go = PoolManager::Instance()->Dequeue(kind);
        Target* target = go ? go->GetComponent<Target>() : nullptr;
        if (target)
        {
            vx::Transform* t = go->transform();
            // The figure starts at zero size and grows to full size over k_SpawnScaleSeconds, 0.35
            // seconds.
            t->SetLocalScale(glm::vec3(0.0f));
            vx::TweenEngine::Current().Scale(t, glm::vec3(1.0f), k_SpawnScaleSeconds).SetTarget(t);
            target->Setup(StartingLoopPart.Get(), m_StartingPoint, !IsGamePaused, this);
            m_LiveTargets.emplace_back(target);
        }
        else
        {
            TargetTypeCounts[kind] -= 1;
        }
        // Runs after a failed fetch too. Without it the gate would stay open and the coroutine
        // would try again straight away instead of after a delay.
        EnableSpawning();
        return;
    }
}

void Level::EnableSpawning()
{
    // Closed first, so without a configuration the gate stays shut and no delay is started.
    m_IsTargetSpawnable = false;
    if (!m_LevelConfig)
        return;
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    float extra = 0.0f;
    const float s = CurrentSlowDownPowerUpValue;
    // Slower figures need longer gaps. The extra time is the minimum delay scaled by the
    // slow-down's share of the track speed, and it shifts both ends of the range equally. With a
    // track speed of -4, a slow-down of 2 and delays of 2 to 3 seconds, the extra is 2 * 0.5 = 1,
    // giving 3 to 4.
    if (s != 0.0f)
        extra = m_LevelConfig->MinDurationBetweenEachTargetSpawn * (-s / gameplay.TargetMovementSpeedOnTrack);
    const float delay =
        vx::World::Current().random().Range(extra + m_LevelConfig->MinDurationBetweenEachTargetSpawn,
                                            extra + m_LevelConfig->MaxDurationBetweenEachTargetSpawn);
    // A delay still pending would open the gate at its own earlier time, so it is stopped before
    // the new one takes its place.
    EnableSpawnDelayedTween.Kill();
    EnableSpawnDelayedTween = vx::TweenEngine::Current()
                                  .DelayedCall(delay, [this]() { m_IsTargetSpawnable = true; })
                                  .SetRealtime()
                                  .SetTarget(this);
}

void Level::UpdateTargetUsageList(ePoolType i_PoolType)
{
    // The place under the cap is freed here and not in HandleTargetDestroyed. Call it once per
    // counted figure, since a second call would let one figure too many into play.
    TargetTypeCounts[i_PoolType] -= 1;
}

// ---- speed ---------------------------------------------------------------------------------------

void Level::FixedUpdate()
{
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    const float dt = vx::World::Current().time().fixedDeltaTime;
    // Falls without a floor while nobody taps; HandleInputUp lifts a negative value back to 0
    // before adding to it.
    m_CurrentFireRateMultiplier -= gameplay.FireRateDecreaseSpeed * dt;
    // The tap boost is zero or negative and climbs back towards 0, where it is capped. At a
    // recovery of 1 per second and a step of 0.02, a boost of -2 becomes -1.98 and is gone after
    // about 2 seconds.
    m_CurrentVoxelTargetSpeed =
        std::min(0.0f, m_CurrentVoxelTargetSpeed + gameplay.VoxelSpeedDecreaseSpeed * dt);
    if (m_CurrentVoxelTargetSpeed != 0.0f || CurrentSlowDownPowerUpValue != 0.0f)
        UpdateVoxelTargetSpeeds();
}

void Level::UpdateVoxelTargetSpeeds()
{
    // The three parts are simply added. Each figure gets the full sum rather than a change, so
    // repeated calls do not accumulate.
    const float speed = CurrentSlowDownPowerUpValue + m_CurrentVoxelTargetSpeed +
                        GameConfig::Instance()->GamePlay.TargetMovementSpeedOnTrack;
    for (const auto& handle : m_LiveTargets)
        if (Target* target = handle.Get())
            target->SetSpeed(speed);
}

void Level::HandleInputUp()
{
    // The end of a drag scrolls the view; only a tap speeds the play up.
    if (InputManager::Instance()->IsDragGesture())
        return;
    const auto& gameplay = GameConfig::Instance()->GamePlay;
    // Without this, time spent idle would be held against the player: from -5, a tap worth 0.4
    // would still leave the multiplier far below zero.
    if (m_CurrentFireRateMultiplier < 0.0f)
        m_CurrentFireRateMultiplier = 0.0f;
    if (m_CurrentVoxelTargetSpeed > 0.0f)
        m_CurrentVoxelTargetSpeed = 0.0f;

    // Each tap adds one step up to the limit. With a step of 0.4 and a limit of 1, taps give 0.4,
    // 0.8 and 1. At the limit the turrets are not notified again.
    if (m_CurrentFireRateMultiplier < gameplay.MaxFireRateIncreaseByPlayer)
    {
        m_CurrentFireRateMultiplier += gameplay.FireRateMultiplierAtPlayerInteraction;
        if (m_CurrentFireRateMultiplier > gameplay.MaxFireRateIncreaseByPlayer)
            m_CurrentFireRateMultiplier = gameplay.MaxFireRateIncreaseByPlayer;
        for (const auto& handle : m_LoopParts)
            if (LoopPart* part = handle.Get())
                part->IncreaseTurretFireRate(m_CurrentFireRateMultiplier);
    }

    // The boost grows downwards, so this limit is a negative number and a tap counts only while
    // the boost is still above it.
    if (m_CurrentVoxelTargetSpeed > gameplay.MaxVoxelSpeedIncreaseByPlayer)
    {
        m_CurrentVoxelTargetSpeed += gameplay.SpeedDecreaseForEachTap;
        const float speed = m_CurrentVoxelTargetSpeed + gameplay.TargetMovementSpeedOnTrack;
        for (const auto& handle : m_LiveTargets)
            if (Target* target = handle.Get())
                target->SetSpeed(speed);
    }
}

// ---- figure events -------------------------------------------------------------------------------

void Level::HandleTargetReachedToEnd(Target* i_Target)
{
    Voxloop::EndSlide* slide = EndSlide.Get();
    i_Target->GotoExitPosition(slide ? slide->ExitPosition : nullptr);
    // A figure that leaves at the end is dropped from the live list at once, so later speed
    // changes no longer reach it on its way out.
    HandleTargetDestroyed(i_Target);
}

void Level::HandleTargetDestroyed(Target* i_Target)
{
    // Matches on the stored address. A figure that is not in the list is ignored, so a destroyed
    // event for one already removed at the track's end does no harm.
    auto it = std::find_if(m_LiveTargets.begin(), m_LiveTargets.end(),
                           [i_Target](const vx::Handle<Target>& h) { return h.RawPtr() == i_Target; });
    if (it != m_LiveTargets.end())
        m_LiveTargets.erase(it);
}

} // namespace Voxloop
