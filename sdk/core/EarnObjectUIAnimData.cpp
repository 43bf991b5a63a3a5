/*
 * Turns an earn-animation asset into a checked record and keeps one copy per resource name in a
 * service of the current world. A caller may ask by coin-sender kind: the kind becomes a resource
 * name through the loaded GameConfig, and the name then goes to the cache, where JSON is parsed
 * only on a miss. The game configuration must therefore be in place before a lookup by kind, while
 * a lookup by name needs just the asset store.
 */
#include "sdk/core/EarnObjectUIAnimData.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/Assert.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonValue.h"
#include "sdk/core/GameConfig.h"

#include <map>
#include <memory>

namespace TavroGamesSDKSlim
{

namespace
{

struct EarnObjectUIAnimDataCache : vx::IWorldService
{
    // std::less<> lets find take a string_view without building a std::string. Entries are never
    // erased, so the references Get hands out last as long as this service.
    std::map<std::string, std::unique_ptr<EarnObjectUIAnimData>, std::less<>> assets;
};

} // namespace

static void FromJson(const vx::JsonValue& i_Value, eEarnObjectSpawnMode& o_Value)
{
    o_Value = static_cast<eEarnObjectSpawnMode>(i_Value.AsEnumIndex(k_EarnObjectSpawnModeNames, true));
}

EarnObjectUIAnimData EarnObjectUIAnimData::Parse(const vx::JsonValue& i_Root)
{
    EarnObjectUIAnimData data;
    vx::JsonObject o(i_Root);
    o.Need("SpawnMode", data.SpawnMode);
    // The unused mode's record is optional but still read, or Finish would refuse its key as
    // unknown.
    if (data.SpawnMode == eEarnObjectSpawnMode::Linear)
        o.Need("LinearMode", data.LinearMode);
    else
        o.Get("LinearMode", data.LinearMode);
    if (data.SpawnMode == eEarnObjectSpawnMode::Burst)
        o.Need("BurstMode", data.BurstMode);
    else
        o.Get("BurstMode", data.BurstMode);
    o.Need("CoinsNumber", data.CoinsNumber);
    o.Get("DelayBetweenCoins", data.DelayBetweenCoins);
    o.Get("DelayBetweenCoinsCurve", data.DelayBetweenCoinsCurve);
    // A send of no icon would never arrive, so its caller would wait for ever.
    vx::Check(data.CoinsNumber >= 1, i_Root.Child("CoinsNumber"), "integer of at least 1");
    vx::Check(data.DelayBetweenCoins >= 0.0f, i_Root.Child("DelayBetweenCoins"), "seconds of at least 0");
    o.Finish();
    return data;
}

const EarnObjectUIAnimData& EarnObjectUIAnimData::Get(std::string_view i_ResourceName)
{
    vx::World& world = vx::World::Current();
    auto& assets = world.Service<EarnObjectUIAnimDataCache>().assets;
    auto it = assets.find(i_ResourceName);
    if (it == assets.end())
    {
        // Parsing comes before the insertion, so an asset that throws leaves no entry behind and
        // the next call tries again.
        auto data = std::make_unique<EarnObjectUIAnimData>(
            Parse(world.Service<vx::AssetStore>().Json(i_ResourceName).Root()));
        data->ResourceName = std::string(i_ResourceName);
        it = assets.emplace(std::string(i_ResourceName), std::move(data)).first;
    }
    return *it->second;
}

const EarnObjectUIAnimData& EarnObjectUIAnimData::Configured(eCoinSenderType i_Type)
{
    const EarnObjectData& earn = GameConfig::Instance()->HUD.EarnObject;
    const std::string* name = earn.EarnObjectUIAnimData.Find(i_Type);
    if (!name)
        name = earn.DefaultEarnObjectUIAnimData();
    VX_ASSERT(
        name,
        "HUD.EarnObject.EarnObjectUIAnimData needs a Default entry: the configuration check makes sure");
    return Get(*name);
}

} // namespace TavroGamesSDKSlim
