#include "tools/uiart/lib/ItemImages.h"
#include "tools/voxbake/lib/PreviewRenderer.h"
#include "tools/voxbake/lib/VoxelModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace Voxloop;

namespace
{

const fs::path k_Assets = VOXLOOP_ASSETS_DIR;

struct Png
{
    int width = 0;
    int height = 0;
    int opaque = 0;      // pixels with any alpha
    int transparent = 0; // pixels with none
};

// Decodes the file; false when it is missing or no PNG.
bool ReadPng(const fs::path& i_Path, Png& o_Png)
{
    int n = 0;
    unsigned char* data = stbi_load(i_Path.string().c_str(), &o_Png.width, &o_Png.height, &n, 4);
    if (data == nullptr)
        return false;
    for (int i = 0; i < o_Png.width * o_Png.height; ++i)
        (data[i * 4 + 3] > 0 ? o_Png.opaque : o_Png.transparent) += 1;
    stbi_image_free(data);
    return true;
}

struct GuideRow
{
    std::string name;
    int width;
    int height;
};

std::vector<GuideRow> GuideSprites()
{
    std::ifstream in(k_Assets / "UI" / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const std::regex row(R"(\n\| `(\w+)` \| (\d+) × (\d+) \|)");
    std::vector<GuideRow> rows;
    for (std::sregex_iterator it(s.begin(), s.end(), row), end; it != end; ++it)
        rows.push_back({(*it)[1].str(), std::stoi((*it)[2].str()), std::stoi((*it)[3].str())});
    return rows;
}

} // namespace

// The guide and the folder agree: every sprite listed decodes at its stated size and draws
// something, and no sprite ships that the guide does not list.
TEST(UiSprites, EveryGuideSpriteExistsAtItsSizeAndNoneIsUnlisted)
{
    const std::vector<GuideRow> rows = GuideSprites();
    ASSERT_FALSE(rows.empty()) << "assets/UI/README.md: expected a sprite table";
    std::set<std::string> listed;
    for (const GuideRow& r : rows)
    {
        SCOPED_TRACE(r.name);
        listed.insert(r.name);
        Png png;
        ASSERT_TRUE(ReadPng(k_Assets / "UI" / "Sprites" / (r.name + ".png"), png));
        EXPECT_EQ(png.width, r.width);
        EXPECT_EQ(png.height, r.height);
        EXPECT_GT(png.opaque, 0);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(k_Assets / "UI" / "Sprites"))
        EXPECT_EQ(listed.count(e.path().stem().string()), 1u) << e.path() << " is not in the style guide";
}

// Every kind the screen can name has a transparent picture: each reveal figure's own kind, the
// kind it unlocks, and every kind the configuration starts locked.
TEST(ItemImages, EveryOfferableKindHasATransparentPicture)
{
    std::vector<UiArt::ItemSource> sources;
    std::string error;
    ASSERT_TRUE(UiArt::FindItemSources(k_Assets, sources, error)) << error;
    ASSERT_FALSE(sources.empty());
    std::set<std::string> kinds;
    for (const UiArt::ItemSource& s : sources)
    {
        kinds.insert(s.poolType);
        kinds.insert(s.unlockingPoolType);
    }
    std::ifstream config(k_Assets / "config" / "GameConfig.json");
    // Held in a variable: a range over a member of a temporary would outlive the temporary.
    const nlohmann::json configJson = nlohmann::json::parse(config);
    for (const auto& k : configJson.at("GamePlay").at("LockedTargets"))
        kinds.insert(k.get<std::string>());
    for (const std::string& kind : kinds)
    {
        SCOPED_TRACE(kind);
        Png png;
        ASSERT_TRUE(ReadPng(k_Assets / "ItemImages" / (kind + ".png"), png));
        EXPECT_EQ(png.width, 256);
        EXPECT_EQ(png.height, 256);
        EXPECT_GT(png.opaque, 256 * 256 / 10) << "the figure fills a fair part of the picture";
        EXPECT_GT(png.transparent, 0) << "the background is transparent";
    }
}

TEST(ItemImages, BadTemplateNamesFileAndField)
{
    const fs::path root = fs::temp_directory_path() / "uiart_bad_template";
    fs::remove_all(root);
    fs::create_directories(root / "RevealModels");
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"components": [{"figure": "voxels/X", "poolType": "X"}]})", "/components/0/figure: expected"},
        {R"({"components": [{"type": "Other"}, {"figure": "figures/X"}]})",
         "/components/1/poolType: expected"},
        {R"({"components": [{"type": "Other"}]})", "/components: expected a component with a \"figure\""},
        {"{", "expected a JSON template"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::ofstream(root / "RevealModels" / "X.json") << c.text;
        std::vector<UiArt::ItemSource> sources;
        std::string error;
        EXPECT_FALSE(UiArt::FindItemSources(root, sources, error));
        EXPECT_NE(error.find("X.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    fs::remove_all(root);
}

// A transparent preview leaves the corners clear and the figure opaque, and its soft edge
// keeps the figure's colours instead of blending in the paper colour; the three-quarter view
// turns the front towards the camera, so it shows more front than right side.
TEST(PreviewRenderer, TransparentThreeQuarterView)
{
    VoxBake::VoxelModel m;
    std::string error;
    ASSERT_TRUE(VoxBake::ParseVoxelModel(
        "name: C\nvoxel_size: 1\npalette:\na #CC2222\nlayer x3\naaa\naaa\naaa\n", "c", m, error))
        << error;
    const VoxBake::BakedFigure f = VoxBake::BakeFigure(m, "c", 1.1);
    VoxBake::PreviewOptions o;
    o.size = 64;
    o.transparentBackground = true;
    const VoxBake::PreviewImage iso = VoxBake::RenderPreview(f, o);
    o.view = VoxBake::ePreviewView::ThreeQuarter;
    const VoxBake::PreviewImage quarter = VoxBake::RenderPreview(f, o);

    for (const VoxBake::PreviewImage* img : {&iso, &quarter})
    {
        const std::uint8_t* px = img->rgba.data();
        EXPECT_EQ(px[3], 0) << "top-left corner";
        EXPECT_EQ(px[(32 * 64 + 32) * 4 + 3], 255) << "centre";
        for (std::size_t i = 0; i < img->rgba.size(); i += 4)
        {
            // The paper colour is light grey: any fringe pixel that light took it in.
            const bool paper = px[i] > 0xE0 && px[i + 1] > 0xE0 && px[i + 2] > 0xE0;
            if (px[i + 3] > 0 && paper)
            {
                FAIL() << "pixel " << i / 4 << " blends in the background";
            }
        }
    }
    // Front faces are lit at 0.84 and right sides at 0.68 of the base red; exact values, as the
    // darkened border of a front face (141) comes close to a right side (139).
    auto count = [](const VoxBake::PreviewImage& i_Img, int i_Red)
    {
        int n = 0;
        for (std::size_t i = 0; i < i_Img.rgba.size(); i += 4)
            n += i_Img.rgba[i + 3] == 255 && i_Img.rgba[i] == i_Red ? 1 : 0;
        return n;
    };
    const int front = 171;
    const int side = 139;
    EXPECT_NEAR(count(iso, front), count(iso, side), count(iso, front) / 5) << "isometric: equal sides";
    EXPECT_GT(count(quarter, front), 2 * count(quarter, side));
}
