#include "game/flow/PoolCheck.h"

#include "game/flow/LevelConfig.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/json/JsonDocument.h"

#include <algorithm>
#include <string>

namespace Voxloop
{

using TavroGamesSDKSlim::ePoolType;

namespace
{

bool HasTemplate(const TavroGamesSDKSlim::PoolConfig& i_Config)
{
    if (!i_Config.UseList)
        return static_cast<bool>(i_Config.Template);
    return std::any_of(i_Config.TemplateList.begin(), i_Config.TemplateList.end(),
                       [](const vx::Handle<vx::GameObject>& i_Template)
                       { return static_cast<bool>(i_Template); });
}

void AddOnce(std::vector<ePoolType>& io_Kinds, ePoolType i_Kind)
{
    if (std::find(io_Kinds.begin(), io_Kinds.end(), i_Kind) == io_Kinds.end())
        io_Kinds.push_back(i_Kind);
}

} // namespace

void RequirePoolTemplates(std::string_view i_ResourceName,
                          const TavroGamesSDKSlim::DictionaryPoolTypeListPoolConfig& i_Definitions,
                          const std::vector<ePoolType>& i_Kinds)
{
    const vx::JsonValue pools =
        vx::AssetStore::Current().Json(i_ResourceName).Root().Child("PoolItemsDefinition");
    const vx::JsonValue keys = pools.Child("keyData");
    for (ePoolType kind : i_Kinds)
    {
        const TavroGamesSDKSlim::PoolConfig* config = i_Definitions.Find(kind);
        if (config && HasTemplate(*config))
            continue;
        const std::string name = TavroGamesSDKSlim::ToString(kind);
        const std::string why = " (the game takes " + name + " objects from this pool)";
        std::size_t index = 0;
        while (index < keys.ArraySize() && keys.At(index).AsString() != name)
            ++index;
        if (!config || index == keys.ArraySize())
            keys.Fail("an entry for " + name + why, "none");
        const vx::JsonValue entry = pools.Child("valueData").At(index);
        if (config->UseList)
            entry.Child("TemplateList").Fail("at least one template resource name" + why, "no template");
        const vx::JsonValue field = entry.Child("Template");
        field.Fail("the resource name of a template" + why, field ? field.Describe() : "no Template field");
    }
}

void CheckDequeuedPools(std::string_view i_ResourceName,
                        const TavroGamesSDKSlim::DictionaryPoolTypeListPoolConfig& i_Definitions)
{
    std::vector<ePoolType> kinds(std::begin(k_AlwaysDequeuedPools), std::end(k_AlwaysDequeuedPools));
    // Every riding kind, ridden by a level or not: a kind with an empty pool is a figure with no
    // art, and a level that lists it later would hand out nothing.
    for (int i = 0; i < TavroGamesSDKSlim::k_PoolTypeCount; ++i)
    {
        const auto kind = static_cast<ePoolType>(i);
        if (TavroGamesSDKSlim::IsRidingFigure(kind) ||
            (TavroGamesSDKSlim::IsRevealFigure(kind) && i_Definitions.Contains(kind)))
            AddOnce(kinds, kind);
    }
    RequirePoolTemplates(i_ResourceName, i_Definitions, kinds);

    // Reveal kinds the definitions leave out get their pool from RevealModels/<kind> when a
    // level first builds one; loading each now stops the start on a missing or broken one.
    for (int i = 0; i < TavroGamesSDKSlim::k_PoolTypeCount; ++i)
    {
        const auto kind = static_cast<ePoolType>(i);
        if (TavroGamesSDKSlim::IsRevealFigure(kind) && !i_Definitions.Contains(kind))
            vx::PrefabLibrary::Current().Template(LevelConfig::RevealModelName(kind));
    }
}

} // namespace Voxloop
