// The controller of one live level: chains and activates the loop segments, places the
// grinder and the end slide, spawns the riding figures, composes their speed from the track
// speed, the player's taps and the slow-down, and reacts to the state machine and the figures.
// Depends on: platform/core, platform/tween (Tween), sdk/core (ePoolType, state machine
// events), game/track (LevelContext, LoopPart, Target, EndSlide, VoxelReceiver),
// game/economy (Grinder, UpgradableLevel).
#pragma once

#include "game/economy/UpgradePrices.h"
#include "game/track/LevelContext.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "sdk/core/PoolType.h"
#include "sdk/ui/MenuLevelLink.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>
#include <vector>

namespace vx
{
class Transform;
}

namespace TavroGamesSDKSlim
{
class IAdNetworkError;
}

namespace Voxloop
{

struct LevelConfig;
class ConstructionTarget;
class EndSlide;
class Grinder;
class LoopPart;
class Target;
class VoxelReceiver;

class Level : public vx::ComponentT<Level, LevelContext>,
              public UpgradableLevel,
              public TavroGamesSDKSlim::IMenuLevelLink
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Level&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_LoopPartsRoot", m_LoopPartsRoot, vx::Required("a reference to the parent of the loop segments"));
        v("StartingLoopPart", StartingLoopPart);
        v("m_StartingPoint", m_StartingPoint);
        v("Grinder", Grinder);
        v("EndSlide", EndSlide);
        v("TopCameraTarget", TopCameraTarget);
        v("RightCameraTarget", RightCameraTarget);
        v("LeftCameraTarget", LeftCameraTarget);
        v("BottomPosition", BottomPosition);
        v("TopPosition", TopPosition);
    }

    using ePoolType = TavroGamesSDKSlim::ePoolType;
    using LoopPartEvent = vx::StaticEvent<LoopPart*>;
    using LevelSignal = vx::StaticEvent<>;

    inline static LevelSignal OnMustUpdateLevelUpButtons;
    inline static LevelSignal OnSlowDownPowerupEnded;
    inline static LevelSignal OnFireRatePowerupEnded;
    inline static LevelSignal OnLateLevelStarted;

    static constexpr float k_SpawnScaleSeconds = 0.35f;

    // ---- template and state, in the order of the design ---------------------------------
    vx::Handle<LoopPart> StartingLoopPart;
    vx::Transform* TopCameraTarget = nullptr;
    vx::Transform* RightCameraTarget = nullptr;
    vx::Transform* LeftCameraTarget = nullptr;
    glm::vec3 BottomPosition{0.0f};
    glm::vec3 TopPosition{0.0f};
    vx::Handle<Voxloop::Grinder> Grinder;
    vx::Handle<VoxelReceiver> CurrentConstructionTarget;
    bool IsConstructing = false;
    float CurrentFireRatePowerUpValue = 0.0f;
    float CurrentSlowDownPowerUpValue = 0.0f;
    int CurrentLoopLevel = 0;
    int CurrentTurretLevel = 0;
    int CurrentAddedLevel = 0;
    int CurrentIncomeLevel = 0;
    bool IsGameStarted = false;
    bool IsLevelCompleted = false;
    bool IsGamePaused = false;
    vx::Transform* m_StartingPoint = nullptr;
    vx::Handle<Voxloop::EndSlide> EndSlide;
    vx::Transform* m_LoopPartsRoot = nullptr;
    vx::Tween EnableSpawnDelayedTween;
    std::map<ePoolType, int> TargetTypeCounts;

    Level();

    // ---- lifecycle -----------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // ---- configuration -------------------------------------------------------------
    // Stores the configuration and sets the coins the player starts the level with.
    void SetLevelConfig(const LevelConfig& i_LevelConfig);
    const LevelConfig* GetLevelConfig() const { return m_LevelConfig; }
    // Construction progress of one arriving voxel (1 without a configuration).
    float DamageForEachVoxel() const override;

    // ---- what the parts read (LevelContext) ------------------------------------------
    float FireRatePowerUpValue() const override { return CurrentFireRatePowerUpValue; }
    float SlowDownPowerUpValue() const override { return CurrentSlowDownPowerUpValue; }
    VoxelReceiver* CurrentVoxelReceiver() const override;
    bool IsConstructionRunning() const override { return IsConstructing; }
    void StopConstructing() override { IsConstructing = false; }
    VoxelCatcher* LevelGrinder() const override;
    vx::Transform* RevealExitPosition() const override;
    float CoinForEachVoxel() const override;
    int IncomeLevel() const override { return CurrentIncomeLevel; }
    vx::Transform* TopCameraPoint() const override { return TopCameraTarget; }
    vx::Transform* LeftCameraPoint() const override { return LeftCameraTarget; }
    vx::Transform* RightCameraPoint() const override { return RightCameraTarget; }

    // ---- build-up, loop activation, pause ---------------------------------------------
    void HandleLevelLoad();
    void HandleLevelStart();
    void HandlePause();
    void HandleUnpause();
    void ConnectLoopParts();
    void ActivateInitialLoopParts();
    bool ActivateNextLoopPart(bool i_ShouldApplyAction, bool i_IsInitial) override;
    void SetupLevel();
    LoopPart* LastLoopPart() const override;
    LoopPart* FirstLoopPart() const override;
    const std::vector<vx::Handle<LoopPart>>& LoopParts() const { return m_LoopParts; }

    // ---- turrets along the track ---------------------------------------------------
    bool TryAddingANewTurret(bool i_ShouldApplyAction);

    // ---- upgrades, power-ups and ad pauses (LevelUpgrades.cpp) ----------------------
    bool TryAddTurret(bool i_ShouldApplyAction, bool i_ShouldIncreaseLevel) override;
    bool TryUpgradeTheLowestRankedTurret(bool i_ShouldApplyAction) override;
    bool TryUpgradeTurrets(bool i_ShouldApplyAction, bool i_ShouldIncreaseLevel) override;
    void UpgradeIncomeLevel() override;
    // The four counters as the upgrade buttons read and raise them (UpgradableLevel).
    int UpgradeCounter(eUpgradeKind i_Kind) const override;
    void SetUpgradeCounter(eUpgradeKind i_Kind, int i_Value) override;
    void ActivateFireRatePowerUp();
    void ActivateSlowDownVoxelsPowerUp();
    void HandleRewardedVideoStart(const std::string& i_Placement);
    void HandleRewardedVideoFinish(const std::string& i_Placement, bool i_IsRVSuccess);
    void HandleInterstitialStart(const std::string& i_Placement);
    void HandleInterstitialEnd(const std::string& i_Placement);
    void HandleInterstitialFail(const std::string& i_Placement,
                                const TavroGamesSDKSlim::IAdNetworkError& i_AdNetworkError);

    // ---- reveal sequence (LevelReveal.cpp) -------------------------------------------
    void LoadConstructionAssets();
    void CreateAConstructionTarget();
    void HandleConstructionCompleted(ConstructionTarget* i_ConstructionTarget);
    void HandleConstructionTargetExittedScreen();
    void UnlockVoxelTarget() override;
    void ContinueConstructing();
    // The reveal figure being built or moving out; none before the first is created.
    ConstructionTarget* CurrentRevealFigure() const;
    // What the menu screens ask of the level (IMenuLevelLink).
    bool IsLevelStarted() const override { return IsGameStarted; }
    bool RevealFigureKinds(ePoolType& o_Figure, ePoolType& o_Unlocking) const override;
    void MoveOutRevealFigure() override;
    int CurrentConstructionTargetIndex() const { return m_CurrentConstructionTargetIndex; }
    int ConstructedTargetCount() const { return m_ConstructedTargetCount; }

    // ---- spawning and speed --------------------------------------------------------
    void LockUnlockTargets();
    vx::Task SpawnTargets();
    void CreateATarget(bool i_ShouldMove);
    void EnableSpawning();
    void UpdateTargetUsageList(ePoolType i_PoolType) override;
    void UpdateVoxelTargetSpeeds();
    void HandleInputUp();
    void HandleTargetReachedToEnd(Target* i_Target);
    void HandleTargetDestroyed(Target* i_Target);

    // ---- queries -------------------------------------------------------------------
    bool IsTargetSpawnable() const { return m_IsTargetSpawnable; }
    const std::vector<vx::Handle<Target>>& LiveTargets() const { return m_LiveTargets; }
    float CurrentFireRateMultiplier() const { return m_CurrentFireRateMultiplier; }
    float CurrentVoxelTargetSpeed() const { return m_CurrentVoxelTargetSpeed; }
    bool IsSpawnLoopRunning() const { return m_SpawnRoutine != 0; }
    // A kind is locked while the preference named after it holds 1.
    static bool IsKindLocked(ePoolType i_Kind);

    // Raisers.
    static void RaiseOnOnNewLoopActivated(LoopPart* i_LoopPart) { OnNewLoopActivated.Raise(i_LoopPart); }
    static void RaiseSlowDownPowerupEnded() { OnSlowDownPowerupEnded.Raise(); }
    static void RaiseFireRatePowerupEnded() { OnFireRatePowerupEnded.Raise(); }
    static void RaiseLateLevelStarted() { OnLateLevelStarted.Raise(); }

    int m_FireRatePowerupCountDown = 0;
    int m_SlowDownPowerupCountDown = 0;
    vx::Tween m_FireRateCoolDownTween;
    vx::Tween m_SlowDownCoolDownTween;

private:
    bool CanCreate(ePoolType i_Kind) const;
    // The spawn delay and the power-up timers, paused or resumed with the game.
    void ToggleTimers();
    // The ad hubs and the reveal figures' events, joined and left with the component.
    void SubscribeAdsAndReveal();
    void UnsubscribeAdsAndReveal();

    const LevelConfig* m_LevelConfig = nullptr;
    vx::Handle<LoopPart> m_LastLoopPart;
    vx::Handle<LoopPart> m_FirstLoopPart;
    bool m_IsTargetSpawnable = false;
    std::vector<vx::Handle<Target>> m_LiveTargets;
    std::vector<vx::Handle<LoopPart>> m_LoopParts;
    int m_CurrentConstructionTargetIndex = 0;
    float m_CurrentFireRateMultiplier = 0.0f;
    float m_CurrentVoxelTargetSpeed = 0.0f;
    int m_ConstructedTargetCount = 0;
    vx::CoroutineId m_SpawnRoutine = 0;
};

} // namespace Voxloop
