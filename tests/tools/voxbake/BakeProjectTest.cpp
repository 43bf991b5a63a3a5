/*
 * Runs the baker end to end on throwaway asset trees, then on the shipped assets. Most tests write
 * models and a configuration into a TempTree, call RunBake through RunTool, and judge it by the
 * exit status, the error text and the files left on disk. Status 0 means up to date or baked, 1
 * means the check found differences, and 2 means the input could not be used. Steps inside a test
 * build on each other, since later runs see the files that earlier ones wrote. The preview test
 * works in memory, and the last test only checks the shipped tree.
 */
#include "tools/voxbake/lib/BakeProject.h"

#include "tools/voxbake/lib/FigureJson.h"
#include "tools/voxbake/lib/PreviewRenderer.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace Voxloop::VoxBake;
namespace fs = std::filesystem;

namespace
{

// A scratch project folder named after the running test suite and test, deleted when the object
// goes out of scope. It must be created inside a test body, because gtest has no current test info
// outside one.
class TempTree
{
public:
    TempTree()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Root = fs::temp_directory_path() /
                 (std::string("voxbake_") + info->test_suite_name() + "_" + info->name());
        // Clears what an aborted earlier run may have left, since its destructor would not have
        // run and stale bakes would change the results.
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "assets" / "voxels");
        // The fallback neighbour distance for models that state none. Tests overwrite or remove
        // this file to change it.
        Write("assets/config/GameConfig.json", R"({"GamePlay": {"NeighbourDistanceTreshold": 1.1}})");
    }
    ~TempTree() { fs::remove_all(m_Root); }
    const fs::path& Root() const { return m_Root; }
    void Write(const std::string& i_Rel, const std::string& i_Text) const
    {
        fs::create_directories((m_Root / i_Rel).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the next bake reads it. Binary mode keeps line ends as written, and an existing file is
        // replaced.
        std::ofstream(m_Root / i_Rel, std::ios::binary) << i_Text;
    }
    BakeOptions Options(bool i_Check) const
    {
        BakeOptions o;
        o.assetsDir = m_Root / "assets";
        o.previewDir = m_Root / "previews";
        // Messages print paths relative to this root, which is why the expected texts start with
        // "assets/" and not with the temporary folder.
        o.displayRoot = m_Root;
        o.check = i_Check;
        // The contact sheet sizes expected further down are computed from this cell size of 32
        // pixels.
        o.previewSize = 32;
        return o;
    }

private:
    fs::path m_Root;
};

const char* k_Small = "name: Small\nvoxel_size: 1\npalette:\na #AA0000\nlayer\naa\n";

// Returns only the error text and drops the normal output. The status comes back through the
// reference, so callers must read it in a later statement: the evaluation order of arguments
// within one call is not fixed.
std::string RunTool(const BakeOptions& i_Options, int& o_Status)
{
    std::ostringstream out, err;
    o_Status = RunBake(i_Options, out, err);
    return err.str();
}

// Counts pixels whose red, green and blue each lie within the tolerance, ignoring alpha. Example:
// 22CC22 with tolerance 60 accepts red and blue from 0 to 94 and green from 144 to 255, so shaded
// green counts but the crust CC2222, with red 204, does not.
int CountColor(const PreviewImage& i_Image, std::uint8_t r, std::uint8_t g, std::uint8_t b, int i_Tolerance)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < i_Image.rgba.size(); i += 4)
    {
        if (std::abs(i_Image.rgba[i] - r) <= i_Tolerance &&
            std::abs(i_Image.rgba[i + 1] - g) <= i_Tolerance &&
            std::abs(i_Image.rgba[i + 2] - b) <= i_Tolerance)
        {
            ++n;
        }
    }
    return n;
}

} // namespace

TEST(BakeProject, BakesSubfoldersThenCheckSeesStaleMissingAndOrphanFiles)
{
    TempTree t;
    t.Write("assets/voxels/Small.vox.txt", k_Small);
    // A model in a subfolder keeps that folder in both output trees. "layer x3" stacks the single
    // voxel three high.
    t.Write("assets/voxels/RevealModels/Tower.vox.txt",
            "name: Tower\nvoxel_size: 1\norder_from: -y\npalette:\na #00AA00\nlayer x3\na\n");
    int status = 0;
    EXPECT_EQ(RunTool(t.Options(false), status), "");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(t.Root() / "assets/figures/Small.json"));
    EXPECT_TRUE(fs::exists(t.Root() / "assets/figures/RevealModels/Tower.json"));
    EXPECT_TRUE(fs::exists(t.Root() / "previews/RevealModels/Tower.png"));
    EXPECT_TRUE(fs::exists(t.Root() / "previews/RevealModels/Tower_cut.png"));

    EXPECT_EQ(RunTool(t.Options(true), status), "");
    EXPECT_EQ(status, 0) << "a fresh bake is up to date";

    // The model changes, a baked file goes missing, and a baked file loses its model.
    t.Write("assets/voxels/Small.vox.txt", "name: Small\nvoxel_size: 1\npalette:\na #AA0001\nlayer\naa\n");
    fs::remove(t.Root() / "assets/figures/RevealModels/Tower.json");
    t.Write("assets/figures/Gone.json", "{}");
    const std::string err = RunTool(t.Options(true), status);
    EXPECT_EQ(status, 1);
    // The colour changed from AA0000 to AA0001, so one digit is enough to make the bake stale. The
    // line number is left out of the expected text, so the test does not depend on the file
    // layout.
    EXPECT_NE(
        err.find(
            "assets/figures/Small.json: out of date with voxels/Small.vox.txt (first difference on line"),
        std::string::npos)
        << err;
    EXPECT_NE(err.find("assets/figures/RevealModels/Tower.json: missing; run voxbake"), std::string::npos)
        << err;
    EXPECT_NE(err.find("assets/figures/Gone.json: no model under voxels/ bakes it"), std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(t.Root() / "assets/figures/RevealModels/Tower.json")) << "check writes nothing";

    // Baking again brings everything up to date; the orphan is only reported.
    RunTool(t.Options(false), status);
    EXPECT_EQ(status, 0);
    // The orphan has to go before the last check, which expects no output at all.
    fs::remove(t.Root() / "assets/figures/Gone.json");
    EXPECT_EQ(RunTool(t.Options(true), status), "");
    EXPECT_EQ(status, 0);
}

// With every kind required, a riding or reveal kind without a model fails the check by name;
// once all are there the bake draws one contact sheet of the riding and one of the reveal
// figures, five to a row.
TEST(BakeProject, EveryFigureKindNeedsAModelAndTheSheetsShowThemAll)
{
    TempTree t;
    const std::vector<std::string> names = RequiredModelNames();
    // One name of each sort: a riding kind directly under voxels/, and a reveal kind in its
    // subfolder.
    const std::set<std::string> left = {"Huggy", "RevealModels/ChristmasTreeRevealTarget"};
    // Writes a minimal model whose "name:" is the last part of the path, because the bake rejects
    // a model whose name differs from its file name.
    auto model = [&](const std::string& i_Name)
    {
        const std::string stem = fs::path(i_Name).filename().string();
        t.Write("assets/voxels/" + i_Name + ".vox.txt",
                "name: " + stem + "\nvoxel_size: 1\npalette:\na #AA0000\nlayer\naa\n");
    };
    for (const std::string& name : names)
        if (left.count(name) == 0)
            model(name);
    BakeOptions check = t.Options(true);
    check.requireEveryKind = true;
    int status = 0;
    const std::string err = RunTool(check, status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("assets/voxels/Huggy.vox.txt: missing; the riding figure kind Huggy needs a model"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("assets/voxels/RevealModels/ChristmasTreeRevealTarget.vox.txt: missing; the reveal "
                       "figure kind ChristmasTreeRevealTarget needs a model"),
              std::string::npos)
        << err;
    // Nothing has been baked yet, so a present model gives one line for its missing bake and an
    // absent model one line for itself. With 25 names that is 23 + 2 = 25 lines, and any extra
    // message would break the count.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), static_cast<long>(names.size()))
        << "two missing models and one not yet baked line per present model: " << err;

    for (const std::string& name : left)
        model(name);
    BakeOptions bake = t.Options(false);
    bake.requireEveryKind = true;
    EXPECT_EQ(RunTool(bake, status), "");
    EXPECT_EQ(status, 0);
    struct Sheet
    {
        const char* file;
        int cells;
    };
    for (const Sheet& sheet : {Sheet{k_RidingSheet, 15}, Sheet{k_RevealSheet, 10}})
    {
        SCOPED_TRACE(sheet.file);
        int w = 0, h = 0, n = 0;
        // Reads only the size from the PNG header. It is an assertion because the size checks mean
        // nothing when the sheet was not written.
        ASSERT_TRUE(stbi_info((t.Root() / "previews" / sheet.file).string().c_str(), &w, &h, &n));
        // Rounds up to full rows of five: 15 cells give 19 / 5 = 3 rows, 10 cells give 14 / 5 = 2.
        const int rows = (sheet.cells + 4) / 5;
        // Five cells of 32 pixels with an 8 pixel gap between and around them: 160 + 48 = 208
        // wide. The heights are 3 * 32 + 4 * 8 = 128 and 2 * 32 + 3 * 8 = 88.
        EXPECT_EQ(w, 5 * 32 + 6 * 8);
        EXPECT_EQ(h, rows * 32 + (rows + 1) * 8);
    }
}

TEST(BakeProject, BadModelStopsWithItsFileAndLineAndKeepsTheOldBake)
{
    TempTree t;
    t.Write("assets/voxels/Small.vox.txt", k_Small);
    int status = 0;
    RunTool(t.Options(false), status);
    ASSERT_EQ(status, 0);
    std::ifstream in(t.Root() / "assets/figures/Small.json");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    t.Write("assets/voxels/Small.vox.txt", "name: Small\nvoxel_size: 1\npalette:\na #AA0000\nlayer\naq\n");
    EXPECT_EQ(RunTool(t.Options(false), status),
              "assets/voxels/Small.vox.txt:6: expected '.' or a palette character at column 2, found 'q'\n");
    EXPECT_EQ(status, 2);
    std::ifstream again(t.Root() / "assets/figures/Small.json");
    const std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, before);

    // This text parses without error, so the message names the file but no line.
    t.Write("assets/voxels/Small.vox.txt", "name: Large\nvoxel_size: 1\npalette:\na #AA0000\nlayer\naa\n");
    EXPECT_EQ(RunTool(t.Options(false), status),
              "assets/voxels/Small.vox.txt: expected 'name: Small' to match the file name, found 'Large'\n");
    EXPECT_EQ(status, 2);
}

// Reads a baked file as raw bytes. A file that cannot be opened gives an empty string, so a search
// for expected text then fails the test.
std::string BakedText(const TempTree& i_T, const std::string& i_Rel)
{
    std::ifstream in(i_T.Root() / i_Rel, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Models without their own neighbour distance take the global configuration's, so the game's
// authoring value and the baked lists cannot drift apart; without either, the bake stops.
TEST(BakeProject, NeighbourDistanceComesFromTheModelOrTheConfiguration)
{
    TempTree t;
    t.Write("assets/voxels/Small.vox.txt", k_Small);
    t.Write("assets/voxels/Own.vox.txt",
            "name: Own\nvoxel_size: 0.5\nneighbour_distance: 2\npalette:\na #AA0000\nlayer\naa\n");
    int status = 0;
    EXPECT_EQ(RunTool(t.Options(false), status), "");
    // The comma in the search text ends the number, so 1.15 would not pass for 1.1.
    EXPECT_NE(BakedText(t, "assets/figures/Small.json").find("\"NeighbourDistanceTreshold\": 1.1,"),
              std::string::npos);
    // The distance is given in voxels and baked in world units: 2 * 0.5 = 1.0. For Small it is 1.1
    // * 1 = 1.1.
    EXPECT_NE(BakedText(t, "assets/figures/Own.json").find("\"NeighbourDistanceTreshold\": 1.0,"),
              std::string::npos);

    // A changed configuration makes the bakes that used it stale.
    t.Write("assets/config/GameConfig.json", R"({"GamePlay": {"NeighbourDistanceTreshold": 1.5}})");
    const std::string stale = RunTool(t.Options(true), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(stale.find("assets/figures/Small.json: out of date"), std::string::npos) << stale;
    // Own.vox.txt states its distance, so the new configuration leaves its bake current.
    EXPECT_EQ(stale.find("Own.json"), std::string::npos) << stale;

    // A missing, non-numeric, zero or too deeply nested value is an error (status 2), not a stale
    // bake (status 1). Small.vox.txt makes the configuration necessary in these runs.
    const struct
    {
        std::string config;
        std::string message;
    } bad[] = {
        {R"({"GamePlay": {}})", "assets/config/GameConfig.json: /GamePlay/NeighbourDistanceTreshold: "
                                "expected a positive number, found none\n"},
        {R"({"GamePlay": {"NeighbourDistanceTreshold": "1.1"}})",
         "assets/config/GameConfig.json: /GamePlay/NeighbourDistanceTreshold: expected a positive number, "
         "found "
         "\"1.1\"\n"},
        {R"({"GamePlay": {"NeighbourDistanceTreshold": 0}})",
         "assets/config/GameConfig.json: /GamePlay/NeighbourDistanceTreshold: expected a positive number, "
         "found 0\n"},
        {std::string(100, '[') + std::string(100, ']'),
         "assets/config/GameConfig.json: expected JSON, found nesting deeper than 64 levels\n"},
    };
    for (const auto& c : bad)
    {
        t.Write("assets/config/GameConfig.json", c.config);
        EXPECT_EQ(RunTool(t.Options(true), status), c.message);
        EXPECT_EQ(status, 2);
    }

    // Without the file the message blames the model that lacks a distance. Own.vox.txt is in the
    // same tree and is not mentioned.
    fs::remove(t.Root() / "assets/config/GameConfig.json");
    EXPECT_EQ(RunTool(t.Options(true), status),
              "assets/voxels/Small.vox.txt: expected 'neighbour_distance:' in the header or "
              "GamePlay.NeighbourDistanceTreshold in config/GameConfig.json, found neither\n");
    EXPECT_EQ(status, 2);
}

TEST(BakeProject, EmptyTreeIsAnError)
{
    // TempTree creates the voxels folder, so the error is about finding no models in it, not about
    // a missing folder.
    TempTree t;
    int status = 0;
    EXPECT_EQ(RunTool(t.Options(true), status),
              "assets/voxels: expected voxel models (*.vox.txt), found none\n");
    EXPECT_EQ(status, 2);
}

// A 4 x 4 x 4 crust cube with a green core: the whole view shows no green, the cut-away view
// opens the front-right quarter and shows it.
TEST(PreviewRenderer, CutAwayShowsTheInnerColour)
{
    VoxelModel m;
    std::string error;
    // Only the 2 x 2 x 2 voxels in the middle are surrounded on all six sides, so "inner=g" turns
    // 8 of the 64 voxels green and leaves 56 red.
    ASSERT_TRUE(ParseVoxelModel(
        "name: C\nvoxel_size: 1\npalette:\na #CC2222 inner=g\ng #22CC22\nlayer x4\naaaa\naaaa\naaaa\naaaa\n",
        "c", m, error))
        << error;
    const BakedFigure f = BakeFigure(m, "c", 1.1);
    PreviewOptions o;
    o.size = 64;
    const PreviewImage whole = RenderPreview(f, o);
    o.cut = ePreviewCut::FrontRightQuarter;
    const PreviewImage cut = RenderPreview(f, o);
    ASSERT_EQ(whole.rgba.size(), 64u * 64u * 4u);
    // A tight tolerance for the lit crust, a wide one for green, so that shaded green pixels count
    // as well.
    EXPECT_GT(CountColor(whole, 0xCC, 0x22, 0x22, 2), 100) << "the lit top face shows the crust colour";
    EXPECT_EQ(CountColor(whole, 0x22, 0xCC, 0x22, 60), 0);
    EXPECT_GT(CountColor(cut, 0x22, 0xCC, 0x22, 60), 10);
    // The options still hold the cut, so this repeats the second rendering and must match it byte
    // for byte.
    EXPECT_EQ(RenderPreview(f, o).rgba, cut.rgba) << "rendering is repeatable";
}

// Every figure kind of the pools ships a model, baked and up to date; each riding figure has
// 150 to 500 voxels (the game's pace is set by them) and an inside that looks different from
// its crust, and each reveal figure more voxels than its riding figure.
TEST(ShippedFigures, EveryKindHasAModelRidingFiguresAreInSizeAndTheBakesAreUpToDate)
{
    BakeOptions o;
    o.assetsDir = fs::path(VOXLOOP_ASSETS_DIR);
    o.displayRoot = fs::path(VOXLOOP_SOURCE_DIR);
    // Check mode keeps the test from writing into the source tree.
    o.check = true;
    o.requireEveryKind = true;
    std::ostringstream out, err;
    EXPECT_EQ(RunBake(o, out, err), 0) << err.str();

    double configured = 0.0;
    std::string configError;
    // The loop below calls BakeModelFile directly, so it must pass in the distance that RunBake
    // otherwise looks up.
    ASSERT_TRUE(ReadConfiguredNeighbourDistance(o, configured, configError)) << configError;
    const std::vector<ModelFile> models = FindModels(o.assetsDir);
    std::map<std::string, std::size_t> riding, reveal; // voxel counts by lower-case kind name
    // Lower case lets the two groups be matched whatever their capitals. Taking unsigned char
    // matters, as tolower is undefined for negative values.
    auto lower = [](std::string i_S)
    {
        std::transform(i_S.begin(), i_S.end(), i_S.begin(), [](unsigned char c) { return std::tolower(c); });
        return i_S;
    };
    for (const std::string& name : RequiredModelNames())
    {
        const auto it =
            std::find_if(models.begin(), models.end(), [&](const ModelFile& f) { return f.name == name; });
        ASSERT_NE(it, models.end()) << name;
        BakedFigure fig;
        std::string error;
        ASSERT_TRUE(BakeModelFile(*it, o, configured, fig, error)) << error;
        // A folder in the name marks a reveal figure. Its count is stored under the bare file
        // name, so it can be matched with a riding name below.
        if (name.find('/') != std::string::npos)
        {
            reveal[lower(fs::path(name).filename().string())] = fig.Voxels.size();
            continue; // reveal figures are built, not eaten
        }
        riding[lower(name)] = fig.Voxels.size();
        EXPECT_GE(fig.Voxels.size(), 150u) << name;
        EXPECT_LE(fig.Voxels.size(), 500u) << name;
        std::set<int> shellMeshes, innerMeshes;
        for (const BakedVoxel& v : fig.Voxels)
        {
            (v.isInTheOuterShell ? shellMeshes : innerMeshes).insert(v.mesh);
        }
        EXPECT_GE(innerMeshes.size(), 1u) << name << " has an inside";
        bool distinct = false;
        // One mesh found only inside is enough. With shell meshes 0 and 1 and inner meshes 1 and
        // 2, mesh 2 decides it.
        for (int m : innerMeshes)
        {
            distinct = distinct || shellMeshes.count(m) == 0;
        }
        EXPECT_TRUE(distinct) << name << " shows an inside colour no shell voxel has";
    }
    // A reveal figure (named after its riding figure: HotDogConstructionTarget, ...) is the
    // larger, more detailed version of it.
    for (const auto& [name, count] : reveal)
    {
        // Searching backwards from position 0 is a "starts with" test: "hotdogconstructiontarget"
        // starts with "hotdog". The first match in alphabetical order wins, so no riding name may
        // be the beginning of another.
        const auto it = std::find_if(riding.begin(), riding.end(),
                                     [&](const auto& r) { return name.rfind(r.first, 0) == 0; });
        ASSERT_NE(it, riding.end()) << name << " is named after no riding figure";
        EXPECT_GT(count, it->second) << name << " has more voxels than " << it->first;
    }
}
