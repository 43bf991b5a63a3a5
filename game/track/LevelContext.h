// What a level's parts need of the level they play in: the power-up factors, the reveal
// figure being built and whether building goes on, the grinder, the coin credit and income,
// the camera's framing points and the active stretch of track, and the counters and offers
// only the level keeps. The level derives from this and hands
// itself to each part as it wires or spawns it, so the parts never reach up to the level.
// Depends on: platform/core (Component, Event), sdk/core/PoolType.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "sdk/core/PoolType.h"

namespace vx
{
class Transform;
}

namespace Voxloop
{

class LoopPart;
class VoxelCatcher;
class VoxelReceiver;

class LevelContext : public vx::Component
{
public:
    // Raised when a further segment is switched on at the end of the track.
    inline static vx::StaticEvent<LoopPart*> OnNewLoopActivated;

    // ---- power-ups -----------------------------------------------------------------
    // The fire-rate divisor; 0 before the level has loaded.
    virtual float FireRatePowerUpValue() const = 0;
    // The slow-down added to the figures' track speed (0 or negative).
    virtual float SlowDownPowerUpValue() const = 0;

    // ---- the reveal figure ---------------------------------------------------------
    virtual VoxelReceiver* CurrentVoxelReceiver() const = 0;
    // Whether arriving voxels still build the current reveal figure.
    virtual bool IsConstructionRunning() const = 0;
    // The current figure is complete: voxels arriving from now on go back to their pool.
    virtual void StopConstructing() = 0;
    virtual float DamageForEachVoxel() const = 0;
    // Opens the offer to unlock the riding figure the finished reveal figure stands for.
    virtual void UnlockVoxelTarget() = 0;
    // Where finished reveal figures leave to; none without a grinder.
    virtual vx::Transform* RevealExitPosition() const = 0;

    // ---- the grinder and the coins -------------------------------------------------
    // The grinder the knocked-off voxels fall into.
    virtual VoxelCatcher* LevelGrinder() const = 0;
    // Coin credit per voxel at the coin node; -1 selects the global amount.
    virtual float CoinForEachVoxel() const = 0;
    // Coins paid for each whole credit.
    virtual int IncomeLevel() const = 0;

    // ---- the camera ----------------------------------------------------------------
    // Framing points above and to either side of the track; none when the template has none.
    virtual vx::Transform* TopCameraPoint() const = 0;
    virtual vx::Transform* LeftCameraPoint() const = 0;
    virtual vx::Transform* RightCameraPoint() const = 0;
    // The first and the last active segment of the track; none before the level has loaded.
    virtual LoopPart* FirstLoopPart() const = 0;
    virtual LoopPart* LastLoopPart() const = 0;

    // ---- riding figures ------------------------------------------------------------
    // A figure of the kind no longer counts against the kind's cap.
    virtual void UpdateTargetUsageList(TavroGamesSDKSlim::ePoolType i_PoolType) = 0;
};

} // namespace Voxloop
