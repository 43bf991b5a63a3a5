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
    if (o_Value.InitialQuantity < 0)
        object.Value()
            .Child("InitialQuantity")
            .Fail("an integer of at least 0", std::to_string(o_Value.InitialQuantity));
    object.Finish();
}

void LoadPoolDefinitions(std::string_view i_ResourceName, DictionaryPoolTypeListPoolConfig& o_Definitions)
{
    const vx::JsonDocument& doc = vx::AssetStore::Current().Json(i_ResourceName);
    vx::JsonObject root(doc.Root());
    DictionaryPoolTypeListPoolConfig read;
    root.Need("PoolItemsDefinition", read);
    root.Finish();
    o_Definitions = std::move(read);
}

} // namespace TavroGamesSDKSlim
