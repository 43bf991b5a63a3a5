// themeedit: edits the structure of the theme asset so that every theme keeps the same lights,
// material groups, materials and property entries in the same order.
//   themeedit [--file PATH] OPERATION ARGS...
//     check
//     add-theme [NAME] | duplicate-theme THEME | remove-theme THEME | move-theme THEME up|down
//     add-light NAME [DESCRIPTION] | remove-light NAME
//     add-group NAME | remove-group GROUP | move-group GROUP up|down | rename-group GROUP NEW
//     add-material GROUP MATERIAL PROPERTY TYPE VALUE [DESCRIPTION]
//     remove-material GROUP MATERIAL | move-material GROUP MATERIAL up|down
//     add-property GROUP MATERIAL PROPERTY TYPE VALUE [CUSTOM_NAME] | remove-property GROUP MATERIAL PROPERTY
// VALUE is JSON (0.5, [1, 2, 3, 4], {"Tilling": [1, 1], "Offset": [0, 0]}) or else a plain
// string ("#FF8800", a texture name). The edited file is checked as the game loads it before it
// replaces the old one. Exit status: 0 done, 1 the file could not be written, 2 bad option,
// refused edit or a file the game would reject.
#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"
#include "sdk/themes/ColorSchemeAsset.h"
#include "tools/themeedit/lib/ThemeEdit.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{

using namespace Voxloop::ThemeEdit;

std::string Arg(const std::vector<std::string>& i_Args, std::size_t i_Index, const char* i_What)
{
    if (i_Index >= i_Args.size())
        throw EditError(std::string("missing ") + i_What);
    return i_Args[i_Index];
}

std::string OptionalArg(const std::vector<std::string>& i_Args, std::size_t i_Index)
{
    return i_Index < i_Args.size() ? i_Args[i_Index] : std::string();
}

eDirection Direction(const std::string& i_Text)
{
    if (i_Text == "up")
        return eDirection::Up;
    if (i_Text == "down")
        return eDirection::Down;
    throw EditError("expected up or down, found \"" + i_Text + "\"");
}

Json Value(const std::string& i_Text)
{
    Json value = Json::parse(i_Text, nullptr, false);
    return value.is_discarded() ? Json(i_Text) : value;
}

Json Entry(const std::string& i_Property, const std::string& i_Type, const std::string& i_Value,
           const std::string& i_CustomName)
{
    Json entry = Json::object();
    if (!i_CustomName.empty())
        entry["CustomName"] = i_CustomName;
    entry["PropertyName"] = i_Property;
    entry["PropertyType"] = i_Type;
    if (i_Type != "NotSet")
        entry["Value"] = Value(i_Value);
    return entry;
}

// Returns whether the document changed.
bool Run(Json& io_Doc, const std::vector<std::string>& a)
{
    const std::string op = Arg(a, 0, "an operation");
    if (op == "check")
        return false;
    if (op == "add-theme")
        CreateTheme(io_Doc, OptionalArg(a, 1));
    else if (op == "duplicate-theme")
        DuplicateTheme(io_Doc, Arg(a, 1, "THEME"));
    else if (op == "remove-theme")
        RemoveTheme(io_Doc, Arg(a, 1, "THEME"));
    else if (op == "move-theme")
        ReorderTheme(io_Doc, Arg(a, 1, "THEME"), Direction(Arg(a, 2, "up or down")));
    else if (op == "add-light")
        AddLight(io_Doc, Arg(a, 1, "NAME"), OptionalArg(a, 2));
    else if (op == "remove-light")
        RemoveLight(io_Doc, Arg(a, 1, "NAME"));
    else if (op == "add-group")
        AddMaterialGroup(io_Doc, Arg(a, 1, "NAME"));
    else if (op == "remove-group")
        RemoveMaterialGroup(io_Doc, Arg(a, 1, "GROUP"));
    else if (op == "move-group")
        ReorderMaterialGroup(io_Doc, Arg(a, 1, "GROUP"), Direction(Arg(a, 2, "up or down")));
    else if (op == "rename-group")
        RenameMaterialGroup(io_Doc, Arg(a, 1, "GROUP"), Arg(a, 2, "NEW"));
    else if (op == "add-material")
        AddMaterial(io_Doc, Arg(a, 1, "GROUP"), Arg(a, 2, "MATERIAL"), OptionalArg(a, 6),
                    Entry(Arg(a, 3, "PROPERTY"), Arg(a, 4, "TYPE"), OptionalArg(a, 5), ""));
    else if (op == "remove-material")
        RemoveMaterial(io_Doc, Arg(a, 1, "GROUP"), Arg(a, 2, "MATERIAL"));
    else if (op == "move-material")
        ReorderMaterial(io_Doc, Arg(a, 1, "GROUP"), Arg(a, 2, "MATERIAL"),
                        Direction(Arg(a, 3, "up or down")));
    else if (op == "add-property")
        AddProperty(io_Doc, Arg(a, 1, "GROUP"), Arg(a, 2, "MATERIAL"),
                    Entry(Arg(a, 3, "PROPERTY"), Arg(a, 4, "TYPE"), OptionalArg(a, 5), OptionalArg(a, 6)));
    else if (op == "remove-property")
        RemoveProperty(io_Doc, Arg(a, 1, "GROUP"), Arg(a, 2, "MATERIAL"), Arg(a, 3, "PROPERTY"));
    else
        throw EditError("unknown operation \"" + op + "\"");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Edits the theme asset's structure in every theme at once"};
    std::string file = std::string(THEMEEDIT_DEFAULT_ROOT) + "/assets/themes/ColorSchemes.json";
    std::vector<std::string> args;
    app.add_option("--file", file, "the theme asset");
    app.add_option("args", args, "OPERATION ARGS...")->required();
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::ifstream in(file);
    if (!in)
    {
        std::cerr << file << ": expected a readable theme file, found nothing\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    try
    {
        Json doc = Json::parse(text.str());
        const bool changed = Run(doc, args);
        const std::string out = doc.dump(2) + "\n";
        // Checked as the game reads it, so the tool never leaves a file the start would reject.
        if (const std::string diff = StructureDifference(doc); !diff.empty())
            throw EditError(diff);
        TavroGamesSDKSlim::ColorSchemeAsset::FromJson(vx::JsonDocument::Parse(out, file).Root());
        if (!changed)
        {
            std::cout << file << ": every theme has the same structure\n";
            return 0;
        }
        const std::string temp = file + ".tmp";
        {
            std::ofstream o(temp, std::ios::trunc);
            o << out;
            if (!o.flush())
            {
                std::cerr << temp << ": could not be written\n";
                return 1;
            }
        }
        std::error_code ec;
        std::filesystem::rename(temp, file, ec);
        if (ec)
        {
            std::cerr << file << ": could not be replaced: " << ec.message() << "\n";
            return 1;
        }
        std::cout << file << ": " << args[0] << " done in every theme\n";
        return 0;
    }
    catch (const nlohmann::json::exception& e)
    {
        std::cerr << file << ": " << e.what() << "\n";
    }
    catch (const EditError& e)
    {
        std::cerr << file << ": " << e.what() << "\n";
    }
    catch (const vx::AssetError& e)
    {
        std::cerr << e.what() << "\n";
    }
    return 2;
}
