// Registers every game component for templates; the app calls it before it builds any
// template. Here "Level", and through RegisterTrackComponents, RegisterGrinderComponents,
// RegisterRevealComponents and RegisterTurretComponents the rest. Fields are each
// component's Fields list.
// Depends on: platform/assets/FieldReader, game/flow/Level and the game's registrations.
#pragma once

namespace Voxloop
{

void RegisterGameComponents();

} // namespace Voxloop
