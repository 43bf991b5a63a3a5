// Registers the grinder and its decorative coin for templates: "Grinder" and "Coin"; their
// fields are each component's Fields list.
// Depends on: platform/assets/FieldReader, game/economy (Grinder, Coin).
#pragma once

namespace Voxloop
{

void RegisterGrinderComponents();

} // namespace Voxloop
