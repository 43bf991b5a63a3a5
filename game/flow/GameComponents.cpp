#include "game/flow/GameComponents.h"

#include "game/economy/Grinder.h"
#include "game/economy/GrinderComponents.h"
#include "game/economy/RevealComponents.h"
#include "game/flow/Level.h"
#include "game/track/EndSlide.h"
#include "game/track/LoopPart.h"
#include "game/track/TrackComponents.h"
#include "game/turrets/TurretComponents.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"

namespace Voxloop
{

namespace
{

void ReadLevel(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* level = io_Object.AddComponent<Level>();
    const vx::JsonValue root = io_Fields.Value().Child("m_LoopPartsRoot");
    if (!root || root.IsNull())
        root.Fail("a reference to the parent of the loop segments", "nothing");
    io_Fields.Ref("m_LoopPartsRoot", level->m_LoopPartsRoot);
    io_Fields.Ref("StartingLoopPart", level->StartingLoopPart);
    io_Fields.Ref("m_StartingPoint", level->m_StartingPoint);
    io_Fields.Ref("Grinder", level->Grinder);
    io_Fields.Ref("EndSlide", level->EndSlide);
    io_Fields.Ref("TopCameraTarget", level->TopCameraTarget);
    io_Fields.Ref("RightCameraTarget", level->RightCameraTarget);
    io_Fields.Ref("LeftCameraTarget", level->LeftCameraTarget);
    io_Fields.Get("BottomPosition", level->BottomPosition);
    io_Fields.Get("TopPosition", level->TopPosition);
}

} // namespace

void RegisterGameComponents()
{
    vx::ComponentRegistry::Register("Level", &ReadLevel);
    RegisterTrackComponents();
    RegisterGrinderComponents();
    RegisterRevealComponents();
    RegisterTurretComponents();
}

} // namespace Voxloop
