/*
 * Checks the text form of a baked figure, first the number format alone and then a two-voxel
 * figure that is parsed, baked, written and read back as JSON. The figure is small enough to work
 * out its distances and neighbour lists by hand.
 */
#include "tools/voxbake/lib/FigureJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace Voxloop::VoxBake;

TEST(FigureJson, NumbersAreFixedAndShort)
{
    // Numbers are rounded to four decimals and lose trailing zeros, but keep one digit after the
    // point. Rounding comes before the sign: -0.00004 becomes zero and must print without a minus,
    // while -0.00016 becomes -0.0002.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {{0.0, "0.0"},         {-0.0, "0.0"},        {-0.00004, "0.0"},     {1.0, "1.0"},
                 {-2.5, "-2.5"},       {0.125, "0.125"},     {1.0 / 3.0, "0.3333"}, {2.23606797, "2.2361"},
                 {12345.0, "12345.0"}, {-0.00016, "-0.0002"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
    }
}

TEST(FigureJson, WritesEveryFieldTheTemplatesRead)
{
    VoxelModel m;
    std::string error;
    ASSERT_TRUE(ParseVoxelModel("name: Two\nvoxel_size: 0.5\npalette:\na #0A0B0C crust\nlayer\naa\n",
                                "two.vox.txt", m, error))
        << error;
    const BakedFigure f = BakeFigure(m, "voxels/Two.vox.txt", 1.5);
    const std::string text = WriteFigureJson(f);
    EXPECT_EQ(text, WriteFigureJson(BakeFigure(m, "voxels/Two.vox.txt", 1.5)))
        << "baking twice must give the same bytes";

    const nlohmann::json j = nlohmann::json::parse(text);
    EXPECT_EQ(j["format"], k_FigureFormat);
    EXPECT_EQ(j["version"], k_FigureFormatVersion);
    EXPECT_EQ(j["name"], "Two");
    EXPECT_EQ(j["_source"], "voxels/Two.vox.txt");
    EXPECT_EQ(j["voxelSize"], 0.5);
    // The configured 1.5 voxels times the voxel size 0.5.
    EXPECT_EQ(j["NeighbourDistanceTreshold"], 0.75);
    // The box runs from x = -0.5 to 0.5 and the side lies half a box beyond its face, at -1.0. The
    // first voxel at -0.25 is therefore 0.75 away.
    EXPECT_EQ(j["OrderingSide"], nlohmann::json({-1.0, 0.25, 0.0}));
    EXPECT_EQ(j["_voxelCount"], 2);
    EXPECT_EQ(j["_shellCount"], 2);
    ASSERT_EQ(j["meshes"].size(), 1u);
    EXPECT_EQ(j["meshes"][0],
              nlohmann::json::parse(
                  R"({"name": "Cube_0A0B0C", "shape": "Cube", "material": "Voxel", "color": "#0A0B0C"})"));
    ASSERT_EQ(j["Voxels"].size(), 2u);
    const nlohmann::json& v0 = j["Voxels"][0];
    EXPECT_EQ(v0["position"], nlohmann::json({-0.25, 0.25, 0.0}));
    EXPECT_EQ(v0["CurrentSharedMesh"], "Cube_0A0B0C");
    EXPECT_EQ(v0["isInTheOuterShell"], true);
    EXPECT_EQ(v0["DistanceToSide"], 0.75);
    // The centres are 0.5 apart, below 0.75, so both voxels are listed, the owner included.
    EXPECT_EQ(v0["neighbours"], nlohmann::json({0, 1}));
    EXPECT_EQ(j["Voxels"][1]["position"], nlohmann::json({0.25, 0.25, 0.0}));
}
