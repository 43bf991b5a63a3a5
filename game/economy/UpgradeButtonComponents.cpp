/*
 * Makes the upgrade buttons and their badge available to templates by tying each component type to
 * the name templates use for it, and supplies the field code for the same types.
 */
#include "game/economy/UpgradeButtonComponents.h"

#include "game/economy/FreeButton.h"
#include "game/economy/LevelUpButtons.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/ui/ExtendedButton.h"

namespace Voxloop
{

void RegisterUpgradeButtonComponents()
{
    vx::RegisterComponent<LevelUpLoopsButton>("LevelUpLoopsButton");
    vx::RegisterComponent<AddTurretButton>("AddTurretButton");
    vx::RegisterComponent<LevelUpTurretsButton>("LevelUpTurretsButton");
    vx::RegisterComponent<LevelUpIncomeButton>("LevelUpIncomeButton");
    vx::RegisterComponent<FreeButton>("FreeButton");
}

// These lines cover the same five types as the registrations above, so a new button belongs in
// both lists.
VX_COMPONENT_FIELDS(LevelUpLoopsButton)
VX_COMPONENT_FIELDS(AddTurretButton)
VX_COMPONENT_FIELDS(LevelUpTurretsButton)
VX_COMPONENT_FIELDS(LevelUpIncomeButton)
VX_COMPONENT_FIELDS(FreeButton)

} // namespace Voxloop
