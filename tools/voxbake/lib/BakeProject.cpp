/*
 * Bakes a tree of voxel model texts into figure JSON files and preview pictures, or compares the
 * bakes with what is on disk. RunBake drives it: it lists the models, settles the fallback
 * neighbour distance, looks for required kinds, then bakes each model in memory and either
 * compares or writes the result. The comparison is on the exact text, so the bake and the JSON
 * writer must give the same bytes for the same model. A model that fails is reported and the run
 * goes on, while the exit status keeps the gravest result so far.
 */
#include "tools/voxbake/lib/BakeProject.h"

#include "tools/voxbake/lib/FigureJson.h"
#include "tools/voxbake/lib/PreviewRenderer.h"
#include "tools/voxbake/lib/VoxelModel.h"

#include "sdk/core/PoolType.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Voxloop::VoxBake
{

namespace fs = std::filesystem;

namespace
{

bool EndsWith(const std::string& i_S, const std::string& i_Suffix)
{
    // The length test must come first: the subtraction is unsigned and would wrap for a string
    // shorter than the suffix.
    return i_S.size() >= i_Suffix.size() &&
           i_S.compare(i_S.size() - i_Suffix.size(), i_Suffix.size(), i_Suffix) == 0;
}

std::string Display(const BakeOptions& i_Options, const fs::path& i_Path)
{
    if (!i_Options.displayRoot.empty())
    {
        // Works on the path text alone, so it also serves files that do not exist. With the root
        // /r, /r/assets/a.json is shown as assets/a.json; a path outside the root starts with ".."
        // and is shown whole.
        const fs::path rel =
            i_Path.lexically_normal().lexically_relative(i_Options.displayRoot.lexically_normal());
        if (!rel.empty() && *rel.begin() != "..")
        {
            return rel.generic_string();
        }
    }
    return i_Path.generic_string();
}

bool ReadFile(const fs::path& i_Path, std::string& o_Text)
{
    // Binary mode keeps line endings as stored, since RunBake compares this text byte for byte
    // with a fresh bake.
    std::ifstream in(i_Path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    o_Text = ss.str();
    return true;
}

// Writes through a temporary beside the target, so a failed run never leaves half a file.
bool WriteFileAtomically(const fs::path& i_Path, const std::string& i_Text, std::string& o_Error)
{
    std::error_code ec;
    // The result is not tested here: without the folder the stream below cannot open, and the
    // check after the write reports that.
    fs::create_directories(i_Path.parent_path(), ec);
    const fs::path tmp = i_Path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, as Windows refuses to rename a file
        // that is open for writing.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << i_Text;
        // Flushing pushes the buffered text out while the result can still be tested; an error in
        // the destructor would go unnoticed.
        if (!out.flush())
        {
            o_Error = "expected a writable file, found the write failing";
            return false;
        }
    }
    fs::rename(tmp, i_Path, ec);
    if (ec)
    {
        fs::remove(tmp, ec);
        o_Error = "expected to replace the file, found " + ec.message();
        return false;
    }
    return true;
}

// Lines count from 1. If one text is the start of the other, the result is the line where the
// shorter one ends: "a\nb" against "a\nb\nc" gives 2. Equal texts give a line number too, so the
// caller must already know that they differ.
int FirstDifferentLine(const std::string& a, const std::string& b)
{
    int line = 1;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        if (a[i] != b[i])
        {
            return line;
        }
        if (a[i] == '\n')
        {
            ++line;
        }
    }
    return line;
}

constexpr int k_SheetColumns = 5;
constexpr int k_SheetGap = 8;

// One contact sheet of the baked figures named, in that order; names without a bake are left out.
bool WriteSheet(const BakeOptions& i_Options, const std::vector<std::string>& i_Names,
                const std::vector<std::pair<std::string, BakedFigure>>& i_Baked, const char* i_File,
                std::ostream& o_Err)
{
    std::vector<PreviewImage> cells;
    for (const std::string& name : i_Names)
    {
        const auto it = std::find_if(i_Baked.begin(), i_Baked.end(),
                                     [&](const auto& i_Entry) { return i_Entry.first == name; });
        if (it == i_Baked.end())
        {
            continue;
        }
        PreviewOptions po;
        po.size = i_Options.previewSize;
        cells.push_back(RenderPreview(it->second, po));
    }
    // Having nothing to show counts as success, so a scratch tree without any of the game's kinds
    // does not fail for want of a sheet.
    if (cells.empty())
    {
        return true;
    }
    std::string error;
    std::error_code ec;
    fs::create_directories(i_Options.previewDir, ec);
    if (!WritePng(ComposeSheet(cells, k_SheetColumns, k_SheetGap), i_Options.previewDir / i_File, error))
    {
        o_Err << error << "\n";
        return false;
    }
    return true;
}

} // namespace

std::vector<std::string> RequiredModelNames()
{
    using namespace TavroGamesSDKSlim;
    std::vector<std::string> names;
    // Two passes over the enumeration put all riding kinds before the reveal kinds while each
    // group keeps the enumeration's order. The slash in the reveal names matters: RunBake tells
    // the groups apart by it.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < k_PoolTypeCount; ++i)
        {
            const auto kind = static_cast<ePoolType>(i);
            if (pass == 0 && IsRidingFigure(kind))
            {
                names.emplace_back(ToString(kind));
            }
            else if (pass == 1 && IsRevealFigure(kind))
            {
                names.push_back(std::string("RevealModels/") + ToString(kind));
            }
        }
    }
    return names;
}

// A tree without a voxels/ folder gives an empty list, which RunBake turns into status 2.
std::vector<ModelFile> FindModels(const fs::path& i_AssetsDir)
{
    std::vector<ModelFile> models;
    const fs::path root = i_AssetsDir / "voxels";
    std::error_code ec;
    if (!fs::is_directory(root, ec))
    {
        return models;
    }
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    {
        if (!it->is_regular_file(ec))
        {
            continue;
        }
        // The generic form has forward slashes on every platform, so names in sub-folders compare
        // equal to those of RequiredModelNames.
        const std::string rel = it->path().lexically_relative(root).generic_string();
        if (!EndsWith(rel, k_ModelExtension))
        {
            continue;
        }
        // The extension is cut by length because path::extension would take only ".txt".
        // "RevealModels/X.vox.txt" has 22 characters, less 8 leaves "RevealModels/X".
        models.push_back(ModelFile{
            rel.substr(0, rel.size() - std::char_traits<char>::length(k_ModelExtension)), it->path()});
    }
    std::sort(models.begin(), models.end(),
              [](const ModelFile& a, const ModelFile& b) { return a.name < b.name; });
    return models;
}

// Returning true with 0 means there is no configuration file, which is fine as long as each model
// sets its own distance. A file that exists must be readable and hold a positive number, otherwise
// the result is false.
bool ReadConfiguredNeighbourDistance(const BakeOptions& i_Options, double& o_Value, std::string& o_Error)
{
    o_Value = 0.0;
    const fs::path path = i_Options.assetsDir / "config" / "GameConfig.json";
    std::error_code ec;
    if (!fs::exists(path, ec))
    {
        return true;
    }
    const std::string shown = Display(i_Options, path);
    std::string text;
    if (!ReadFile(path, text))
    {
        o_Error = shown + ": expected a readable configuration file, found none";
        return false;
    }
    // Our own asset, but still outside text: cap the nesting like every other loader.
    constexpr int k_MaxDepth = 64;
    // The parser calls this as it goes. Throwing is what stops it: returning false would only drop
    // the value and carry on. The catch below then reports deep nesting in the same way as a
    // syntax error.
    const auto limit = [](int i_Depth, nlohmann::json::parse_event_t, nlohmann::json&)
    {
        if (i_Depth > k_MaxDepth)
        {
            throw std::runtime_error("nesting deeper than 64 levels");
        }
        return true;
    };
    nlohmann::json config;
    try
    {
        config = nlohmann::json::parse(text, limit);
    }
    catch (const std::exception& e)
    {
        o_Error = shown + ": expected JSON, found " + e.what();
        return false;
    }
    const nlohmann::json::json_pointer pointer("/GamePlay/NeighbourDistanceTreshold");
    // Tested first because at() throws when the pointer leads nowhere. The key's spelling has to
    // match the one in GameConfig.json.
    if (!config.contains(pointer))
    {
        o_Error = shown + ": /GamePlay/NeighbourDistanceTreshold: expected a positive number, found none";
        return false;
    }
    const nlohmann::json& value = config.at(pointer);
    // The type test comes first, as get<double>() throws on a string, for instance. Zero is
    // refused because BakeModelFile takes it to mean that no distance was configured.
    if (!value.is_number() || !(value.get<double>() > 0.0))
    {
        o_Error = shown + ": /GamePlay/NeighbourDistanceTreshold: expected a positive number, found " +
                  value.dump();
        return false;
    }
    o_Value = value.get<double>();
    return true;
}

bool BakeModelFile(const ModelFile& i_File, const BakeOptions& i_Options, double i_NeighbourDistance,
                   BakedFigure& o_Figure, std::string& o_Error)
{
    const std::string shown = Display(i_Options, i_File.path);
    VoxelModel model;
    if (!LoadVoxelModel(i_File.path, shown, model, o_Error))
    {
        return false;
    }
    // Only the last part of the name counts: the model "RevealModels/X" must call itself "X".
    const std::string stem = fs::path(i_File.name).filename().string();
    if (model.name != stem)
    {
        o_Error =
            shown + ": expected 'name: " + stem + "' to match the file name, found '" + model.name + "'";
        return false;
    }
    // Either source is enough, and BakeFigure prefers the model's own value. Without this test a
    // bake could go ahead with a threshold of 0, under which no voxel has a neighbour.
    if (model.neighbourDistance <= 0.0 && i_NeighbourDistance <= 0.0)
    {
        o_Error = shown +
                  ": expected 'neighbour_distance:' in the header or GamePlay.NeighbourDistanceTreshold in "
                  "config/GameConfig.json, found neither";
        return false;
    }
    // The source is built from the resource name and not from the path on disk, so it does not
    // depend on where the tree is checked out.
    o_Figure = BakeFigure(model, "voxels/" + i_File.name + k_ModelExtension, i_NeighbourDistance);
    return true;
}

// Having no models, or a configuration that cannot be used, ends the run at once with 2. Later
// problems are collected, so one run reports them all.
int RunBake(const BakeOptions& i_Options, std::ostream& o_Out, std::ostream& o_Err)
{
    const std::vector<ModelFile> models = FindModels(i_Options.assetsDir);
    const fs::path figuresDir = i_Options.assetsDir / "figures";
    int status = 0;
    if (models.empty())
    {
        o_Err << Display(i_Options, i_Options.assetsDir / "voxels") << ": expected voxel models (*"
              << k_ModelExtension << "), found none\n";
        return 2;
    }

    double neighbourDistance = 0.0;
    {
        std::string error;
        if (!ReadConfiguredNeighbourDistance(i_Options, neighbourDistance, error))
        {
            o_Err << error << "\n";
            return 2;
        }
    }

    if (i_Options.requireEveryKind)
    {
        for (const std::string& name : RequiredModelNames())
        {
            if (std::none_of(models.begin(), models.end(),
                             [&](const ModelFile& i_File) { return i_File.name == name; }))
            {
                const bool reveal = name.find('/') != std::string::npos;
                o_Err << Display(i_Options, i_Options.assetsDir / "voxels" / (name + k_ModelExtension))
                      << ": missing; the " << (reveal ? "reveal" : "riding") << " figure kind "
                      << fs::path(name).filename().string() << " needs a model\n";
                // The larger value is kept here and below, so that a status of 1 cannot hide an
                // earlier 2.
                status = std::max(status, 1);
            }
        }
    }

    std::vector<std::pair<std::string, BakedFigure>> baked;
    std::vector<std::string> expectedOutputs;
    for (const ModelFile& file : models)
    {
        const fs::path out = figuresDir / (file.name + ".json");
        // Recorded before the bake, so a model that fails to bake does not also get its existing
        // figure reported as an orphan. The orphan search compares strings, so both sides are
        // normalised in the same way.
        expectedOutputs.push_back(out.lexically_normal().generic_string());
        BakedFigure fig;
        std::string error;
        if (!BakeModelFile(file, i_Options, neighbourDistance, fig, error))
        {
            o_Err << error << "\n";
            status = 2;
            continue;
        }
        const std::string json = WriteFigureJson(fig);
        std::string existing;
        const bool exists = ReadFile(out, existing);
        if (i_Options.check)
        {
            if (!exists)
            {
                o_Err << Display(i_Options, out) << ": missing; run voxbake to bake " << fig.source << "\n";
                status = std::max(status, 1);
            }
            else if (existing != json)
            {
                o_Err << Display(i_Options, out) << ": out of date with " << fig.source
                      << " (first difference on line " << FirstDifferentLine(existing, json)
                      << "); run voxbake\n";
                status = std::max(status, 1);
            }
            // Check mode ends here for each model and writes nothing. The baked list stays empty,
            // so WriteSheet finds no cells and writes no sheets either.
            continue;
        }
        // A figure whose text is unchanged is not rewritten, which leaves its modification time
        // alone.
        if (!exists || existing != json)
        {
            if (!WriteFileAtomically(out, json, error))
            {
                o_Err << Display(i_Options, out) << ": " << error << "\n";
                status = std::max(status, 1);
                continue;
            }
        }
        // The variable existing still holds the text from before the write, so "(written)" marks
        // just the figures that were new or changed.
        o_Out << "baked " << file.name << ": " << fig.Voxels.size() << " voxels, " << fig.shellCount
              << " in the outer shell, " << fig.meshes.size() << " meshes"
              << (exists && existing == json ? "" : " (written)") << "\n";
        if (i_Options.previews)
        {
            // Each figure gets a whole and a cut-open picture: "Burger" gives Burger.png and
            // Burger_cut.png.
            for (const ePreviewCut cut : {ePreviewCut::None, ePreviewCut::FrontRightQuarter})
            {
                PreviewOptions po;
                po.size = i_Options.previewSize;
                po.cut = cut;
                const fs::path png =
                    i_Options.previewDir / (file.name + (cut == ePreviewCut::None ? ".png" : "_cut.png"));
                std::error_code ec;
                // Made for each picture because a name may carry a sub-folder, as in
                // "RevealModels/X".
                fs::create_directories(png.parent_path(), ec);
                if (!WritePng(RenderPreview(fig, po), png, error))
                {
                    o_Err << error << "\n";
                    status = std::max(status, 1);
                }
            }
            // The figure is moved away, so this has to stay after its last use in the loop.
            baked.emplace_back(file.name, std::move(fig));
        }
    }

    if (i_Options.previews)
    {
        std::vector<std::string> riding, reveal;
        // The loop keeps the returned vector alive until it ends, so the names can be moved out of
        // it.
        for (std::string& name : RequiredModelNames())
        {
            (name.find('/') == std::string::npos ? riding : reveal).push_back(std::move(name));
        }
        if (!WriteSheet(i_Options, riding, baked, k_RidingSheet, o_Err) ||
            !WriteSheet(i_Options, reveal, baked, k_RevealSheet, o_Err))
        {
            status = std::max(status, 1);
        }
    }

    // Baked files whose model is gone would still be loadable by the game; say so.
    std::error_code ec;
    if (fs::is_directory(figuresDir, ec))
    {
        std::vector<std::string> orphans;
        for (fs::recursive_directory_iterator it(figuresDir, ec), end; !ec && it != end; it.increment(ec))
        {
            if (it->is_regular_file(ec) && it->path().extension() == ".json" &&
                std::find(expectedOutputs.begin(), expectedOutputs.end(),
                          it->path().lexically_normal().generic_string()) == expectedOutputs.end())
            {
                orphans.push_back(Display(i_Options, it->path()));
            }
        }
        std::sort(orphans.begin(), orphans.end());
        for (const std::string& o : orphans)
        {
            o_Err << o << ": no model under voxels/ bakes it; remove it or restore its model\n";
            // Orphans are reported in both modes but change the exit status only in check mode.
            if (i_Options.check)
            {
                status = std::max(status, 1);
            }
        }
    }
    return status;
}

} // namespace Voxloop::VoxBake
