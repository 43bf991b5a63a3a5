#include "game/economy/UpgradeShop.h"

#include "game/flow/Level.h"
#include "sdk/core/StorageManager.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

bool UpgradeShop::IsAvailable(Level& io_Level, eUpgradeKind i_Kind)
{
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        return io_Level.ActivateNextLoopPart(false, false);
    case eUpgradeKind::AddTurret:
        return io_Level.TryAddTurret(false, false);
    case eUpgradeKind::Turrets:
        return io_Level.TryUpgradeTheLowestRankedTurret(false);
    case eUpgradeKind::Income:
        return true;
    }
    return false;
}

bool UpgradeShop::CanAfford(const Level& i_Level, eUpgradeKind i_Kind)
{
    return StorageManager::Instance()->CoinsAmount() >= UpgradePrices::CurrentPrice(i_Kind, i_Level);
}

bool UpgradeShop::Buy(Level& io_Level, eUpgradeKind i_Kind)
{
    if (!IsAvailable(io_Level, i_Kind) || !CanAfford(io_Level, i_Kind))
        return false;
    StorageManager* storage = StorageManager::Instance();
    // The coins go first and the purchase is announced before the level applies it, as the
    // buttons do, so every listener refreshes against the new balance.
    storage->SetCoinsAmount(storage->CoinsAmount() - UpgradePrices::CurrentPrice(i_Kind, io_Level));
    OnUpgradeBought.Raise(i_Kind);
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        io_Level.ActivateNextLoopPart(true, false);
        break;
    case eUpgradeKind::AddTurret:
        io_Level.TryAddTurret(true, true);
        break;
    case eUpgradeKind::Turrets:
        io_Level.TryUpgradeTurrets(true, true);
        break;
    case eUpgradeKind::Income:
        io_Level.UpgradeIncomeLevel();
        break;
    }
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
