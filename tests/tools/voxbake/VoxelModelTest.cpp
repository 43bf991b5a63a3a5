/*
 * Checks the voxel model text parser from outside, through the VoxelModel it fills and the error
 * text it returns. Each test hands in a small text built in memory, except the last, which goes
 * through the file loading function with a path that cannot be opened. Successful parses are
 * compared field by field and voxel by voxel; failing ones must return false and give a message
 * that starts as listed. The tests share only one constant header string, and each parse gets its
 * own model and error string, so they can run in any order.
 */
#include "tools/voxbake/lib/VoxelModel.h"

#include <gtest/gtest.h>

#include <string>

using namespace Voxloop::VoxBake;

namespace
{

const char* k_Header = "name: Fixture\nvoxel_size: 0.5\npalette:\nA #FF0000 red inner=b\nb #00FF00\n";

} // namespace

TEST(VoxelModelParse, ReadsCellsLayersAndOptions)
{
    // The comment and the blank lines inside the first grid must not count as rows: that layer has
    // three rows, "A.", ".b" and "..".
    const std::string text = "# a comment\n"
                             "name: Fixture\n"
                             "voxel_size: 0.5\n"
                             "pivot: center\n"
                             "order_from: 1 -2 3.5\n"
                             "neighbour_distance: 1.1\n"
                             "\n"
                             "palette:\n"
                             "A #ff8000 orange mesh=Sphere material=Gloss inner=b\n"
                             "b #00FF00\n"
                             "layer x2\n"
                             "A.\n"
                             ".b\n"
                             "  # comments and blank lines may sit inside a grid\n"
                             "\n"
                             "..\n"
                             "layer\n"
                             "..\n"
                             "..\n"
                             "A.\n";
    VoxelModel m;
    std::string error;
    ASSERT_TRUE(ParseVoxelModel(text, "fixture.vox.txt", m, error)) << error;
    EXPECT_EQ(m.name, "Fixture");
    EXPECT_EQ(m.voxelSize, 0.5);
    EXPECT_EQ(m.pivot, ePivot::Center);
    // Three numbers select a point, not a side, so the flag must be false and orderPoint holds the
    // values.
    EXPECT_FALSE(m.orderFromSide);
    EXPECT_EQ(m.orderPoint, glm::dvec3(1.0, -2.0, 3.5));
    // An exact comparison: 1.1 has no exact binary form, so passing the value through a float on
    // the way would fail here.
    EXPECT_EQ(m.neighbourDistance, 1.1);
    ASSERT_EQ(m.palette.size(), 2u);
    // The text has lower-case hex digits, so both cases must be read.
    EXPECT_EQ(m.palette[0].color, 0xFF8000u);
    EXPECT_EQ(m.palette[0].label, "orange");
    EXPECT_EQ(m.palette[0].mesh, "Sphere");
    EXPECT_EQ(m.palette[0].material, "Gloss");
    EXPECT_EQ(m.palette[0].inner, 'b');
    // The line for 'b' gives only a colour, so these are the defaults for a missing mesh= and
    // material=.
    EXPECT_EQ(m.palette[1].mesh, "Cube");
    EXPECT_EQ(m.palette[1].material, "Voxel");
    EXPECT_EQ(m.width, 2);
    EXPECT_EQ(m.depth, 3);
    // Two layers from "x2" plus the last one make 3.
    EXPECT_EQ(m.height, 3);

    // Layers bottom up, rows back to front (the last row is z = 0), columns left to right;
    // "x2" stands for two identical layers.
    struct Expect
    {
        int x, y, z;
        char s;
    };
    // The order matters too, as the lists are compared by index: layers upwards, then rows as
    // written, so z falls within a layer. With a depth of 3, row 0 lands on z = 2, which puts the
    // first 'A' at (0, 0, 2).
    const Expect cells[] = {{0, 0, 2, 'A'}, {1, 0, 1, 'b'}, {0, 1, 2, 'A'}, {1, 1, 1, 'b'}, {0, 2, 0, 'A'}};
    // Must stop the test on a mismatch, since the loop below would otherwise index past the end of
    // a shorter list.
    ASSERT_EQ(m.cells.size(), std::size(cells));
    for (std::size_t i = 0; i < std::size(cells); ++i)
    {
        EXPECT_EQ(m.cells[i].x, cells[i].x) << i;
        EXPECT_EQ(m.cells[i].y, cells[i].y) << i;
        EXPECT_EQ(m.cells[i].z, cells[i].z) << i;
        EXPECT_EQ(m.cells[i].symbol, cells[i].s) << i;
    }
}

TEST(VoxelModelParse, NamedOrderingSides)
{
    const struct
    {
        const char* value;
        // 0, 1 and 2 stand for x, y and z; the sign tells the two ends of an axis apart.
        int axis;
        int sign;
    } cases[] = {{"-x", 0, -1}, {"+x", 0, 1}, {"-y", 1, -1}, {"+y", 1, 1}, {"-z", 2, -1}, {"+z", 2, 1}};
    for (const auto& c : cases)
    {
        // The smallest model used here: one voxel, no label, and neither pivot nor
        // neighbour_distance, which shows that those may be left out.
        const std::string text = std::string("name: F\nvoxel_size: 1\norder_from: ") + c.value +
                                 "\npalette:\nA #000000\nlayer\nA\n";
        // Created anew for each case, so a side left over from the previous parse cannot make a
        // check pass.
        VoxelModel m;
        std::string error;
        ASSERT_TRUE(ParseVoxelModel(text, "f", m, error)) << error;
        EXPECT_TRUE(m.orderFromSide) << c.value;
        EXPECT_EQ(m.orderAxis, c.axis) << c.value;
        EXPECT_EQ(m.orderSign, c.sign) << c.value;
    }
}

// Every message names the file and the line, says what was expected and what was found.
TEST(VoxelModelParse, ErrorsNameFileLineAndExpectation)
{
    const std::string h = k_Header; // palette ends on line 5
    const struct
    {
        std::string text;
        // The start of the expected message; several entries stop early, so the rest of the
        // wording may change without breaking them.
        std::string message;
    } cases[] = {
        {"voxel_size: 1\npalette:\n",
         "bad.vox.txt:2: expected 'name: <Name>' in the header before 'palette:', found none"},
        {"name: F\npalette:\n", "bad.vox.txt:2: expected 'voxel_size: <number>'"},
        {"name: Bad Name\n", "bad.vox.txt:1: expected a name of letters, digits and '_', found 'Bad Name'"},
        {"name: F\nvoxel_size: -1\n", "bad.vox.txt:2: expected a positive number for voxel_size, found '-1'"},
        {"name: F\nvoxel_size: 1\nvoxel_size: 2\n",
         "bad.vox.txt:3: expected each header key once, found a second 'voxel_size'"},
        {"name: F\ncolour: red\n",
         "bad.vox.txt:2: expected one of the header keys name, voxel_size, pivot, order_from"},
        {"name: F\nvoxel_size 1\n",
         "bad.vox.txt:2: expected a header line 'key: value' or 'palette:', found 'voxel_size 1'"},
        {"name: F\npivot: top\n", "bad.vox.txt:2: expected pivot 'bottom' or 'center', found 'top'"},
        {"name: F\norder_from: left\n",
         "bad.vox.txt:2: expected order_from to be one of -x +x -y +y -z +z or three numbers"},
        {"name: F\nneighbour_distance: 0\n",
         "bad.vox.txt:2: expected a positive number of voxels for neighbour_distance, found '0'"},
        {"name: F\nvoxel_size: 1\n",
         "bad.vox.txt:2: expected 'palette:' followed by palette lines and layers, found the end"},
        {"name: F\nvoxel_size: 1\npalette:\nlayer\nA\n",
         "bad.vox.txt:4: expected at least one palette line after 'palette:', found none"},
        {"name: F\nvoxel_size: 1\npalette:\nA #12345\n",
         "bad.vox.txt:4: expected a colour '#RRGGBB' after palette character 'A', found '#12345'"},
        {"name: F\nvoxel_size: 1\npalette:\nAB #123456\n",
         "bad.vox.txt:4: expected a palette line '<character> #RRGGBB"},
        {"name: F\nvoxel_size: 1\npalette:\n. #123456\n",
         "bad.vox.txt:4: expected a palette line '<character> #RRGGBB"},
        {h + "A #123456\n", "bad.vox.txt:6: expected each palette character once, found 'A' again"},
        {h + "c #123456 one two\n",
         "bad.vox.txt:6: expected one label right after the colour and then key=value options, found 'two'"},
        {h + "c #123456 shape=Cube\n",
         "bad.vox.txt:6: expected an option mesh=, material= or inner=, found 'shape=Cube'"},
        {h + "c #123456 mesh=a-b\n",
         "bad.vox.txt:6: expected a mesh name of letters, digits and '_', found 'a-b'"},
        {h + "c #123456 inner=z\nlayer\nc\n",
         "bad.vox.txt:6: expected inner= to name a palette character, found 'z'"},
        {h, "bad.vox.txt:5: expected at least one 'layer', found the end of the file"},
        {h + "layer x0\nA\n",
         "bad.vox.txt:6: expected a repeat count 'x1' to 'x4096' after 'layer', found 'x0'"},
        {h + "layer 2\nA\n", "bad.vox.txt:6: expected a repeat count"},
        {h + "layer\nlayer\nA\n", "bad.vox.txt:7: expected grid rows after 'layer' on line 6, found none"},
        {h + "layer\nAb\nA\n", "bad.vox.txt:8: expected 2 characters per row (as on line 7), found 1"},
        {h + "layer\nAb\nbA\nlayer\nAA\n",
         "bad.vox.txt:9: expected 2 grid rows per layer (as in the first layer), found 1"},
        {h + "layer\nAxb\n", "bad.vox.txt:7: expected '.' or a palette character at column 2, found 'x'"},
        {h + "layer\nA b\n",
         "bad.vox.txt:7: expected '.' or a palette character at column 2 of a grid row, found a space"},
        {h + "layer\n...\n...\n",
         "bad.vox.txt:8: expected at least one filled voxel in the layers, found only '.'"},
    };
    for (const auto& c : cases)
    {
        VoxelModel m;
        std::string error;
        // EXPECT rather than ASSERT, so one failing case does not hide the ones after it.
        EXPECT_FALSE(ParseVoxelModel(c.text, "bad.vox.txt", m, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the error begins with the message; anything else gives npos.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "text:\n" << c.text << "\nmessage: " << error;
    }
}

TEST(VoxelModelParse, MissingFileIsNamed)
{
    VoxelModel m;
    std::string error;
    // The first path is the one to open, the second the name to show in messages. They differ here
    // so that a mix-up would be noticed.
    EXPECT_FALSE(LoadVoxelModel("/nonexistent/dir/None.vox.txt", "voxels/None.vox.txt", m, error));
    // Compared in full, and without a line number, as no line was ever read.
    EXPECT_EQ(error, "voxels/None.vox.txt: expected a readable voxel model file, found none");
}
