#include "game/economy/GrinderComponents.h"

#include "game/economy/Coin.h"
#include "game/economy/Grinder.h"
#include "game/track/TubePathNode.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"

namespace Voxloop
{

namespace
{

// A falling voxel needs somewhere to land and a way through the tube.
void NeedNonEmptyList(vx::PrefabFields& io_Fields, const char* i_Key, const char* i_What)
{
    const vx::JsonValue v = io_Fields.Value().Child(i_Key);
    if (!v)
        v.Fail(i_What, "nothing");
    if (!v.IsArray())
        v.Fail(i_What, v.Describe());
    if (v.ArraySize() == 0)
        v.Fail(i_What, "an empty list");
}

void ReadGrinder(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* grinder = io_Object.AddComponent<Grinder>();
    NeedNonEmptyList(io_Fields, "FirstHitPoints", "a list of at least one landing point");
    io_Fields.RefList("FirstHitPoints", grinder->FirstHitPoints);
    NeedNonEmptyList(io_Fields, "EndPoints", "a list of at least one tube entry");
    io_Fields.RefList("EndPoints", grinder->EndPoints);
    NeedNonEmptyList(io_Fields, "TubePath", "a list of at least one tube node");
    io_Fields.RefList("TubePath", grinder->TubePath);
    io_Fields.Ref("ConstructionTargetCreationPosition", grinder->ConstructionTargetCreationPosition);
    io_Fields.Ref("ConstructionTargetExitPosition", grinder->ConstructionTargetExitPosition);
    io_Fields.RefList("m_CoinSpawnPoints", grinder->m_CoinSpawnPoints);
    io_Fields.Ref("m_BottomCameraTarget", grinder->m_BottomCameraTarget);
}

void ReadCoin(vx::GameObject& io_Object, vx::PrefabFields& io_Fields)
{
    auto* coin = io_Object.AddComponent<Coin>();
    io_Fields.Get("m_Rotation", coin->m_Rotation);
}

} // namespace

void RegisterGrinderComponents()
{
    vx::ComponentRegistry::Register("Grinder", &ReadGrinder);
    vx::ComponentRegistry::Register("Coin", &ReadCoin);
}

} // namespace Voxloop
