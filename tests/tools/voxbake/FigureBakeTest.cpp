#include "tools/voxbake/lib/FigureBake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Voxloop::VoxBake;

namespace
{

VoxelModel Parse(const std::string& i_Text)
{
    VoxelModel m;
    std::string error;
    EXPECT_TRUE(ParseVoxelModel(i_Text, "fixture.vox.txt", m, error)) << error;
    return m;
}

// A figure with voxels at the given cells (voxel size 1, positions equal to the cells).
BakedFigure FigureAt(const std::vector<glm::ivec3>& i_Cells, double i_Threshold)
{
    BakedFigure f;
    f.NeighbourDistanceTreshold = i_Threshold;
    for (std::size_t i = 0; i < i_Cells.size(); ++i)
    {
        BakedVoxel v;
        v.cell = i_Cells[i];
        v.position = glm::dvec3(i_Cells[i]);
        v.sourceIndex = static_cast<int>(i);
        f.Voxels.push_back(v);
    }
    return f;
}

std::vector<int> SourceOrder(const BakedFigure& i_F)
{
    std::vector<int> order;
    for (const BakedVoxel& v : i_F.Voxels)
    {
        order.push_back(v.sourceIndex);
    }
    return order;
}

} // namespace

// Hand-computed: from (-2, 0, 0) the voxels at x = 0, 1, 2 lie at 2, 3, 4; (0, 1, 0) lies at
// sqrt(5) = 2.236 and (0, 0, 1) at sqrt(5) too, so those two keep their authoring order.
TEST(FigureBakeOrder, SortsByDistanceToTheSideKeepingTies)
{
    BakedFigure f = FigureAt({{2, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 1.5);
    f.OrderingSide = glm::dvec3(-2.0, 0.0, 0.0);
    OrderVoxels(f);
    EXPECT_EQ(SourceOrder(f), (std::vector<int>{4, 1, 3, 2, 0}));
    const double expected[] = {2.0, std::sqrt(5.0), std::sqrt(5.0), 3.0, 4.0};
    for (std::size_t i = 0; i < f.Voxels.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(f.Voxels[i].DistanceToSide, expected[i]) << i;
    }
}

TEST(FigureBakeOrder, NamedSideLiesHalfABoxBeyondItsFace)
{
    // A 4 x 1 x 1 bar: the box runs from x = -2 to 2, so "-x" puts the side at x = -4 and
    // "+x" at x = 4; the order runs from that end.
    const std::string base = "name: Bar\nvoxel_size: 1\norder_from: ";
    const std::string rest = "\npalette:\na #000000\nb #000001\nc #000002\nd #000003\nlayer\nabcd\n";
    const BakedFigure left = BakeFigure(Parse(base + "-x" + rest), "x", 1.5);
    EXPECT_EQ(left.OrderingSide, glm::dvec3(-4.0, 0.5, 0.0));
    EXPECT_EQ(SourceOrder(left), (std::vector<int>{0, 1, 2, 3}));
    const BakedFigure right = BakeFigure(Parse(base + "+x" + rest), "x", 1.5);
    EXPECT_EQ(right.OrderingSide, glm::dvec3(4.0, 0.5, 0.0));
    EXPECT_EQ(SourceOrder(right), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_DOUBLE_EQ(right.Voxels[0].DistanceToSide, 4.0 - 1.5);
}

// Neighbour lists: the voxel itself, symmetric, in voxel order, strictly nearer than the
// threshold. An L of cells: 0 (0,0,0), 1 (1,0,0), 2 (1,1,0) at sqrt(2) from 0, 3 (2,1,1) at
// sqrt(3) from 1 and sqrt(6) from 0.
TEST(FigureBakeNeighbours, SelfIncludedSymmetricAndStrictlyBelowThreshold)
{
    const std::vector<glm::ivec3> cells = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 1}};
    const struct
    {
        double threshold;
        std::vector<std::vector<int>> lists;
    } cases[] = {
        {0.5, {{0}, {1}, {2}, {3}}},
        {1.0, {{0}, {1}, {2}, {3}}}, // face neighbours lie at exactly 1: not below
        {1.0001, {{0, 1}, {0, 1, 2}, {1, 2}, {3}}},
        {1.5, {{0, 1, 2}, {0, 1, 2}, {0, 1, 2, 3}, {2, 3}}},
        {1.8, {{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}, {1, 2, 3}}},
    };
    for (const auto& c : cases)
    {
        BakedFigure f = FigureAt(cells, c.threshold);
        CreateNeighbours(f);
        for (std::size_t j = 0; j < cells.size(); ++j)
        {
            EXPECT_EQ(f.Voxels[j].neighbours, c.lists[j]) << "threshold " << c.threshold << " voxel " << j;
        }
    }
}

TEST(FigureBakeNeighbours, ListsFollowTheBakedOrderAndStaySymmetric)
{
    // A 3 x 3 x 2 block ordered from a corner: every list is ascending, holds its owner, and
    // j lists k exactly when k lists j.
    const std::string text = "name: Block\nvoxel_size: 0.25\norder_from: 5 0 -3\nneighbour_distance: 1.5\n"
                             "palette:\na #102030\nlayer x2\naaa\naaa\naaa\n";
    const BakedFigure f = BakeFigure(Parse(text), "x", 1.1);
    ASSERT_EQ(f.Voxels.size(), 18u);
    EXPECT_DOUBLE_EQ(f.NeighbourDistanceTreshold, 0.375)
        << "the model's own distance wins over the configured one";
    for (std::size_t j = 0; j < f.Voxels.size(); ++j)
    {
        const std::vector<int>& list = f.Voxels[j].neighbours;
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << j;
        EXPECT_TRUE(std::count(list.begin(), list.end(), static_cast<int>(j)) == 1) << j;
        for (int k : list)
        {
            const std::vector<int>& back = f.Voxels[static_cast<std::size_t>(k)].neighbours;
            EXPECT_TRUE(std::find(back.begin(), back.end(), static_cast<int>(j)) != back.end())
                << j << " " << k;
        }
        EXPECT_TRUE(std::is_sorted(f.Voxels.begin(), f.Voxels.end(),
                                   [](const BakedVoxel& a, const BakedVoxel& b)
                                   { return a.DistanceToSide < b.DistanceToSide; }));
    }
    // A corner of the block sees itself, 3 face neighbours and 3 edge neighbours.
    const auto corner = std::find_if(f.Voxels.begin(), f.Voxels.end(),
                                     [](const BakedVoxel& v) { return v.cell == glm::ivec3(0, 0, 0); });
    ASSERT_NE(corner, f.Voxels.end());
    EXPECT_EQ(corner->neighbours.size(), 7u);
}

// A 3 x 3 x 3 cube: only the centre has all six neighbours filled; the "inner" option gives
// it the interior colour, while shell voxels keep theirs.
TEST(FigureBakeShell, OnlyFullySurroundedVoxelsAreInnerAndTakeTheInnerColour)
{
    const std::string text =
        "name: Cube\nvoxel_size: 1\npivot: bottom\npalette:\n"
        "a #AA0000 crust inner=b\nb #00BB00 crumb\nm #0000CC material=Gloss mesh=Sphere\n"
        "layer x3\naaa\naaa\naam\n";
    const BakedFigure f = BakeFigure(Parse(text), "voxels/Cube.vox.txt", 1.1);
    ASSERT_EQ(f.Voxels.size(), 27u);
    EXPECT_EQ(f.shellCount, 26);
    ASSERT_EQ(f.meshes.size(), 3u);
    EXPECT_EQ(f.meshes[0].name, "Cube_00BB00");
    EXPECT_EQ(f.meshes[1].name, "Cube_AA0000");
    EXPECT_EQ(f.meshes[2].name, "Sphere_0000CC_Gloss");
    for (const BakedVoxel& v : f.Voxels)
    {
        const bool centre = v.cell == glm::ivec3(1, 1, 1);
        EXPECT_EQ(v.isInTheOuterShell, !centre);
        const std::string& mesh = f.meshes[static_cast<std::size_t>(v.mesh)].name;
        if (centre)
        {
            EXPECT_EQ(mesh, "Cube_00BB00");
        }
        else if (v.cell.x == 2 && v.cell.z == 0)
        {
            EXPECT_EQ(mesh, "Sphere_0000CC_Gloss");
        }
        else
        {
            EXPECT_EQ(mesh, "Cube_AA0000");
        }
    }
    // Bottom pivot: footprint centred, the lowest layer's underside at y = 0.
    EXPECT_EQ(f.boundsMin, glm::dvec3(-1.5, 0.0, -1.5));
    EXPECT_EQ(f.boundsMax, glm::dvec3(1.5, 3.0, 1.5));
}

TEST(FigureBakeShell, PivotCenterCentresTheBox)
{
    const BakedFigure f = BakeFigure(
        Parse("name: P\nvoxel_size: 2\npivot: center\npalette:\na #000000\nlayer x2\naa\n"), "x", 1.1);
    EXPECT_EQ(f.boundsMin, glm::dvec3(-2.0, -2.0, -1.0));
    EXPECT_EQ(f.boundsMax, glm::dvec3(2.0, 2.0, 1.0));
    EXPECT_EQ(f.Voxels[0].position, glm::dvec3(-1.0, -1.0, 0.0));
}
