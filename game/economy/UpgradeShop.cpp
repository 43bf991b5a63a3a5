#include "game/economy/UpgradeShop.h"

#include "sdk/core/StorageManager.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

bool UpgradeShop::IsAvailable(UpgradableLevel& io_Level, eUpgradeKind i_Kind)
{
    return io_Level.IsUpgradeAvailable(i_Kind);
}

bool UpgradeShop::CanAfford(const UpgradableLevel& i_Level, eUpgradeKind i_Kind)
{
    return StorageManager::Instance()->CoinsAmount() >= UpgradePrices::CurrentPrice(i_Kind, i_Level);
}

bool UpgradeShop::Buy(UpgradableLevel& io_Level, eUpgradeKind i_Kind)
{
    if (!IsAvailable(io_Level, i_Kind) || !CanAfford(io_Level, i_Kind))
        return false;
    StorageManager* storage = StorageManager::Instance();
    // The coins go first and the purchase is announced before the level applies it, as the
    // buttons do, so every listener refreshes against the new balance.
    storage->SetCoinsAmount(StorageManager::SaturatingAdd(storage->CoinsAmount(),
                                                          -UpgradePrices::CurrentPrice(i_Kind, io_Level)));
    OnUpgradeBought.Raise(i_Kind);
    io_Level.ApplyUpgrade(i_Kind);
    return true;
}

const char* UpgradeShop::ReportName(eUpgradeKind i_Kind)
{
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        return "loop";
    case eUpgradeKind::AddTurret:
        return "turret";
    case eUpgradeKind::Turrets:
        return "turret_upgrade";
    case eUpgradeKind::Income:
        return "income";
    }
    return "?";
}

} // namespace Voxloop
