/*
 * Renders a PNG for each kind of item named by the reveal templates. FindItemSources reads one
 * ItemSource per template, and WriteItemImages bakes the voxel models behind them and writes two
 * pictures per source, one for the figure's kind and one for the kind it unlocks. Messages travel
 * up through a shared error string and are printed only in WriteItemImages. That function returns
 * 2 when input cannot be read or baked, 1 when a picture cannot be written and 0 otherwise.
 */
#include "tools/uiart/lib/ItemImages.h"

#include "tools/voxbake/lib/BakeProject.h"
#include "tools/voxbake/lib/PreviewRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <ostream>

namespace Voxloop::UiArt
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* k_FigurePrefix = "figures/";

// The first component that names a figure: the reveal figure's own.
bool ReadSource(const fs::path& i_Path, ItemSource& o_Source, std::string& o_Error)
{
    std::ifstream in(i_Path);
    // Parsing without exceptions gives a discarded value on bad text. A file that cannot be opened
    // reads as empty and ends in the same error.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded())
    {
        o_Error = i_Path.string() + ": expected a JSON template, found text that does not parse";
        return false;
    }
    const nlohmann::json& components = doc.value("components", nlohmann::json::array());
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        const nlohmann::json& c = components[i];
        // Components without a figure are skipped. The first one that has the key decides the
        // result, even when it turns out to be invalid.
        if (!c.is_object() || !c.contains("figure"))
            continue;
        const std::string where = i_Path.string() + ": /components/" + std::to_string(i);
        // rfind with position 0 can match only at the start, so this is a prefix test. The type
        // check must come first because get<std::string> throws on other types.
        if (!c["figure"].is_string() || c["figure"].get<std::string>().rfind(k_FigurePrefix, 0) != 0)
        {
            o_Error = where + "/figure: expected a resource name starting with \"figures/\"";
            return false;
        }
        if (!c.contains("poolType") || !c["poolType"].is_string())
        {
            o_Error = where + "/poolType: expected the name of the figure's kind";
            return false;
        }
        // Stored with its prefix; WriteItemImages relies on the check above when it cuts the
        // prefix off.
        o_Source.figure = c["figure"].get<std::string>();
        o_Source.poolType = c["poolType"].get<std::string>();
        // A reveal figure without an unlock names its own kind, as the game reads it.
        o_Source.unlockingPoolType = c.value("UnlockingPoolType", o_Source.poolType);
        return true;
    }
    o_Error = i_Path.string() + ": /components: expected a component with a \"figure\", found none";
    return false;
}

} // namespace

bool FindItemSources(const fs::path& i_AssetsDir, std::vector<ItemSource>& o_Sources, std::string& o_Error)
{
    const fs::path dir = i_AssetsDir / "RevealModels";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path());
    // When the folder cannot be opened the iterator equals the end, so the loop above ran zero
    // times and the failure is reported here. A folder without templates is no error and gives an
    // empty list.
    if (ec)
    {
        o_Error = dir.string() + ": expected a folder of reveal figure templates, found " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting keeps the output order the same between runs, and
    // with it which template writes last when several name the same kind.
    std::sort(files.begin(), files.end());
    o_Sources.clear();
    for (const fs::path& f : files)
    {
        ItemSource s;
        // One bad template fails the whole search; o_Sources then holds just the ones read before
        // it.
        if (!ReadSource(f, s, o_Error))
            return false;
        o_Sources.push_back(std::move(s));
    }
    return true;
}

int WriteItemImages(const fs::path& i_AssetsDir, const fs::path& i_OutDir, int i_Size, std::ostream& o_Out,
                    std::ostream& o_Err)
{
    std::vector<ItemSource> sources;
    std::string error;
    if (!FindItemSources(i_AssetsDir, sources, error))
    {
        o_Err << error << '\n';
        return 2;
    }
    VoxBake::BakeOptions bake;
    bake.assetsDir = i_AssetsDir;
    bake.displayRoot = i_AssetsDir.parent_path();
    double neighbour = 0.0;
    // Read once, ahead of the loop, so that all models are baked with the same distance.
    if (!VoxBake::ReadConfiguredNeighbourDistance(bake, neighbour, error))
    {
        o_Err << error << '\n';
        return 2;
    }
    VoxBake::PreviewOptions preview;
    preview.size = i_Size;
    preview.supersample = 4;
    preview.view = VoxBake::ePreviewView::ThreeQuarter;
    preview.transparentBackground = true;

    // Baked once per model: a kind may be named by more than one template.
    std::map<std::string, VoxBake::PreviewImage> rendered;
    // Hands out a pointer into the map. Map nodes stay where they are when others are added, so
    // the pointer remains valid through later calls.
    auto render = [&](const std::string& i_Model, const VoxBake::PreviewImage*& o_Image) -> bool
    {
        auto found = rendered.find(i_Model);
        if (found == rendered.end())
        {
            VoxBake::ModelFile model{i_Model, i_AssetsDir / "voxels" / (i_Model + VoxBake::k_ModelExtension)};
            VoxBake::BakedFigure figure;
            if (!VoxBake::BakeModelFile(model, bake, neighbour, figure, error))
                return false;
            found = rendered.emplace(i_Model, VoxBake::RenderPreview(figure, preview)).first;
        }
        o_Image = &found->second;
        return true;
    };

    std::error_code ec;
    fs::create_directories(i_OutDir, ec);
    for (const ItemSource& s : sources)
    {
        // "figures/Crate" gives "Crate", the name of the model file under voxels.
        const std::string revealModel = s.figure.substr(std::char_traits<char>::length(k_FigurePrefix));
        // A kind without a voxel model of its own is shown with the reveal model instead.
        const bool ownModel =
            fs::exists(i_AssetsDir / "voxels" / (s.unlockingPoolType + VoxBake::k_ModelExtension));
        // Order matters when both kinds are equal, as in a template without an unlock: both
        // pictures then go to the same file name, and the one from the kind's own model, if there
        // is one, comes second.
        const std::pair<std::string, std::string> pictures[2] = {
            {s.poolType, revealModel}, {s.unlockingPoolType, ownModel ? s.unlockingPoolType : revealModel}};
        for (const auto& [kind, model] : pictures)
        {
            const VoxBake::PreviewImage* image = nullptr;
            if (!render(model, image))
            {
                o_Err << error << '\n';
                return 2;
            }
            // Named after the kind, not the model, so one model can end up under several file
            // names.
            const fs::path out = i_OutDir / (kind + ".png");
            if (!VoxBake::WritePng(*image, out, error))
            {
                o_Err << error << '\n';
                return 1;
            }
            o_Out << "uiart: " << out.string() << " (from " << model << ")\n";
        }
    }
    return 0;
}

} // namespace Voxloop::UiArt
