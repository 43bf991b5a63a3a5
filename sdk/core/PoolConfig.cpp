/*
 * Reads the pool definitions asset into a dictionary of PoolConfig and refuses data that could not
 * be built. LoadPoolDefinitions has the JSON layer call FromJson per pool, which resolves template
 * names through ReadTemplate and checks the quantity. Once the pools are read,
 * CheckPrebuiltObjects adds up their hierarchies, a sum that no single entry can check alone.
 * Failures are raised on the JSON value at fault, so the error can point to it.
 */
#include "sdk/core/PoolConfig.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/json/JsonValue.h"
#include "sdk/core/ConfigJson.h"

#include <string>

namespace TavroGamesSDKSlim
{

namespace
{

// A template by resource name; null or "" is an empty entry.
vx::Handle<vx::GameObject> ReadTemplate(const vx::JsonValue& i_Value)
{
    if (i_Value.IsNull())
        return {};
    const std::string name = i_Value.AsString();
    if (name.empty())
        return {};
    vx::PrefabLibrary& library = vx::PrefabLibrary::Current();
    // A template the library already holds skips the name and file checks. For others the checks
    // come before Template, so that a bad name is reported at its place in the JSON.
    if (!library.IsLoaded(name))
    {
        std::string why;
        if (!vx::AssetStore::IsValidName(name, &why))
            i_Value.Fail("a template resource name", "\"" + name + "\" (" + why + ")");
        vx::AssetStore& store = vx::AssetStore::Current();
        if (!store.Exists(name))
            i_Value.Fail("the resource name of a template",
                         "\"" + name + "\" (no file " + store.PathOf(name, ".json") + ")");
    }
    return vx::Handle<vx::GameObject>(library.Template(name));
}

// Counts the object itself plus its descendants: a root with two children, one of which has a
// child of its own, gives 4. i_Object must not be null; the handle overload below takes care of
// empty entries.
std::size_t HierarchySize(const vx::GameObject* i_Object)
{
    std::size_t n = 1;
    for (const vx::Transform* child : i_Object->transform()->Children())
        n += HierarchySize(child->gameObject());
    return n;
}

std::size_t HierarchySize(const vx::Handle<vx::GameObject>& i_Template)
{
    const vx::GameObject* root = i_Template.Get();
    return root ? HierarchySize(root) : 0;
}

// Fails on the InitialQuantity of the entry that takes the pools past k_MaxPrebuiltObjects.
void CheckPrebuiltObjects(const vx::JsonValue& i_Pools, const DictionaryPoolTypeListPoolConfig& i_Read)
{
    const vx::JsonValue keys = i_Pools.Child("keyData");
    std::size_t total = 0;
    for (const auto& [type, config] : i_Read)
    {
        std::size_t perCopy = 0;
        if (config.UseList)
            for (const vx::Handle<vx::GameObject>& entry : config.TemplateList)
                perCopy += HierarchySize(entry);
        else
            perCopy = HierarchySize(config.Template);
        // The cast relies on FromJson having refused negative quantities. A template of 12 objects
        // with InitialQuantity 400 adds 4800.
        const std::size_t objects = perCopy * static_cast<std::size_t>(config.InitialQuantity);
        total += objects;
        if (total <= k_MaxPrebuiltObjects)
            continue;
        // A later duplicate key is the entry that counts.
        std::size_t index = keys.ArraySize();
        // The decrement is part of the test, so index already stands on the matching key when the
        // loop stops.
        while (index-- > 0 && keys.At(index).AsString() != ToString(type))
        {
        }
        i_Pools.Child("valueData")
            .At(index)
            .Child("InitialQuantity")
            .Fail("copies that keep all pools within " + std::to_string(k_MaxPrebuiltObjects) +
                      " pre-built objects (this pool's template has " + std::to_string(perCopy) +
                      " objects; the pools so far " + std::to_string(total - objects) + ")",
                  std::to_string(config.InitialQuantity));
    }
}

} // namespace

void FromJson(const vx::JsonValue& i_Value, PoolConfig& o_Value)
{
    vx::JsonObject object(i_Value);
    object.Get("UseList", o_Value.UseList);
    if (const vx::JsonValue t = object.Optional("Template"))
        o_Value.Template = ReadTemplate(t);
    if (const vx::JsonValue list = object.Optional("TemplateList"))
    {
        const std::size_t n = list.ArraySize();
        o_Value.TemplateList.clear();
        o_Value.TemplateList.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            o_Value.TemplateList.push_back(ReadTemplate(list.At(i)));
    }
    object.Need("InitialQuantity", o_Value.InitialQuantity);
    if (o_Value.InitialQuantity < 0 || o_Value.InitialQuantity > k_MaxInitialQuantity)
        object.Value()
            .Child("InitialQuantity")
            .Fail("an integer from 0 to " + std::to_string(k_MaxInitialQuantity),
                  std::to_string(o_Value.InitialQuantity));
    object.Finish();
}

void LoadPoolDefinitions(std::string_view i_ResourceName, DictionaryPoolTypeListPoolConfig& o_Definitions)
{
    const vx::JsonDocument& doc = vx::AssetStore::Current().Json(i_ResourceName);
    vx::JsonObject root(doc.Root());
    // Filled and checked as a local, so a throw on the way leaves the caller's definitions as they
    // were.
    DictionaryPoolTypeListPoolConfig read;
    root.Need("PoolItemsDefinition", read);
    root.Finish();
    CheckPrebuiltObjects(doc.Root().Child("PoolItemsDefinition"), read);
    o_Definitions = std::move(read);
}

} // namespace TavroGamesSDKSlim
