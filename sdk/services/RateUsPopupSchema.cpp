/*
 * Builds a popup look from one JSON asset and hands it back only when each sprite named in it has
 * a PNG in the store and the two star sprites differ.
 */
#include "sdk/services/RateUsPopupSchema.h"

#include "platform/assets/AssetStore.h"
#include "platform/json/JsonValue.h"

namespace TavroGamesSDKSlim
{

namespace
{
// Asks for the key as optional and fails by itself, so that a missing key is reported as a missing
// sprite name.
void NeedSprite(vx::AssetStore& i_Store, vx::JsonObject& io_Object, const char* i_Key, std::string& o_Sprite)
{
    const vx::JsonValue v = io_Object.Optional(i_Key);
    if (!v)
        v.Fail("the resource name of a sprite", "nothing");
    o_Sprite = v.AsString();
    // The name's form is tested first, so the store is asked only about well-formed names.
    vx::Check(vx::AssetStore::IsValidName(o_Sprite) && i_Store.Exists(o_Sprite, ".png"), v,
              "the resource name of a PNG under the assets folder");
}
} // namespace

RateUsPopupSchema RateUsPopupSchema::Load(vx::AssetStore& i_Store, std::string_view i_Name)
{
    i_Store.CheckName(i_Name);
    RateUsPopupSchema schema;
    schema.Name = std::string(i_Name);
    vx::JsonObject root(i_Store.Json(i_Name).Root());
    // The result is dropped: a note may be there or not and never reaches the schema.
    root.Optional("_note");
    NeedSprite(i_Store, root, "PanelBg", schema.PanelBg);
    NeedSprite(i_Store, root, "TitleBg", schema.TitleBg);
    root.Need("TitleTextColor", schema.TitleTextColor);
    NeedSprite(i_Store, root, "StarOn", schema.StarOn);
    NeedSprite(i_Store, root, "StarOff", schema.StarOff);
    NeedSprite(i_Store, root, "YesButtonBg", schema.YesButtonBg);
    root.Need("YesButtonTextColor", schema.YesButtonTextColor);
    // Lit and dark stars told apart by sprite: one sprite for both would count every star lit.
    if (schema.StarOn == schema.StarOff)
        root.Required("StarOff").Fail("a sprite other than StarOn's", "\"" + schema.StarOff + "\"");
    root.Finish();
    return schema;
}

} // namespace TavroGamesSDKSlim
