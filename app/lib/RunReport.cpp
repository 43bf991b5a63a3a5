/*
 * Tallies one level's play from game events and writes the totals as a JSON line when the level
 * completes. OnEnable subscribes the handlers; the level-start handler zeroes the per-level
 * counts, the event handlers add to them, and HandleLevelCompleted reads them out. Coin totals
 * come from comparing successive balances, so m_LastBalance has to be set at level start, before
 * the first change arrives. The first failed write fills m_WriteError, which stops further output
 * while counting goes on.
 */
#include "app/lib/RunReport.h"

#include "game/economy/ConstructionTarget.h"
#include "game/economy/LevelUpButton.h"
#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "game/flow/LevelManager.h"
#include "game/track/VoxelDropper.h"
#include "platform/core/World.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/ads/RewardVideoPlacementIDs.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/StorageManager.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

// The events are static or global and are handed this object's pointer, so each Add here needs its
// matching Remove in OnDisable. A handler added here alone would stay subscribed after the
// component is disabled.
void RunReport::OnEnable()
{
    GameManagerBase::OnLevelStarted.Add<&RunReport::HandleLevelStarted>(this);
    GameManagerBase::OnLevelCompleted.Add<&RunReport::HandleLevelCompleted>(this);
    VoxelDropper::OnVoxelDroppedIntoTheGrinder.Add<&RunReport::HandleVoxelInGrinder>(this);
    ConstructionTarget::OnTargetConstructedEvent.Add<&RunReport::HandleReveal>(this);
    // One of the two is raised for a change, as the configuration stores coins as a
    // collectable or not.
    StorageManagerBase::OnCoinsAmountChanged.Add<&RunReport::HandleCoins>(this);
    StorageManager::OnCoinsAmountChanged.Add<&RunReport::HandleCoins>(this);
    LevelUpButton::OnUpgradeBought.Add<&RunReport::HandleUpgradeBought>(this);
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.Add<&RunReport::HandleRewardedOpen>(this);
    AdsManagerBase::RewardVideoEventsGlobal.CloseEvent.Add<&RunReport::HandleRewardedClose>(this);
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Add<&RunReport::HandleInterstitialOpen>(this);
    AdsManagerBase::BannerEventsGlobal.ShownEvent.Add<&RunReport::HandleBannerShown>(this);
}

void RunReport::OnDisable()
{
    GameManagerBase::OnLevelStarted.Remove<&RunReport::HandleLevelStarted>(this);
    GameManagerBase::OnLevelCompleted.Remove<&RunReport::HandleLevelCompleted>(this);
    VoxelDropper::OnVoxelDroppedIntoTheGrinder.Remove<&RunReport::HandleVoxelInGrinder>(this);
    ConstructionTarget::OnTargetConstructedEvent.Remove<&RunReport::HandleReveal>(this);
    StorageManagerBase::OnCoinsAmountChanged.Remove<&RunReport::HandleCoins>(this);
    StorageManager::OnCoinsAmountChanged.Remove<&RunReport::HandleCoins>(this);
    LevelUpButton::OnUpgradeBought.Remove<&RunReport::HandleUpgradeBought>(this);
    AdsManagerBase::RewardVideoEventsGlobal.OpenEvent.Remove<&RunReport::HandleRewardedOpen>(this);
    AdsManagerBase::RewardVideoEventsGlobal.CloseEvent.Remove<&RunReport::HandleRewardedClose>(this);
    AdsManagerBase::InterstitialEventsGlobal.OpenEvent.Remove<&RunReport::HandleInterstitialOpen>(this);
    AdsManagerBase::BannerEventsGlobal.ShownEvent.Remove<&RunReport::HandleBannerShown>(this);
}

// Clears the per-level state but leaves m_CompletedLevels, which runs across levels. Ads or
// power-ups counted between a completion and the next start are cleared here and appear in no
// line.
void RunReport::HandleLevelStarted()
{
    m_StartTime = vx::World::Current().time().time;
    m_VoxelsDropped = 0;
    m_Reveals = 0;
    m_CoinsEarned = 0;
    m_CoinsSpent = 0;
    m_Upgrades.clear();
    m_Ads.clear();
    m_PowerUps.clear();
    // The baseline for HandleCoins: without it, the first change would be measured from the
    // previous level's last known balance.
    m_LastBalance = StorageManager::Instance()->CoinsAmount();
}

void RunReport::HandleVoxelInGrinder(VoxelDropper*)
{
    ++m_VoxelsDropped;
}
void RunReport::HandleReveal(ConstructionTarget*)
{
    ++m_Reveals;
}

// The keys must match the list in HandleLevelCompleted, as a key missing there would be counted
// but not written. A kind without a case counts nothing.
void RunReport::HandleUpgradeBought(eUpgradeKind i_Kind)
{
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        ++m_Upgrades["loop"];
        break;
    case eUpgradeKind::AddTurret:
        ++m_Upgrades["turret"];
        break;
    case eUpgradeKind::Turrets:
        ++m_Upgrades["turret_upgrade"];
        break;
    case eUpgradeKind::Income:
        ++m_Upgrades["income"];
        break;
    }
}

void RunReport::HandleCoins(int i_Balance)
{
    // Wide: a stored balance may sit at either end of the int range.
    const std::int64_t change = std::int64_t{i_Balance} - m_LastBalance;
    // From 100 to 70 the change is -30, and subtracting it raises m_CoinsSpent by 30; from 70 to
    // 160 adds 90 to m_CoinsEarned. An unchanged balance gives 0 and alters neither total, so
    // hearing of the same balance twice counts it once.
    if (change > 0)
        m_CoinsEarned += change;
    else
        m_CoinsSpent -= change;
    m_LastBalance = i_Balance;
}

// Ads count as shown when they open; a power-up counts when its video paid out, which is
// when the level grants it.
void RunReport::HandleRewardedOpen(const std::string&)
{
    CountAd("rewarded");
}
void RunReport::HandleRewardedClose(const std::string& i_Placement, bool i_IsRVSuccess)
{
    if (!i_IsRVSuccess)
        return;
    // Other placements grant no power-up in the report, though their videos were already counted
    // as ads on opening.
    if (i_Placement == RewardVideoPlacementIDs::FireRatePowerup)
        ++m_PowerUps["fire_rate"];
    else if (i_Placement == RewardVideoPlacementIDs::SlowDownPowerup)
        ++m_PowerUps["slow_down"];
}
void RunReport::HandleInterstitialOpen(const std::string&)
{
    CountAd("interstitial");
}
void RunReport::HandleBannerShown(const std::string&)
{
    CountAd("banner");
}

void RunReport::HandleLevelCompleted()
{
    // Counted before the output check, so CompletedLevels stays right with no output set or after
    // a failed write.
    ++m_CompletedLevels;
    if (!m_Out || !m_WriteError.empty())
        return;
    // The ordered type keeps keys in the order they are inserted, so the assignments below fix the
    // layout of the line.
    nlohmann::ordered_json line;
    line["level"] = StorageManager::Instance()->CurrentLevel();
    const Level* level = LevelManager::Instance()->CurrentLevel();
    line["config"] = level && level->GetLevelConfig() ? level->GetLevelConfig()->ResourceName : std::string();
    // Rounded to the frame so the text is the same on every machine.
    const double seconds = vx::World::Current().time().time - m_StartTime;
    // Adding 0.5 before the cast drops the fraction rounds to the nearest thousandth: 12.3456
    // becomes 12346.1, then 12346, then 12.346. This holds for times that are not negative.
    line["game_seconds"] = static_cast<double>(static_cast<long long>(seconds * 1000.0 + 0.5)) / 1000.0;
    line["coins"] = StorageManager::Instance()->CoinsAmount();
    line["coins_earned"] = m_CoinsEarned;
    line["coins_spent"] = m_CoinsSpent;
    line["voxels_dropped"] = m_VoxelsDropped;
    line["reveals_completed"] = m_Reveals;
    nlohmann::ordered_json upgrades = nlohmann::ordered_json::object();
    // Walking a fixed list writes a kind nobody bought as 0, so the line has the same keys for
    // each level. Testing count first keeps the lookup from inserting empty entries.
    for (const char* kind : {"loop", "turret", "turret_upgrade", "income"})
        upgrades[kind] = m_Upgrades.count(kind) ? m_Upgrades[kind] : 0;
    line["upgrades"] = upgrades;
    nlohmann::ordered_json powerups = nlohmann::ordered_json::object();
    for (const char* kind : {"fire_rate", "slow_down"})
        powerups[kind] = m_PowerUps.count(kind) ? m_PowerUps[kind] : 0;
    line["powerups"] = powerups;
    nlohmann::ordered_json ads = nlohmann::ordered_json::object();
    for (const char* format : {"rewarded", "interstitial", "banner"})
        ads[format] = m_Ads.count(format) ? m_Ads[format] : 0;
    line["ads"] = ads;
    const std::string text = line.dump();
    // Flushed per line so a full disk shows at the level it happened, not at exit.
    errno = 0;
    // Output is buffered, so fprintf can succeed and the error surface only in fflush; both are
    // tested. Clearing errno beforehand keeps an older error from being reported, and the fixed
    // text covers a failure that sets none.
    if (std::fprintf(m_Out, "%s\n", text.c_str()) < 0 || std::fflush(m_Out) != 0)
        m_WriteError = errno != 0 ? std::strerror(errno) : "the write failed";
}

} // namespace Voxloop
