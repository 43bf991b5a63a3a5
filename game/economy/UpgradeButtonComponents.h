// Registers the upgrade buttons and their badges for templates: "LevelUpLoopsButton",
// "AddTurretButton", "LevelUpTurretsButton", "LevelUpIncomeButton" and "FreeButton"; their
// fields are each component's Fields list.
// Depends on: platform/assets/FieldReader, game/economy (LevelUpButtons, FreeButton).
#pragma once

namespace Voxloop
{

void RegisterUpgradeButtonComponents();

} // namespace Voxloop
