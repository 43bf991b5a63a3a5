/*
 * Finds entries by name in the theme document and changes its lists in place. Edits below theme
 * level resolve names to positions once, in the first theme, then loop over the themes and change
 * the same positions in each. That holds only while the themes share one structure, which
 * StructureDifference tests by comparing text renderings. Refusals are thrown ahead of those
 * loops, before an entry is added, moved or erased. Theme-level edits also carry SelectedThemeID
 * along, since it is a position in the list and shifts when themes do.
 */
#include "tools/themeedit/lib/ThemeEdit.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Voxloop::ThemeEdit
{

namespace
{

// Gate for the edits: past this call "Themes" is a non-empty array, so callers may use element 0
// and back() without checks of their own.
Json& Themes(Json& io_Doc)
{
    if (!io_Doc.is_object() || !io_Doc.contains("Themes") || !io_Doc["Themes"].is_array() ||
        io_Doc["Themes"].empty())
        throw EditError("the document has no \"Themes\" list with at least one theme");
    return io_Doc["Themes"];
}

std::string NameOf(const Json& i_Node)
{
    return i_Node.is_object() && i_Node.contains("Name") && i_Node["Name"].is_string()
               ? i_Node["Name"].get<std::string>()
               : std::string();
}

// Returns the first match, so of two entries with equal values the earlier one is meant. Elements
// that are not objects or lack the key are passed over, and a value of another JSON type compares
// unequal. A null list has size 0 and ends in the same "no ..." error as a missing name.
std::size_t IndexByKey(const Json& i_List, const char* i_Key, const std::string& i_Value, const char* i_What)
{
    for (std::size_t i = 0; i < i_List.size(); ++i)
        if (i_List[i].is_object() && i_List[i].contains(i_Key) && i_List[i][i_Key] == i_Value)
            return i;
    throw EditError(std::string("no ") + i_What + " \"" + i_Value + "\"");
}

std::size_t ThemeIndex(Json& io_Doc, const std::string& i_Theme)
{
    return IndexByKey(Themes(io_Doc), "Name", i_Theme, "theme");
}

// The non-const operator[] adds a missing key as null instead of failing, and push_back turns that
// null into an array. A theme without lights can therefore receive its first one.
Json& Lights(Json& io_Theme)
{
    return io_Theme["Lighting"]["Lights"];
}

Json& Groups(Json& io_Theme)
{
    return io_Theme["Materials"]["MaterialGroups"];
}

// Searches the first theme only; the position stands for every theme as long as their structures
// match.
std::size_t GroupIndex(Json& io_Doc, const std::string& i_Group)
{
    return IndexByKey(Groups(Themes(io_Doc)[0]), "Name", i_Group, "material group");
}

// i_Group must be a position from GroupIndex, as it is used here without a range check.
std::size_t MaterialIndex(Json& io_Doc, std::size_t i_Group, const std::string& i_Material)
{
    return IndexByKey(Groups(Themes(io_Doc)[0])[i_Group]["Materials"], "Material", i_Material, "material");
}

void Move(Json& io_List, std::size_t i_Index, eDirection i_Direction)
{
    // Compares i_Index + 1 with the size rather than i_Index with size - 1, because the size is
    // unsigned and would wrap on an empty list.
    if (i_Direction == eDirection::Up ? i_Index == 0 : i_Index + 1 >= io_List.size())
        return; // not past either end
    const std::size_t other = i_Direction == eDirection::Up ? i_Index - 1 : i_Index + 1;
    // Trades places with the direct neighbour, so the other entries keep their positions.
    std::swap(io_List[i_Index], io_List[other]);
}

void Erase(Json& io_List, std::size_t i_Index)
{
    io_List.erase(io_List.begin() + static_cast<std::ptrdiff_t>(i_Index));
}

void Insert(Json& io_List, std::size_t i_Index, Json i_Value)
{
    io_List.insert(io_List.begin() + static_cast<std::ptrdiff_t>(i_Index), std::move(i_Value));
}

// The number is used as a position in "Themes", not as a ColorID. A missing or non-integer value
// counts as 0, the first theme.
int Selected(const Json& i_Doc)
{
    return i_Doc.contains("SelectedThemeID") && i_Doc["SelectedThemeID"].is_number_integer()
               ? i_Doc["SelectedThemeID"].get<int>()
               : 0;
}

void Select(Json& io_Doc, int i_Id)
{
    io_Doc["SelectedThemeID"] = i_Id;
}

std::string Text(const Json& i_Node, const char* i_Key)
{
    return i_Node.contains(i_Key) && i_Node[i_Key].is_string() ? i_Node[i_Key].get<std::string>()
                                                               : std::string();
}

} // namespace

// ---- themes ---------------------------------------------------------------------------

std::string NextThemeName(const std::string& i_Name)
{
    if (i_Name.empty())
        return "Theme 1";
    // Every " copy" goes, wherever it stands, so "Dusk 3 copy copy" becomes "Dusk 3" before the
    // number is raised to give "Dusk 4".
    std::string name = i_Name;
    const std::string copy = " copy";
    for (std::size_t at; (at = name.find(copy)) != std::string::npos;)
        name.erase(at, copy.size());
    // Walks back from the end to the first character of the trailing number: for "Dusk 12" it
    // stops at 5, leaving "Dusk " in front.
    std::size_t digits = name.size();
    // The cast matters because isdigit is undefined for negative values, which bytes of non-ASCII
    // names can be where char is signed.
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
        --digits;
    // Numbers beyond nine digits are treated as part of the name. Up to nine, stol and the added 1
    // fit even a 32-bit long: 999999999 becomes 1000000000.
    if (digits == name.size() || name.size() - digits > 9)
        return name + " 1";
    // The number is rebuilt from its value, so leading zeros are lost: "Dusk 007" gives "Dusk 8".
    return name.substr(0, digits) + std::to_string(std::stol(name.substr(digits)) + 1);
}

// Expects "Themes" to exist; CreateTheme and DuplicateTheme have passed Themes() before they call
// it.
int NextFreeColorId(const Json& i_Doc)
{
    std::set<int> used;
    for (const Json& theme : i_Doc["Themes"])
        if (theme.contains("ColorID") && theme["ColorID"].is_number_integer())
            used.insert(theme["ColorID"].get<int>());
    // Fills gaps first: with 0, 1 and 3 in use the result is 2. With n themes the loop ends at n
    // at the latest.
    int id = 0;
    while (used.count(id))
        ++id;
    return id;
}

void CreateTheme(Json& io_Doc, const std::string& i_Name)
{
    Json& themes = Themes(io_Doc);
    // A full copy, so the new ID and name do not reach the theme it came from. Colours, lights and
    // materials come along, which gives the new theme the shared structure from the start.
    Json theme = themes.back();
    theme["ColorID"] = NextFreeColorId(io_Doc);
    theme["Name"] = i_Name.empty() ? NextThemeName(NameOf(themes.back())) : i_Name;
    themes.push_back(std::move(theme));
}

void DuplicateTheme(Json& io_Doc, const std::string& i_Theme)
{
    const std::size_t index = ThemeIndex(io_Doc, i_Theme);
    Json& themes = Themes(io_Doc);
    Json theme = themes[index];
    // Has to be replaced because the copy still carries the ID of its source.
    theme["ColorID"] = NextFreeColorId(io_Doc);
    theme["Name"] = NameOf(theme) + " copy";
    Insert(themes, index + 1, std::move(theme));
    const int selected = Selected(io_Doc);
    // Themes behind the source move back by one. Duplicating position 0 with 2 selected makes the
    // selection 3, the same theme as before. If the source itself is selected nothing changes, as
    // the copy lands after it.
    if (selected > static_cast<int>(index))
        Select(io_Doc, selected + 1);
}

void RemoveTheme(Json& io_Doc, const std::string& i_Theme)
{
    const std::size_t index = ThemeIndex(io_Doc, i_Theme);
    Json& themes = Themes(io_Doc);
    // Checked after the lookup, so an unknown name is reported as such even when one theme is
    // left.
    if (themes.size() == 1)
        throw EditError("\"" + i_Theme + "\" is the only theme: the asset keeps at least one");
    Erase(themes, index);
    const int selected = Selected(io_Doc);
    // A selection behind the removed theme follows its theme down by one. If the removed theme was
    // selected, the number stays and now means the next theme. Only when the last theme was both
    // selected and removed is it pulled back: with three themes and 2 selected, removing position
    // 2 selects 1.
    if (selected > static_cast<int>(index))
        Select(io_Doc, selected - 1);
    else if (selected >= static_cast<int>(themes.size()))
        Select(io_Doc, static_cast<int>(themes.size()) - 1);
}

void ReorderTheme(Json& io_Doc, const std::string& i_Theme, eDirection i_Direction)
{
    const std::size_t index = ThemeIndex(io_Doc, i_Theme);
    Json& themes = Themes(io_Doc);
    const int selected = Selected(io_Doc);
    // Up from position 0 wraps to the largest size_t, and Down from the last position gives the
    // size. Both fail the range test below, in the same cases in which Move does nothing, so the
    // selection is left alone.
    const std::size_t other = i_Direction == eDirection::Up ? index - 1 : index + 1;
    Move(themes, index, i_Direction);
    if (other >= themes.size())
        return;
    // Two themes have traded places, so a selection on either must follow to the other position. A
    // selection elsewhere is unaffected.
    if (selected == static_cast<int>(index))
        Select(io_Doc, static_cast<int>(other));
    else if (selected == static_cast<int>(other))
        Select(io_Doc, static_cast<int>(index));
}

// ---- lights ---------------------------------------------------------------------------

void AddLight(Json& io_Doc, const std::string& i_Name, const std::string& i_Description)
{
    if (i_Name.empty())
        throw EditError("a light entry needs the name of a scene light");
    // Looking through the first theme is enough, since light lists are kept alike in all of them.
    for (const Json& light : Lights(Themes(io_Doc)[0]))
        if (NameOf(light) == i_Name)
            throw EditError("the light \"" + i_Name + "\" is listed already");
    // One entry serves all themes, so they start with equal values. The inner braces of Rotation
    // make an array because its first element is not a string, while the string-first pairs become
    // object members.
    const Json entry = {{"Name", i_Name},           {"Description", i_Description},
                        {"Rotation", {50, -30, 0}}, {"Color", "#FFFFFF"},
                        {"Intensity", 1.0},         {"UseShadows", false}};
    for (Json& theme : Themes(io_Doc))
        Lights(theme).push_back(entry);
}

void RemoveLight(Json& io_Doc, const std::string& i_Name)
{
    // Resolved before the loop: once the first theme has lost the light, a search by name there
    // would no longer find it.
    const std::size_t index = IndexByKey(Lights(Themes(io_Doc)[0]), "Name", i_Name, "light");
    for (Json& theme : Themes(io_Doc))
        Erase(Lights(theme), index);
}

// ---- groups ---------------------------------------------------------------------------

void AddMaterialGroup(Json& io_Doc, const std::string& i_Name)
{
    // A group is never empty of use: it starts without materials and gets them next.
    const Json group = {{"Name", i_Name.empty() ? "Category" : i_Name}, {"Materials", Json::array()}};
    for (Json& theme : Themes(io_Doc))
        Groups(theme).push_back(group);
}

void RemoveMaterialGroup(Json& io_Doc, const std::string& i_Group)
{
    const std::size_t index = GroupIndex(io_Doc, i_Group);
    // Counting in the first theme covers the rest, as each holds the same groups.
    if (Groups(Themes(io_Doc)[0]).size() == 1)
        throw EditError("\"" + i_Group + "\" is the only material group: a theme keeps at least one");
    for (Json& theme : Themes(io_Doc))
        Erase(Groups(theme), index);
}

void ReorderMaterialGroup(Json& io_Doc, const std::string& i_Group, eDirection i_Direction)
{
    // The position must be fixed before the first move. Looked up again after it, the name would
    // give the shifted position and the next theme would move the wrong group.
    const std::size_t index = GroupIndex(io_Doc, i_Group);
    for (Json& theme : Themes(io_Doc))
        Move(Groups(theme), index, i_Direction);
}

void RenameMaterialGroup(Json& io_Doc, const std::string& i_Group, const std::string& i_NewName)
{
    // The search goes by the old name, which is gone from the first theme after the first pass of
    // the loop below.
    const std::size_t index = GroupIndex(io_Doc, i_Group);
    for (Json& theme : Themes(io_Doc))
        Groups(theme)[index]["Name"] = i_NewName;
}

// ---- materials ------------------------------------------------------------------------

void AddMaterial(Json& io_Doc, const std::string& i_Group, const std::string& i_Material,
                 const std::string& i_Description, const Json& i_FirstProperty)
{
    const std::size_t group = GroupIndex(io_Doc, i_Group);
    if (i_Material.empty())
        throw EditError("a material entry needs the name of a shared material");
    // Goes through all groups, not just the target, so a material can be listed once per theme;
    // the message names the group that has it.
    for (const Json& g : Groups(Themes(io_Doc)[0]))
        for (const Json& m : g["Materials"])
            if (Text(m, "Material") == i_Material)
                throw EditError("the material \"" + i_Material + "\" is listed already, in group \"" +
                                NameOf(g) + "\"");
    // Json::array is spelled out so that the single property stays wrapped in a list.
    const Json entry = {{"Material", i_Material},
                        {"Description", i_Description},
                        {"Properties", Json::array({i_FirstProperty})}};
    for (Json& theme : Themes(io_Doc))
        Groups(theme)[group]["Materials"].push_back(entry);
}

// A group may lose its last material this way; unlike groups and property entries, materials have
// no minimum, and AddMaterialGroup starts with none too.
void RemoveMaterial(Json& io_Doc, const std::string& i_Group, const std::string& i_Material)
{
    const std::size_t group = GroupIndex(io_Doc, i_Group);
    const std::size_t index = MaterialIndex(io_Doc, group, i_Material);
    for (Json& theme : Themes(io_Doc))
        Erase(Groups(theme)[group]["Materials"], index);
}

void ReorderMaterial(Json& io_Doc, const std::string& i_Group, const std::string& i_Material,
                     eDirection i_Direction)
{
    // Both positions come from the first theme before anything moves; at either end of the group
    // Move leaves each theme as it is.
    const std::size_t group = GroupIndex(io_Doc, i_Group);
    const std::size_t index = MaterialIndex(io_Doc, group, i_Material);
    for (Json& theme : Themes(io_Doc))
        Move(Groups(theme)[group]["Materials"], index, i_Direction);
}

// ---- properties -----------------------------------------------------------------------

void AddProperty(Json& io_Doc, const std::string& i_Group, const std::string& i_Material, const Json& i_Entry)
{
    const std::size_t group = GroupIndex(io_Doc, i_Group);
    const std::size_t material = MaterialIndex(io_Doc, group, i_Material);
    // A non-empty name also proves that i_Entry is an object, which the value() calls below need,
    // as they throw on other types.
    const std::string name = Text(i_Entry, "PropertyName");
    if (name.empty())
        throw EditError("a property entry needs a PropertyName");
    // Name and type together identify an entry, so one name may appear under two types. Comparing
    // the name first keeps value() away from non-objects, whose Text is empty. Two entries without
    // a type compare as null and count as equal.
    for (const Json& p : Groups(Themes(io_Doc)[0])[group]["Materials"][material]["Properties"])
        if (Text(p, "PropertyName") == name &&
            p.value("PropertyType", Json()) == i_Entry.value("PropertyType", Json()))
            throw EditError("\"" + i_Material + "\" lists " + name + " as " +
                            i_Entry.value("PropertyType", Json()).dump() + " already");
    for (Json& theme : Themes(io_Doc))
        Groups(theme)[group]["Materials"][material]["Properties"].push_back(i_Entry);
}

void RemoveProperty(Json& io_Doc, const std::string& i_Group, const std::string& i_Material,
                    const std::string& i_Property)
{
    const std::size_t group = GroupIndex(io_Doc, i_Group);
    const std::size_t material = MaterialIndex(io_Doc, group, i_Material);
    const Json& first = Groups(Themes(io_Doc)[0])[group]["Materials"][material]["Properties"];
    // Matches by name alone: if the property is listed under two types, the earlier entry is the
    // one removed.
    const std::size_t index = IndexByKey(first, "PropertyName", i_Property, "property entry");
    if (first.size() == 1)
        throw EditError(i_Property + " is the last property entry of \"" + i_Material +
                        "\": remove the material instead");
    for (Json& theme : Themes(io_Doc))
        Erase(Groups(theme)[group]["Materials"][material]["Properties"], index);
}

// ---- check ----------------------------------------------------------------------------

std::string StructureDifference(const Json& i_Doc)
{
    // at() throws nlohmann's own exception when the list is missing or empty, not an EditError;
    // the caller has to catch both.
    const Json& themes = i_Doc.at("Themes");
    const Json& first = themes.at(0);
    // The structure of a theme as text: names and types without values.
    auto shape = [](const Json& i_Theme)
    {
        // Order counts, since entries are written in list order: the same two lights swapped give
        // a different text. Colours, intensities and property values are left out, so themes may
        // differ in those, but a differing description or CustomName is reported.
        std::string s;
        for (const Json& l : i_Theme["Lighting"]["Lights"])
            s += "light " + Text(l, "Name") + " | " + Text(l, "Description") + "\n";
        for (const Json& g : i_Theme["Materials"]["MaterialGroups"])
        {
            s += "group " + Text(g, "Name") + "\n";
            for (const Json& m : g["Materials"])
            {
                s += "  material " + Text(m, "Material") + " | " + Text(m, "Description") + "\n";
                for (const Json& p : m["Properties"])
                    s += "    property " + Text(p, "CustomName") + " | " + Text(p, "PropertyName") + " | " +
                         p.value("PropertyType", Json()).dump() + "\n";
            }
        }
        return s;
    };
    const std::string want = shape(first);
    // Stops at the first theme that differs. The first theme is compared with itself as well,
    // which always matches.
    for (const Json& theme : themes)
        if (shape(theme) != want)
            return "theme \"" + NameOf(theme) + "\" differs in structure from theme \"" + NameOf(first) +
                   "\"";
    return "";
}

} // namespace Voxloop::ThemeEdit
