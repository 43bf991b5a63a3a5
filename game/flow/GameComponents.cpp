/*
 * Gathers the component registrations of the SDK's screens and of the game's own areas behind one
 * call, so that templates can name any of these components once it has run.
 */
#include "game/flow/GameComponents.h"

#include "game/economy/Grinder.h"
#include "game/economy/GrinderComponents.h"
#include "game/economy/HandPointer.h"
#include "game/economy/RevealComponents.h"
#include "game/economy/UpgradeButtonComponents.h"
#include "game/flow/Level.h"
#include "game/track/EndSlide.h"
#include "game/track/LoopPart.h"
#include "game/track/TrackComponents.h"
#include "game/turrets/TurretComponents.h"
#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "sdk/ui/SdkUiComponents.h"

namespace Voxloop
{

void RegisterGameComponents()
{
    TavroGamesSDKSlim::RegisterSdkUiComponents();
    vx::RegisterComponent<Level>("Level");
    RegisterTrackComponents();
    RegisterGrinderComponents();
    RegisterRevealComponents();
    RegisterUpgradeButtonComponents();
    RegisterHandPointerComponents();
    RegisterTurretComponents();
}

// Level is the one type registered directly above, so its field code is here; the upgrade buttons,
// for example, keep theirs beside their own registration.
VX_COMPONENT_FIELDS(Level)

} // namespace Voxloop
