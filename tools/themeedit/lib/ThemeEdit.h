// Structure edits of the theme asset (assets/themes/ColorSchemes.json) that keep every theme's
// structure identical: themes are added, copied, removed and moved; light entries, material
// groups, materials and property entries are added, removed, moved or renamed in every theme at
// the same index. Values are copied from the first theme when an entry appears, so each theme
// then only needs its own values. Works on the JSON document itself, so the keys' order and the
// colours' notation stay as authored.
// Depends on: nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace Voxloop::ThemeEdit
{

using Json = nlohmann::ordered_json;

// A refused edit; the document is unchanged.
class EditError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class eDirection
{
    Up,
    Down,
};

// The name a new theme takes from the one it copies: "Theme 1" for none, else without " copy"
// and with its trailing number raised ("Dusk 3" -> "Dusk 4") or " 1" appended.
std::string NextThemeName(const std::string& i_Name);
// The smallest ColorID from 0 up that no theme uses.
int NextFreeColorId(const Json& i_Doc);

// A copy of the last theme, appended.
void CreateTheme(Json& io_Doc, const std::string& i_Name = "");
// A copy inserted right after the theme it copies, named "<name> copy".
void DuplicateTheme(Json& io_Doc, const std::string& i_Theme);
// Refused for the only theme. The selection keeps pointing at the same theme (or at the theme
// that takes the removed one's place).
void RemoveTheme(Json& io_Doc, const std::string& i_Theme);
void ReorderTheme(Json& io_Doc, const std::string& i_Theme, eDirection i_Direction);

void AddLight(Json& io_Doc, const std::string& i_Name, const std::string& i_Description);
void RemoveLight(Json& io_Doc, const std::string& i_Name);

void AddMaterialGroup(Json& io_Doc, const std::string& i_Name);
// Refused for the last group.
void RemoveMaterialGroup(Json& io_Doc, const std::string& i_Group);
void ReorderMaterialGroup(Json& io_Doc, const std::string& i_Group, eDirection i_Direction);
void RenameMaterialGroup(Json& io_Doc, const std::string& i_Group, const std::string& i_NewName);

// A material with its first property entry (a material always has one). Refused when the
// material is already listed.
void AddMaterial(Json& io_Doc, const std::string& i_Group, const std::string& i_Material,
                 const std::string& i_Description, const Json& i_FirstProperty);
void RemoveMaterial(Json& io_Doc, const std::string& i_Group, const std::string& i_Material);
void ReorderMaterial(Json& io_Doc, const std::string& i_Group, const std::string& i_Material,
                     eDirection i_Direction);

// A property entry {"PropertyName", "PropertyType", "Value"[, "CustomName"]} appended to the
// material in every theme with the same starting value. Refused when the material already lists
// that property with that type.
void AddProperty(Json& io_Doc, const std::string& i_Group, const std::string& i_Material,
                 const Json& i_Entry);
// Refused for the material's last entry: remove the material instead.
void RemoveProperty(Json& io_Doc, const std::string& i_Group, const std::string& i_Material,
                    const std::string& i_Property);

// An empty message when every theme has the first theme's structure, else what differs.
std::string StructureDifference(const Json& i_Doc);

} // namespace Voxloop::ThemeEdit
