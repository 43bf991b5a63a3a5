/*
 * Binds two component types to the names templates use for them, and expands the field macro once
 * for each type.
 */
#include "game/economy/GrinderComponents.h"

#include "game/economy/Coin.h"
#include "game/economy/Grinder.h"
#include "game/track/TubePathNode.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"

namespace Voxloop
{

void RegisterGrinderComponents()
{
    vx::RegisterComponent<Grinder>("Grinder");
    vx::RegisterComponent<Coin>("Coin");
}

VX_COMPONENT_FIELDS(Grinder)
VX_COMPONENT_FIELDS(Coin)

} // namespace Voxloop
