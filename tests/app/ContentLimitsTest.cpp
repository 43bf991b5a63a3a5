// Content past its limits, or content that could never finish a level, stops the start with
// exit 2 and one line naming the file and the field; content at the limits starts. Each case
// runs the game on a copy of the shipped assets with one change.
#include "RunProcess.h"

#include "game/flow/ConfigurationCheck.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/FigureData.h"
#include "platform/json/JsonDocument.h"
#include "sdk/core/PoolConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace VoxloopTest;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{

// A copy of the shipped assets whose JSON files a case rewrites.
class AssetCopy
{
public:
    explicit AssetCopy(const std::string& i_Tag) : m_Dir(i_Tag)
    {
        // Recursive copying brings the subdirectories such as figures and levels along. This
        // overload throws when a copy fails, so a case cannot run on half a set of assets.
        fs::copy(VOXLOOP_ASSETS_DIR, m_Dir.Path(), fs::copy_options::recursive);
    }
    const std::string& Root() const { return m_Dir.Path(); }
    // i_Name is relative to the root and has no extension: "levels/Level_05" becomes
    // <root>/levels/Level_05.json. The expected error line is built from the same path.
    std::string PathOf(const std::string& i_Name) const { return m_Dir.Path() + "/" + i_Name + ".json"; }
    Json Read(const std::string& i_Name) const
    {
        // A missing or malformed file makes the parser throw, which fails the test here rather
        // than in the game.
        std::ifstream in(PathOf(i_Name));
        return Json::parse(in);
    }
    void Write(const std::string& i_Name, const Json& i_Doc) const
    {
        // Truncating replaces the old text whole, and a name with no file yet gets one. The stream
        // closes on return, so the text is complete before the game starts.
        std::ofstream out(PathOf(i_Name), std::ios::trunc);
        out << i_Doc.dump(1);
    }
    // Reads, changes and writes back the whole document. The callback works on the parsed copy in
    // place, so whatever it leaves alone keeps its value.
    void Edit(const std::string& i_Name, const std::function<void(Json&)>& i_Change) const
    {
        Json doc = Read(i_Name);
        i_Change(doc);
        Write(i_Name, doc);
    }

private:
    ScratchDir m_Dir;
};

// The pool entry of a kind in the pool definitions.
Json& PoolEntry(Json& io_Pools, const char* i_Kind)
{
    // The definitions are two parallel arrays: the kind at keyData[i] has its settings at
    // valueData[i]. i_Kind must be listed. The result refers into io_Pools and lives no longer
    // than that document.
    Json& keys = io_Pools["PoolItemsDefinition"]["keyData"];
    const auto at = std::find(keys.begin(), keys.end(), i_Kind);
    return io_Pools["PoolItemsDefinition"]["valueData"][static_cast<std::size_t>(at - keys.begin())];
}

// The same lookup as PoolEntry, giving a JSON pointer instead: a kind third in keyData gives
// /PoolItemsDefinition/valueData/2. The index is looked up so that the expected text follows the
// order in the asset.
std::string PoolPointer(const AssetCopy& i_Assets, const char* i_Kind)
{
    const Json pools = i_Assets.Read(TavroGamesSDKSlim::k_PoolDefinitionsAsset);
    const Json& keys = pools["PoolItemsDefinition"]["keyData"];
    const auto at = std::find(keys.begin(), keys.end(), i_Kind);
    return "/PoolItemsDefinition/valueData/" + std::to_string(at - keys.begin());
}

// A figure of i_Count voxels in a row, each with its face neighbours, in the baked format.
void WriteRowFigure(const AssetCopy& i_Assets, const std::string& i_Name, std::size_t i_Count)
{
    // Starting from the existing figure keeps its other fields valid; only Voxels is replaced, so
    // nothing but the voxel count can decide the outcome.
    Json doc = i_Assets.Read(i_Name);
    Json voxels = Json::array();
    // Every voxel uses the name of the figure's first mesh, so that each one refers to a mesh the
    // file defines.
    const std::string mesh = doc["meshes"][0]["name"];
    for (std::size_t i = 0; i < i_Count; ++i)
    {
        // The list begins with the voxel's own index: in a row of ten, voxel 0 gets [0, 1], voxel
        // 5 gets [5, 4, 6] and voxel 9 gets [9, 8]. With at most three entries, the neighbour
        // limit stays out of play.
        Json neighbours = Json::array({i});
        if (i > 0)
            neighbours.push_back(i - 1);
        if (i + 1 < i_Count)
            neighbours.push_back(i + 1);
        // The row wraps after 100 voxels, so voxel 250 sits at (50, 2, 0).
        voxels.push_back({{"position", {static_cast<double>(i % 100), static_cast<double>(i / 100), 0.0}},
                          {"CurrentSharedMesh", mesh},
                          {"isInTheOuterShell", true},
                          {"DistanceToSide", static_cast<double>(i)},
                          {"neighbours", neighbours}});
    }
    doc["Voxels"] = voxels;
    i_Assets.Write(i_Name, doc);
}

// One row of the table. The change is made before the game runs, and the expected text is worked
// out afterwards from the same changed copy.
struct Case
{
    const char* what;
    std::function<void(const AssetCopy&)> change;
    // Resource name of the file the line names, and what follows its path; empty: it starts.
    std::string file;
    // Takes the assets because a pool's index has to be looked up. The text may stop early, as the
    // test searches for it inside the line. It is null where the game starts, and must not be
    // called there.
    std::function<std::string(const AssetCopy&)> field;
};

} // namespace

TEST(ContentLimits, ContentPastALimitOrThatCannotFinishALevelStopsTheStartNamingFileAndField)
{
    // Declared before the table because a case captures it by reference. Most other limits are
    // spelled out in the expected texts, so changing one of those constants fails here until the
    // text is changed too.
    const std::string maxVoxels = std::to_string(vx::k_MaxFigureVoxels);
    const Case cases[] = {
        // At the limits: the largest figure in a pool of three copies, and the most copies of
        // a one-object template.
        {"largest figure and pool",
         [&](const AssetCopy& a)
         {
             WriteRowFigure(a, "figures/Burger", vx::k_MaxFigureVoxels);
             a.Edit("config/Pools",
                    [](Json& d) {
                        // Exactly the largest quantity allowed; the next case covers the refusal
                        // of a larger one.
                        PoolEntry(d, "VoxelDropper")["InitialQuantity"] =
                            TavroGamesSDKSlim::k_MaxInitialQuantity;
                    });
         },
         "", nullptr},
        {"pool copies past the limit",
         [](const AssetCopy& a) {
             // One billion still fits a 32-bit integer, so it is the allowed range that refuses it
             // and not the reading of the number.
             a.Edit("config/Pools",
                    [](Json& d) { PoolEntry(d, "VoxelDropper")["InitialQuantity"] = 1000000000; });
         },
         "config/Pools",
         [](const AssetCopy& a)
         {
             return PoolPointer(a, "VoxelDropper") +
                    "/InitialQuantity: expected an integer from 0 to 5000, found 1000000000";
         }},
        {"pools building too many objects together",
         [](const AssetCopy& a)
         { a.Edit("config/Pools", [](Json& d) { PoolEntry(d, "Burger")["InitialQuantity"] = 400; }); },
         "config/Pools",
         [](const AssetCopy& a)
         {
             // 400 copies are well within the 0 to 5000 allowed for one pool, so only the joint
             // limit over all pools can refuse them.
             return PoolPointer(a, "Burger") +
                    "/InitialQuantity: expected copies that keep all pools within " +
                    std::to_string(TavroGamesSDKSlim::k_MaxPrebuiltObjects) + " pre-built objects";
         }},
        {"a figure with too many voxels",
         [](const AssetCopy& a) { WriteRowFigure(a, "figures/Burger", vx::k_MaxFigureVoxels + 1); },
         "figures/Burger",
         [&](const AssetCopy&)
         {
             // One voxel over is the smallest refused count. Together with the first case, which
             // starts with exactly the limit, it fixes the boundary from both sides.
             return "/Voxels: expected at most " + maxVoxels + " voxels, found " +
                    std::to_string(vx::k_MaxFigureVoxels + 1);
         }},
        {"a voxel with too many neighbours",
         [](const AssetCopy& a) {
             // 28 is one past the limit of 27. Each entry is 0, an index that exists, so the
             // length of the list is the only thing to object to.
             a.Edit("figures/Donut",
                    [](Json& d) { d["Voxels"][0]["neighbours"] = Json(std::vector<int>(28, 0)); });
         },
         "figures/Donut",
         [](const AssetCopy&)
         {
             return "/Voxels/0/neighbours: expected at most 27 neighbours, found 28";
         }},
        {"a level list too long",
         [](const AssetCopy& a)
         {
             a.Edit("config/GameConfig",
                    [](Json& d)
                    {
                        Json& levels = d["Levels"]["Levels"];
                        // Runs while the size is at most the limit, so it stops one past it, at
                        // the 1001 of the expected text. The added entries repeat a single level
                        // name.
                        while (levels.size() <= Voxloop::k_MaxLevelListLength)
                            levels.push_back("levels/Level_01");
                    });
         },
         "config/GameConfig",
         [](const AssetCopy&)
         {
             return "/Levels/Levels: expected at most 1000 entries, found 1001";
         }},
        {"a string too long",
         [](const AssetCopy& a)
         {
             a.Edit("levels/Level_05", [](Json& d)
                    { d["LoopModelName"] = std::string(vx::JsonDocument::k_MaxStringBytes + 1, 'x'); });
         },
         "levels/Level_05",
         [](const AssetCopy&)
         {
             return "/LoopModelName: expected a string of at most 4096 bytes, found 4097 bytes";
         }},
        {"a file too large",
         [](const AssetCopy& a)
         {
             // Spaces after the document leave it valid JSON, so only the size can be refused.
             // Appending as many bytes as the limit goes over it whatever the file's own length.
             std::ofstream out(a.PathOf("levels/Level_07"), std::ios::app);
             out << std::string(vx::AssetStore::k_MaxFileBytes, ' ');
         },
         "levels/Level_07",
         [](const AssetCopy&)
         {
             // Ends before the number, which depends on how long the asset was before the spaces
             // were added.
             return "expected a file of at most 16777216 bytes, found ";
         }},
        // Content that loads but would leave a level unfinished.
        {"a figure with no voxels",
         [](const AssetCopy& a) { a.Edit("figures/Coffee", [](Json& d) { d["Voxels"] = Json::array(); }); },
         "figures/Coffee",
         [](const AssetCopy&)
         {
             return "/Voxels: expected at least 1 voxel, found none";
         }},
        {"a falling voxel template without its component",
         [](const AssetCopy& a)
         { a.Edit("PoolTemplates/VoxelDropper", [](Json& d) { d["components"].erase(1); }); },
         "PoolTemplates/VoxelDropper",
         [](const AssetCopy&)
         {
             return "/components: expected a VoxelDropper component (the game takes VoxelDropper";
         }},
        {"a riding figure template without its component",
         [](const AssetCopy& a) {
             // Replaces the template with one that has a name and no components field at all; the
             // message still has to point at /components.
             a.Write("PoolTemplates/Hotdog", Json{{"name", "Hotdog"}});
         },
         "PoolTemplates/Hotdog",
         [](const AssetCopy&)
         {
             return "/components: expected a Target component (the game takes Hotdog";
         }},
        {"a reveal template without its component",
         [](const AssetCopy& a) {
             a.Write("RevealModels/DonutConstructionTarget", Json{{"name", "Donut"}});
         },
         "RevealModels/DonutConstructionTarget",
         [](const AssetCopy&)
         {
             return "/components: expected a ConstructionTarget component (the level builds";
         }},
        {"a reveal kind without a template",
         [](const AssetCopy& a)
         {
             a.Edit("levels/Level_06",
                    [](Json& d) {
                        // The first kind keeps its template, so the message has to name entry 1
                        // and not just the list.
                        d["RevealTypes"] =
                            Json::array({"BurgerConstructionTarget", "ChristmasSantaRevealTarget"});
                    });
             // Taking the template away is what makes the second kind invalid; the level file
             // alone would not show it.
             fs::remove(a.PathOf("RevealModels/ChristmasSantaRevealTarget"));
         },
         "levels/Level_06",
         [](const AssetCopy&)
         {
             return "/RevealTypes/1: expected a reveal kind with a template "
                    "(RevealModels/ChristmasSantaRevealTarget)";
         }},
        {"a level's damage too small to build its reveal figures",
         [](const AssetCopy& a)
         { a.Edit("levels/Level_04", [](Json& d) { d["DamageForEachVoxel"] = 0.0001; }); },
         "levels/Level_04",
         [](const AssetCopy&)
         {
             return "/DamageForEachVoxel: expected a damage per arriving voxel with which the reveal figures";
         }},
        {"a global damage that no longer changes a slot",
         [](const AssetCopy& a)
         {
             a.Edit("config/GameConfig", [](Json& d) { d["GamePlay"]["DamageForEachVoxel"] = 1e-9; });
             // With -1 in the level, the complaint is expected in GameConfig, the file of the
             // global value, and not in the level's own file.
             a.Edit("levels/Level_02", [](Json& d) { d["DamageForEachVoxel"] = -1; });
         },
         "config/GameConfig",
         [](const AssetCopy&)
         {
             return "/GamePlay/DamageForEachVoxel: expected a damage per arriving voxel";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both directories are made anew in each pass, so neither a change nor saved data carries
        // over from one case to the next.
        AssetCopy assets("limits-assets");
        c.change(assets);
        ScratchDir data("limits-data");
        // The half second ends the run of a case that starts; without it a successful start would
        // have no set end.
        const ProcessResult r = RunVoxloop(
            {"--headless", "--data-dir", data.Path(), "--assets", assets.Root(), "--max-seconds", "0.5"});
        // These cases have no field function, and calling an empty std::function throws, so the
        // loop moves on before reaching it.
        if (c.file.empty())
        {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // Exactly one line break means one complete line and nothing else on the error stream.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const std::string expected = assets.PathOf(c.file) + ": " + c.field(assets);
        // Searches rather than compares, because the line has text before the path and, in several
        // cases, more after the expected part.
        EXPECT_NE(r.err.find(expected), std::string::npos)
            << "expected: " << expected << "\nfound: " << r.err;
    }
}
