// Paying for an upgrade: the step the upgrade buttons take when clicked, without the
// buttons' display. Checks that the upgrade is possible and affordable, takes the coins,
// announces the purchase, then has the level apply it and count it. The built-in player
// buys through here too, so both pay exactly what a player pays.
// Depends on: game/economy/UpgradePrices (and the level through UpgradableLevel),
// sdk/core/StorageManager.
#pragma once

#include "game/economy/UpgradePrices.h"
#include "platform/core/Event.h"

namespace Voxloop
{

class UpgradeShop
{
public:
    // Raised when an upgrade is paid for, before the level applies it.
    inline static vx::StaticEvent<eUpgradeKind> OnUpgradeBought;

    // Whether the level has anything left of this kind to buy (income never runs out).
    static bool IsAvailable(UpgradableLevel& io_Level, eUpgradeKind i_Kind);
    static bool CanAfford(const UpgradableLevel& i_Level, eUpgradeKind i_Kind);
    // Pays and applies; false, taking nothing, when unavailable or unaffordable.
    static bool Buy(UpgradableLevel& io_Level, eUpgradeKind i_Kind);
    // The kind's name in run reports.
    static const char* ReportName(eUpgradeKind i_Kind);
};

} // namespace Voxloop
