// The per-level report of a run: one JSON object per completed level, one a line, with what a
// designer tunes by (time, coins, voxels, reveals, upgrades bought, power-ups granted, ads
// shown). Listens to the
// game's events, so it sees exactly what a player's run does.
// Depends on: platform/core (Component, StaticEvent); the game's events in the .cpp.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace Voxloop
{

class ConstructionTarget;
class VoxelDropper;
enum class eUpgradeKind : int;

class RunReport : public vx::ComponentT<RunReport>
{
public:
    // Lines go to i_Out (not owned; stdout or a file the runner opened); may be null.
    void SetOutput(std::FILE* i_Out) { m_Out = i_Out; }
    // Why the last line could not be written (empty while every line was); no line is tried
    // after the first failure.
    const std::string& WriteError() const { return m_WriteError; }
    int CompletedLevels() const { return m_CompletedLevels; }

    // One ad shown, by format ("rewarded", "interstitial", "banner").
    void CountAd(const std::string& i_Format) { ++m_Ads[i_Format]; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleLevelStarted();
    void HandleLevelCompleted();
    void HandleVoxelInGrinder(VoxelDropper* i_Voxel);
    void HandleReveal(ConstructionTarget* i_Target);
    void HandleCoins(int i_Balance);
    // Every upgrade paid for on the upgrade buttons, by kind ("loop", "turret", ...).
    void HandleUpgradeBought(eUpgradeKind i_Kind);
    void HandleRewardedOpen(const std::string& i_Placement);
    void HandleRewardedClose(const std::string& i_Placement, bool i_IsRVSuccess);
    void HandleInterstitialOpen(const std::string& i_Placement);
    void HandleBannerShown(const std::string& i_Placement);

    std::FILE* m_Out = nullptr;
    std::string m_WriteError;
    double m_StartTime = 0.0;
    int m_CompletedLevels = 0;
    int m_VoxelsDropped = 0;
    int m_Reveals = 0;
    std::int64_t m_CoinsEarned = 0;
    std::int64_t m_CoinsSpent = 0;
    int m_LastBalance = 0;
    std::map<std::string, int> m_Upgrades;
    std::map<std::string, int> m_Ads;
    std::map<std::string, int> m_PowerUps;
};

} // namespace Voxloop
