// What the object pools are made of: one PoolConfig per pool type (the template or templates
// to copy and how many passes to pre-build), the idle and active object lists, and the
// dictionaries keyed by ePoolType. The scene's definitions are data (assets/config/Pools.json,
// read by LoadPoolDefinitions): templates are named by resource name and built when the
// definitions load, so a missing or broken template stops the start.
// Depends on: sdk/core (ListBackedDictionary, PoolType), platform/core (Handle, GameObject).
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "sdk/core/ListBackedDictionary.h"
#include "sdk/core/PoolType.h"

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace vx
{
class JsonValue;
}

namespace TavroGamesSDKSlim
{

struct PoolConfig
{
    // Copy from TemplateList instead of Template.
    bool UseList = false;
    vx::Handle<vx::GameObject> Template;
    // Empty entries are skipped when building and may be drawn (yielding none) when growing.
    std::vector<vx::Handle<vx::GameObject>> TemplateList;
    // Passes of copies made when the pool is built.
    int InitialQuantity = 0;
};

struct ObjectList
{
    ObjectList() = default;
    explicit ObjectList(std::vector<vx::Handle<vx::GameObject>> i_List) : List(std::move(i_List)) {}

    std::vector<vx::Handle<vx::GameObject>> List;
};

using DictionaryPoolTypeListPoolConfig = ListBackedDictionary<ePoolType, PoolConfig>;
using DictionaryPoolTypeListObject = ListBackedDictionary<ePoolType, ObjectList>;
// Per type, its holder node (a game object: a handle tests as absent once it is destroyed).
using DictionaryPoolTypeListTransform = ListBackedDictionary<ePoolType, vx::Handle<vx::GameObject>>;

// {"UseList": bool, "Template": "templates/..." | null, "TemplateList": [name | null, ...],
//  "InitialQuantity": integer 0 to k_MaxInitialQuantity (required)}. Templates load through the world's
// PrefabLibrary. Throws vx::AssetError.
void FromJson(const vx::JsonValue& i_Value, PoolConfig& o_Value);

// Reads the pool definitions asset ({"PoolItemsDefinition": {"keyData": [...], "valueData":
// [...]}}, keys by ePoolType name) from the world's asset store into o_Definitions, building
// every template it names. Throws vx::AssetError naming the file and the JSON pointer, also
// when the pools together would pre-build more than k_MaxPrebuiltObjects objects.
void LoadPoolDefinitions(std::string_view i_ResourceName, DictionaryPoolTypeListPoolConfig& o_Definitions);

inline constexpr const char* k_PoolDefinitionsAsset = "config/Pools";

// Copies of one pool: the shipped pools hold at most 400 (falling voxels); a busy frame has
// some 1500 falling voxels, so 5000 leaves a designer room to spare.
inline constexpr int k_MaxInitialQuantity = 5000;
// Objects all pools build at start together, a copy counting every object of its template's
// hierarchy (the shipped pools build about 20 000): copies cost some 4 microseconds an object,
// so this keeps building the pools to about half a second on a modest machine.
inline constexpr std::size_t k_MaxPrebuiltObjects = 150000;

} // namespace TavroGamesSDKSlim
