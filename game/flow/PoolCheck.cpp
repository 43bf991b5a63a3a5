#include "game/flow/PoolCheck.h"

#include "game/economy/ConstructionTarget.h"
#include "game/flow/LevelConfig.h"
#include "game/track/Target.h"
#include "game/track/VoxelDropper.h"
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

// The component the game looks for on an object of i_Kind's pool, where without it the level
// could not finish: a falling voxel that never arrives, a figure that never rides, a reveal
// figure that is never built. Null for the kinds whose objects are only decoration.
const char* RequiredComponent(ePoolType i_Kind, const vx::GameObject& i_Template)
{
    if (i_Kind == ePoolType::VoxelDropper)
        return i_Template.GetComponent<VoxelDropper>() ? nullptr : "VoxelDropper";
    if (TavroGamesSDKSlim::IsRidingFigure(i_Kind))
        return i_Template.GetComponent<Target>() ? nullptr : "Target";
    if (TavroGamesSDKSlim::IsRevealFigure(i_Kind))
        return i_Template.GetComponent<ConstructionTarget>() ? nullptr : "ConstructionTarget";
    return nullptr;
}

// Fails on the template file of a pooled object that lacks the component the game needs.
void RequireComponent(ePoolType i_Kind, const vx::Handle<vx::GameObject>& i_Template,
                      const vx::JsonValue& i_NameField)
{
    const vx::GameObject* object = i_Template.Get();
    if (!object)
        return;
    if (const char* missing = RequiredComponent(i_Kind, *object))
        RequireComponentIn(i_NameField.AsString(), missing,
                           std::string("the game takes ") + TavroGamesSDKSlim::ToString(i_Kind) +
                               " objects from this pool");
}

void AddOnce(std::vector<ePoolType>& io_Kinds, ePoolType i_Kind)
{
    if (std::find(io_Kinds.begin(), io_Kinds.end(), i_Kind) == io_Kinds.end())
        io_Kinds.push_back(i_Kind);
}

} // namespace

void RequireComponentIn(const std::string& i_Template, const char* i_Component, const std::string& i_Why)
{
    vx::AssetStore::Current()
        .Json(i_Template)
        .Root()
        .Child("components")
        .Fail(std::string("a ") + i_Component + " component (" + i_Why + ")", "none");
}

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
        const std::string name = TavroGamesSDKSlim::ToString(kind);
        const std::string why = " (the game takes " + name + " objects from this pool)";
        // A later duplicate key is the entry that counts.
        std::size_t index = keys.ArraySize();
        while (index-- > 0 && keys.At(index).AsString() != name)
        {
        }
        if (!config || index == static_cast<std::size_t>(-1))
            keys.Fail("an entry for " + name + why, "none");
        const vx::JsonValue entry = pools.Child("valueData").At(index);
        if (HasTemplate(*config))
        {
            if (config->UseList)
                for (std::size_t i = 0; i < config->TemplateList.size(); ++i)
                    RequireComponent(kind, config->TemplateList[i], entry.Child("TemplateList").At(i));
            else
                RequireComponent(kind, config->Template, entry.Child("Template"));
            continue;
        }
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
