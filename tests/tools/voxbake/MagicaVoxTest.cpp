/*
 * Tests the .vox exporter and importer in three ways: round trips of real models, files assembled
 * byte by byte, and damaged input. The small builders (U32, Chunk, File, Size, Xyzi, Rgba) produce
 * the chunk layout independently of the exporter, so a mistake shared by exporter and importer
 * still shows. Byte offsets in the expected messages follow from the sizes those builders produce.
 * The exporter adds a note chunk with what the format itself cannot hold; without it, the import
 * relies on a base model or on defaults.
 */
#include "tools/voxbake/lib/MagicaVox.h"

#include "tools/voxbake/lib/BakeProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Voxloop::VoxBake;
namespace fs = std::filesystem;

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Appends a number with its lowest byte first, as the format stores it: 150 becomes 96 00 00 00 in
// hexadecimal.
void U32(Bytes& o_B, std::uint32_t i_V)
{
    for (int i = 0; i < 4; ++i)
    {
        o_B.push_back(static_cast<std::uint8_t>(i_V >> (8 * i)));
    }
}

// Lays out one chunk: a four-character id, the content size, the children size, then the content
// and the children. The header takes 12 bytes and is not counted in either size, but the headers
// of the children count towards the children size.
Bytes Chunk(const char* i_Id, const Bytes& i_Content, const Bytes& i_Children = {})
{
    Bytes b(i_Id, i_Id + 4);
    U32(b, static_cast<std::uint32_t>(i_Content.size()));
    U32(b, static_cast<std::uint32_t>(i_Children.size()));
    b.insert(b.end(), i_Content.begin(), i_Content.end());
    b.insert(b.end(), i_Children.begin(), i_Children.end());
    return b;
}

Bytes Cat(std::initializer_list<Bytes> i_Parts)
{
    Bytes b;
    for (const Bytes& p : i_Parts)
    {
        b.insert(b.end(), p.begin(), p.end());
    }
    return b;
}

// Puts the 8-byte file header and the 12-byte MAIN header in front, so the first child chunk
// starts at byte 20.
Bytes File(const Bytes& i_MainChildren)
{
    Bytes b{'V', 'O', 'X', ' '};
    U32(b, 150);
    return Cat({b, Chunk("MAIN", {}, i_MainChildren)});
}

// Always 24 bytes with its header, so a chunk that follows a leading SIZE starts at byte 44.
Bytes Size(std::uint32_t i_X, std::uint32_t i_Y, std::uint32_t i_Z)
{
    Bytes b;
    U32(b, i_X);
    U32(b, i_Y);
    U32(b, i_Z);
    return Chunk("SIZE", b);
}

// The content is a voxel count followed by four bytes per voxel: x, y, z and colour index. Two
// voxels make 12 bytes of content and 24 in all, which puts the chunk after them at byte 68.
Bytes Xyzi(std::initializer_list<std::array<std::uint8_t, 4>> i_Voxels)
{
    Bytes b;
    U32(b, static_cast<std::uint32_t>(i_Voxels.size()));
    for (const auto& v : i_Voxels)
    {
        b.insert(b.end(), v.begin(), v.end());
    }
    return Chunk("XYZI", b);
}

// Colour index i + 1 takes i_Colors[i]; the rest are grey.
Bytes Rgba(std::initializer_list<std::uint32_t> i_Colors)
{
    Bytes b;
    std::vector<std::uint32_t> colors(i_Colors);
    // The palette must be complete: 256 entries of four bytes are the 1024 bytes the importer asks
    // for.
    colors.resize(256, 0x808080);
    for (std::uint32_t c : colors)
    {
        b.insert(b.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c), 0xFF});
    }
    return Chunk("RGBA", b);
}

// Compares all model fields except the file name, which differs between the ways a model is read.
// The size assertions guard the indexing below them; a failed assertion leaves only this function,
// and the calling test goes on.
void ExpectSameModel(const VoxelModel& i_A, const VoxelModel& i_B, const std::string& i_What)
{
    EXPECT_EQ(i_A.name, i_B.name) << i_What;
    EXPECT_EQ(i_A.voxelSize, i_B.voxelSize) << i_What;
    EXPECT_EQ(i_A.pivot, i_B.pivot) << i_What;
    EXPECT_EQ(i_A.orderFromSide, i_B.orderFromSide) << i_What;
    EXPECT_EQ(i_A.orderAxis, i_B.orderAxis) << i_What;
    EXPECT_EQ(i_A.orderSign, i_B.orderSign) << i_What;
    EXPECT_EQ(i_A.orderPoint, i_B.orderPoint) << i_What;
    EXPECT_EQ(i_A.neighbourDistance, i_B.neighbourDistance) << i_What;
    EXPECT_EQ(i_A.width, i_B.width) << i_What;
    EXPECT_EQ(i_A.depth, i_B.depth) << i_What;
    EXPECT_EQ(i_A.height, i_B.height) << i_What;
    ASSERT_EQ(i_A.palette.size(), i_B.palette.size()) << i_What;
    for (std::size_t i = 0; i < i_A.palette.size(); ++i)
    {
        const PaletteEntry& a = i_A.palette[i];
        const PaletteEntry& b = i_B.palette[i];
        EXPECT_EQ(a.symbol, b.symbol) << i_What << " entry " << i;
        EXPECT_EQ(a.color, b.color) << i_What << " entry " << i;
        EXPECT_EQ(a.label, b.label) << i_What << " entry " << i;
        EXPECT_EQ(a.mesh, b.mesh) << i_What << " entry " << i;
        EXPECT_EQ(a.material, b.material) << i_What << " entry " << i;
        EXPECT_EQ(a.inner, b.inner) << i_What << " entry " << i;
    }
    ASSERT_EQ(i_A.cells.size(), i_B.cells.size()) << i_What;
    for (std::size_t i = 0; i < i_A.cells.size(); ++i)
    {
        const ModelCell& a = i_A.cells[i];
        const ModelCell& b = i_B.cells[i];
        // Stops at the first differing cell, as one shifted cell would otherwise report all those
        // after it too.
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.symbol == b.symbol)
            << i_What << " cell " << i << ": " << a.x << "," << a.y << "," << a.z << " '" << a.symbol
            << "' vs " << b.x << "," << b.y << "," << b.z << " '" << b.symbol << "'";
    }
}

// The file as the editor saves it: every chunk but our note.
Bytes WithoutNote(const Bytes& i_Bytes)
{
    // The search starts behind the file and MAIN headers. If there is no note the bytes come back
    // unchanged, which the caller can tell from the size.
    const Bytes id(k_VoxNoteChunk, k_VoxNoteChunk + 4);
    const auto at = std::search(i_Bytes.begin() + 20, i_Bytes.end(), id.begin(), id.end());
    if (at == i_Bytes.end())
    {
        return i_Bytes;
    }
    const std::size_t pos = static_cast<std::size_t>(at - i_Bytes.begin());
    // The chunk length is its 12-byte header plus the content size from the three lowest size
    // bytes. This assumes a note below 16 MB and without children.
    const std::size_t length = 12 + (i_Bytes[pos + 4] | (i_Bytes[pos + 5] << 8) | (i_Bytes[pos + 6] << 16));
    Bytes b(i_Bytes.begin(), at);
    b.insert(b.end(), at + static_cast<std::ptrdiff_t>(length), i_Bytes.end());
    // MAIN must state its new children size, stored in bytes 16 to 19, or the importer would find
    // fewer bytes than promised and refuse the file.
    const std::size_t children = b.size() - 20;
    for (int i = 0; i < 4; ++i)
    {
        b[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(children >> (8 * i));
    }
    return b;
}

// For input that must import. A failure is recorded but does not stop the test, so callers assert
// the number of models before indexing.
std::vector<VoxelModel> Import(const Bytes& i_Bytes, const VoxImportOptions& i_Options = {})
{
    std::vector<VoxelModel> models;
    std::string error;
    EXPECT_TRUE(ImportVox(i_Bytes, "in.vox", i_Options, models, error)) << error;
    return models;
}

// A scratch folder named after the running test, emptied at the start and deleted at the end. Like
// gtest's current test info, it is only available inside a test.
class TempDir
{
public:
    TempDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Root = fs::temp_directory_path() / (std::string("voxbake_vox_") + info->name());
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
    }
    ~TempDir() { fs::remove_all(m_Root); }
    fs::path operator/(const std::string& i_Name) const { return m_Root / i_Name; }

private:
    fs::path m_Root;
};

// Binary mode keeps line ends untouched, so the text can be compared with '\n' on any platform.
std::string ReadText(const fs::path& i_Path)
{
    std::ifstream in(i_Path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(MagicaVox, EveryShippedModelSurvivesExportAndImport)
{
    const std::vector<ModelFile> files = FindModels(VOXLOOP_ASSETS_DIR);
    ASSERT_FALSE(files.empty());
    for (const ModelFile& f : files)
    {
        VoxelModel original;
        std::string error;
        ASSERT_TRUE(LoadVoxelModel(f.path, f.name, original, error)) << error;
        Bytes bytes;
        ASSERT_TRUE(ExportVox(original, bytes, error)) << error;
        std::vector<VoxelModel> imported;
        ASSERT_TRUE(ImportVox(bytes, f.name + ".vox", {}, imported, error)) << error;
        ASSERT_EQ(imported.size(), 1u) << f.name;
        // Through the text the import writes, as an artist gets it back.
        VoxelModel reread;
        const std::string text = FormatVoxelModel(imported[0]);
        ASSERT_TRUE(ParseVoxelModel(text, f.name, reread, error)) << error << "\n" << text;
        ExpectSameModel(original, reread, f.name);

        // Saved by the editor, which drops the note: the exported model as base restores it.
        const Bytes saved = WithoutNote(bytes);
        // Proves that a note was there to remove; otherwise the second half would only repeat the
        // first.
        ASSERT_LT(saved.size(), bytes.size());
        VoxImportOptions options;
        // Only a pointer is stored, so the base model has to outlive the import call.
        options.base = &original;
        ASSERT_TRUE(ImportVox(saved, f.name + ".vox", options, imported, error)) << error;
        // The vector still held the model from the first import, so a count of one also shows that
        // an import replaces its content.
        ASSERT_EQ(imported.size(), 1u) << f.name;
        ExpectSameModel(original, imported[0], f.name + " without the note");
    }
}

TEST(MagicaVox, AxesPaletteIndicesAndRepeatedLayersOfAnExport)
{
    // Two columns, two rows (back row first), three layers of which the upper two are equal.
    const std::string text = "name: Axes\nvoxel_size: 0.25\norder_from: 1 2.5 -3\nneighbour_distance: 1.5\n"
                             "palette:\nr #FF0000 red mesh=Sphere inner=g\ng #00FF00\n"
                             "layer\nr.\n.g\nlayer x2\n..\nr.\n";
    VoxelModel model;
    std::string error;
    ASSERT_TRUE(ParseVoxelModel(text, "Axes.vox.txt", model, error)) << error;
    Bytes bytes;
    ASSERT_TRUE(ExportVox(model, bytes, error)) << error;

    // Editor axes: x = our column, y = our row counted from the front, z = our layer (up).
    const Bytes expectedXyzi = Xyzi({{0, 1, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 1}, {0, 0, 2, 1}});
    // Three layers: the first one plus the repeated one twice. Text rows run from back to front,
    // so 'r' in the first row gets y = 1 and 'g' in the second row y = 0.
    const Bytes expectedSize = Size(2, 2, 3);
    // Looks for a complete chunk, header included, so a different voxel order or count fails as
    // well.
    const auto has = [&](const Bytes& i_Part)
    {
        return std::search(bytes.begin(), bytes.end(), i_Part.begin(), i_Part.end()) != bytes.end();
    };
    EXPECT_TRUE(has(expectedSize));
    EXPECT_TRUE(has(expectedXyzi));
    const Bytes red{0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
    EXPECT_TRUE(has(red)) << "entries keep their order as colour indices 1, 2";

    const std::vector<VoxelModel> back = Import(bytes);
    ASSERT_EQ(back.size(), 1u);
    ExpectSameModel(model, back[0], "Axes");
    // The file stores the two equal layers separately, and the text writer folds them back into
    // one "layer x2".
    EXPECT_NE(FormatVoxelModel(back[0]).find("layer x2\n..\nr.\n"), std::string::npos)
        << FormatVoxelModel(back[0]);
}

TEST(MagicaVox, ModelsTooLargeForTheFormatAreRefused)
{
    // Filled in by hand to sit just past the limit: with 257 columns the last x is 256, which no
    // longer fits the single byte a voxel coordinate has.
    VoxelModel wide;
    wide.fileName = "Wide.vox.txt";
    wide.width = 257;
    wide.depth = 1;
    wide.height = 1;
    wide.palette.push_back(PaletteEntry{'a', 0xFF0000});
    wide.cells.push_back(ModelCell{256, 0, 0, 'a'});
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(ExportVox(wide, bytes, error));
    EXPECT_EQ(error, "Wide.vox.txt: expected a width (columns) of 1 to 256 voxels for .vox, found 257");
}

TEST(MagicaVox, MalformedFilesNameTheFileAndTheChunk)
{
    const Bytes size = Size(2, 2, 2);
    const Bytes xyzi = Xyzi({{0, 0, 0, 1}, {1, 1, 1, 2}});
    // The layout all offsets below refer to: file header at 0, MAIN at 8, SIZE at 20, XYZI at 44,
    // RGBA at 68. MAIN holds 24 + 24 + 1036 = 1084 bytes of children.
    const Bytes good = File(Cat({size, xyzi, Rgba({0xFF0000, 0x00FF00})}));
    ASSERT_EQ(Import(good).size(), 1u);

    Bytes hugeContent = good;
    hugeContent[20 + 12 + 12 + 4] = 0xFF; // XYZI content size, low byte
    // Sets the highest size byte. The size 12 becomes 7F0000FF in hexadecimal, the 2130706687 in
    // the expected message.
    hugeContent[20 + 12 + 12 + 7] = 0x7F;
    Bytes negativeChildren = good;
    for (int i = 0; i < 4; ++i)
    {
        // Sizes are read as unsigned, so four FF bytes mean 4294967295 and not -1.
        negativeChildren[20 + 8 + i] = 0xFF; // SIZE children size: -1
    }
    Bytes badVersion = good;
    badVersion[4] = 151;
    // Eleven groups inside each other, each starting 12 bytes after the one around it. The first
    // is at byte 68, so the eighth is at 68 + 7 * 12 = 152; with MAIN as the outermost level it is
    // the ninth, one too many.
    Bytes deep = Chunk("nGRP", {});
    for (int i = 0; i < 10; ++i)
    {
        deep = Chunk("nGRP", {}, deep);
    }
    Bytes badNote;
    // The note is a length followed by text: ten characters here plus the final line end make 11.
    U32(badNote, 11);
    for (char c : std::string("bogus: 1\nx"))
    {
        badNote.push_back(static_cast<std::uint8_t>(c));
    }
    badNote.push_back('\n');
    // Announces two models, while the file built from it holds one.
    Bytes pack;
    U32(pack, 2);

    // Each entry names the damage, the bytes and the start of the message. Cutting at byte 60
    // leaves 60 - 56 = 4 of the 12 content bytes of XYZI, and cutting at 68 leaves 68 - 20 = 48 of
    // MAIN's 1084 bytes.
    const struct
    {
        const char* what;
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {"truncated header", Bytes(good.begin(), good.begin() + 6),
         "bad.vox: header at byte 0: expected 'VOX ' and a version number (8 bytes), found 6 bytes"},
        {"wrong magic", Cat({Bytes{'R', 'I', 'F', 'F'}, Bytes(good.begin() + 4, good.end())}),
         "bad.vox: header at byte 0: expected the magic 'VOX ', found 'RIFF'"},
        {"unknown version", badVersion, "bad.vox: header at byte 4: expected version 150 or 200, found 151"},
        {"cut inside the voxels", Bytes(good.begin(), good.begin() + 60),
         "bad.vox: chunk XYZI at byte 44: expected 12 bytes of content, found 4 before the end of the file"},
        {"cut between chunks", Bytes(good.begin(), good.begin() + 68),
         "bad.vox: chunk MAIN at byte 8: expected 1084 bytes of children, found 48 before the end of the "
         "file"},
        {"cut inside a chunk header", File(Cat({size, Bytes{'X', 'Y', 'Z', 'I', 1, 0}})),
         "bad.vox: chunk XYZI at byte 44: expected a 12-byte chunk header, found 6 bytes before the end of "
         "chunk "
         "MAIN"},
        {"chunk size past the end", hugeContent, "bad.vox: chunk XYZI at byte 44: expected 2130706687 bytes"},
        {"negative children size", negativeChildren,
         "bad.vox: chunk SIZE at byte 20: expected 4294967295 bytes"},
        {"first chunk is not MAIN", Cat({Bytes(good.begin(), good.begin() + 8), size}),
         "bad.vox: chunk SIZE at byte 8: expected the MAIN chunk, found 'SIZE'"},
        {"XYZI before SIZE", File(Cat({xyzi, size})),
         "bad.vox: chunk XYZI at byte 20: expected a SIZE chunk before XYZI, found none"},
        {"XYZI outside SIZE", File(Cat({size, Xyzi({{0, 0, 0, 1}, {0, 2, 0, 1}})})),
         "bad.vox: chunk XYZI at byte 44: expected voxel 1 inside the SIZE 2x2x2, found (0, 2, 0)"},
        {"colour index 0", File(Cat({size, Xyzi({{0, 0, 0, 0}})})),
         "bad.vox: chunk XYZI at byte 44: expected colour index 1 to 255 for voxel 0, found 0"},
        {"voxel count beyond the chunk", File(Cat({size, Chunk("XYZI", Bytes{9, 0, 0, 0, 0, 0, 0, 1})})),
         "bad.vox: chunk XYZI at byte 44: expected 40 bytes of content for 9 voxels, found 8"},
        {"same position twice", File(Cat({size, Xyzi({{1, 0, 1, 1}, {1, 0, 1, 2}})})),
         "bad.vox: chunk XYZI at byte 44: expected each position once, found (1, 0, 1) twice"},
        {"empty model", File(Cat({size, Xyzi({})})),
         "bad.vox: chunk XYZI at byte 44: expected at least one voxel, found none"},
        {"zero SIZE", File(Cat({Size(2, 0, 2), xyzi})),
         "bad.vox: chunk SIZE at byte 20: expected a size of 1 to 256 along y, found 0"},
        {"SIZE without XYZI", File(Cat({size, xyzi, size})),
         "bad.vox: chunk SIZE at byte 68: expected an XYZI chunk after it, found the end of MAIN"},
        {"no model", File(Rgba({})),
         "bad.vox: chunk MAIN at byte 8: expected at least one model (a SIZE and an XYZI chunk), found none"},
        {"short palette", File(Cat({size, xyzi, Chunk("RGBA", Bytes(16, 0))})),
         "bad.vox: chunk RGBA at byte 68: expected at least 1024 bytes of content, found 16"},
        {"PACK count differs", File(Cat({Chunk("PACK", pack), size, xyzi})),
         "bad.vox: chunk PACK at byte 20: expected 2 models, found 1"},
        {"nesting without end", File(Cat({size, xyzi, deep})),
         "bad.vox: chunk nGRP at byte 152: expected chunks nested at most 8 deep"},
        {"bad note", File(Cat({size, xyzi, Chunk(k_VoxNoteChunk, badNote)})),
         "bad.vox: chunk VXLM at byte 68: line 1: expected one of the header keys"},
    };
    for (const auto& c : cases)
    {
        std::vector<VoxelModel> models;
        std::string error;
        EXPECT_FALSE(ImportVox(c.bytes, "bad.vox", {}, models, error)) << c.what;
        // Only the beginning has to match, so an expected text may leave out the end of a long
        // message.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << "\n  got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(MagicaVox, SeveralModelsImportEachOrOneChosen)
{
    // As the editor writes it: a scene graph around two models, no note. The same red at two
    // indices shares one entry; a file without RGBA would use the built-in palette.
    Bytes pack;
    U32(pack, 2);
    const Bytes file =
        File(Cat({Chunk("PACK", pack), Size(1, 1, 2), Xyzi({{0, 0, 0, 3}, {0, 0, 1, 1}}), Size(3, 1, 1),
                  Xyzi({{2, 0, 0, 2}}), Chunk("nTRN", Bytes(20, 0)), Rgba({0xFF0000, 0x0000FF, 0xFF0000})}));
    // Index -1 asks for all models, and each gets its position added to the given name.
    const std::vector<VoxelModel> all = Import(file, VoxImportOptions{-1, "Pair"});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "Pair_0");
    EXPECT_EQ(all[1].name, "Pair_1");
    // With neither a note nor a base model, the header fields take these defaults.
    EXPECT_EQ(all[0].voxelSize, 1.0);
    EXPECT_EQ(all[0].pivot, ePivot::Bottom);
    EXPECT_TRUE(all[0].orderFromSide);
    EXPECT_EQ(all[0].neighbourDistance, 0.0);
    // The voxels use colour indices 3 and 1, both red, and share one entry. Its label comes from
    // index 3, the one used by the first voxel.
    ASSERT_EQ(all[0].palette.size(), 1u);
    EXPECT_EQ(all[0].palette[0].symbol, 'A');
    EXPECT_EQ(all[0].palette[0].color, 0xFF0000u);
    EXPECT_EQ(all[0].palette[0].label, "index3");
    EXPECT_EQ(FormatVoxelModel(all[0]).substr(FormatVoxelModel(all[0]).find("layer")), "layer x2\nA\n");
    EXPECT_EQ(all[1].width, 3);
    ASSERT_EQ(all[1].palette.size(), 1u);
    EXPECT_EQ(all[1].palette[0].color, 0x0000FFu);

    const std::vector<VoxelModel> second = Import(file, VoxImportOptions{1, "Pick"});
    // A single chosen model keeps the given name without a number.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].name, "Pick");
    EXPECT_EQ(second[0].cells.size(), 1u);

    std::vector<VoxelModel> models;
    std::string error;
    // Index 2 is one past the end, since models are counted from 0.
    EXPECT_FALSE(ImportVox(file, "two.vox", VoxImportOptions{2, "X"}, models, error));
    EXPECT_EQ(
        error,
        "two.vox: chunk MAIN at byte 8: expected a model index 0 to 1 (the file holds 2 models), found 2");

    const std::vector<VoxelModel> noRgba = Import(File(Cat({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}})})));
    ASSERT_EQ(noRgba.size(), 1u);
    EXPECT_EQ(noRgba[0].palette[0].color, DefaultVoxPalette()[0]);
    // Index 0 is not a valid voxel colour, so the palette has 255 entries and colour index 1 is
    // element 0.
    EXPECT_EQ(DefaultVoxPalette().size(), 255u);
    EXPECT_EQ(DefaultVoxPalette()[0], 0xFFFFFFu);
}

TEST(MagicaVox, AFileSavedByTheEditorKeepsTheBaseModelsHeaderAndNames)
{
    VoxelModel model;
    std::string error;
    ASSERT_TRUE(ParseVoxelModel("name: Bun\nvoxel_size: 2\norder_from: +z\npalette:\nB #C98A3D bun inner=b\n"
                                "b #F4DDB0 crumb\nlayer\nBB\n",
                                "Bun.vox.txt", model, error))
        << error;
    // The editor drops chunks it does not know: the note is gone, an entry was recoloured and
    // a voxel in a new colour added on top.
    const Bytes saved = File(Cat({Size(2, 1, 2), Xyzi({{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 9}}),
                                  Rgba({0x112233, 0xF4DDB0, 0, 0, 0, 0, 0, 0, 0x00FF00})}));

    // Colour indices 1 and 2 refer to the base model's entries 'B' and 'b' by position. Index 9
    // lies beyond them and gets a new entry with a free symbol.
    const std::vector<VoxelModel> withBase = Import(saved, VoxImportOptions{-1, "Bun", &model});
    ASSERT_EQ(withBase.size(), 1u);
    const VoxelModel& m = withBase[0];
    EXPECT_EQ(m.voxelSize, 2.0);
    EXPECT_EQ(m.orderAxis, 2);
    EXPECT_EQ(m.orderSign, 1);
    // Entry 'b' stays although no voxel uses it, because 'B' names it as its inner colour.
    ASSERT_EQ(m.palette.size(), 3u);
    EXPECT_EQ(m.palette[0].label, "bun");
    EXPECT_EQ(m.palette[0].inner, 'b');
    // The file wins over the base for colours, so recolouring in the editor takes effect while
    // symbol, label and inner colour stay.
    EXPECT_EQ(m.palette[0].color, 0x112233u);
    EXPECT_EQ(m.palette[2].symbol, 'A');
    EXPECT_EQ(m.palette[2].color, 0x00FF00u);
    ASSERT_EQ(m.cells.size(), 3u);
    EXPECT_EQ(m.cells[2].symbol, 'A');

    const std::vector<VoxelModel> plain = Import(saved, VoxImportOptions{-1, "Bun"});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].voxelSize, 1.0);
    // Without a base only the colours in use become entries, here indices 1 and 9.
    ASSERT_EQ(plain[0].palette.size(), 2u);
    EXPECT_EQ(plain[0].palette[0].symbol, 'A');
    EXPECT_EQ(plain[0].palette[0].inner, 0);
}

TEST(MagicaVox, CommandLineWritesFilesNamedAfterTheOutput)
{
    const TempDir dir;
    const std::string text =
        "# A mug.\n\nname: Cup\nvoxel_size: 1\npalette:\nc #FFFFFF mug\nlayer\ncc\nlayer\nc.\n";
    // The unnamed stream closes at the end of the statement, so the export below reads a complete
    // file.
    std::ofstream(dir / "Cup.vox.txt", std::ios::binary) << text;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(ExportVoxFile(dir / "Cup.vox.txt", dir / "Cup.vox", out, err), 0) << err.str();
    // Index -1 imports all models, and the empty path means no base. The exported note supplies
    // the header, but the name comes from the output file.
    ASSERT_EQ(ImportVoxFile(dir / "Cup.vox", dir / "Mug.vox.txt", -1, {}, out, err), 0) << err.str();
    VoxelModel original;
    VoxelModel back;
    std::string error;
    ASSERT_TRUE(ParseVoxelModel(text, "Cup", original, error)) << error;
    ASSERT_TRUE(LoadVoxelModel(dir / "Mug.vox.txt", "Mug", back, error)) << error;
    EXPECT_EQ(back.name, "Mug") << "the baker needs the name to equal the file name";
    // The name differs on purpose, so it is set back before the rest is compared.
    back.name = original.name;
    ExpectSameModel(original, back, "Cup");

    // Several models are written beside the named output; a bad file is one line on stderr.
    Bytes two = File(Cat({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}}), Size(1, 1, 1), Xyzi({{0, 0, 0, 2}})}));
    std::ofstream(dir / "two.vox", std::ios::binary)
        .write(reinterpret_cast<const char*>(two.data()), static_cast<std::streamsize>(two.size()));
    EXPECT_EQ(ImportVoxFile(dir / "two.vox", dir / "Two.vox.txt", -1, {}, out, err), 0) << err.str();
    EXPECT_TRUE(fs::exists(dir / "Two_0.vox.txt"));
    EXPECT_TRUE(fs::exists(dir / "Two_1.vox.txt"));
    // With two models the named file itself is not written, only the numbered ones.
    EXPECT_FALSE(fs::exists(dir / "Two.vox.txt"));

    // The SIZE header starts at byte 20, so 30 bytes leave 10 of its 12.
    two.resize(30);
    std::ofstream(dir / "cut.vox", std::ios::binary).write(reinterpret_cast<const char*>(two.data()), 30);
    // A stream of its own, so the line count below sees the message of this call alone.
    std::ostringstream cutErr;
    EXPECT_EQ(ImportVoxFile(dir / "cut.vox", dir / "Cut.vox.txt", -1, {}, out, cutErr), 2);
    EXPECT_EQ(
        cutErr.str().rfind((dir / "cut.vox").generic_string() +
                               ": chunk SIZE at byte 20: expected a 12-byte chunk header, found 10 bytes",
                           0),
        0u)
        << cutErr.str();
    const std::string cutMessage = cutErr.str();
    EXPECT_EQ(std::count(cutMessage.begin(), cutMessage.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(dir / "Cut.vox.txt"));

    std::ostringstream nameErr;
    // The input is fine here; the output name is what gets refused, with the same status 2 as a
    // bad file.
    EXPECT_EQ(ImportVoxFile(dir / "Cup.vox", dir / "bad-name.vox.txt", -1, {}, out, nameErr), 2);
    EXPECT_NE(nameErr.str().find("expected an output file <Name>.vox.txt"), std::string::npos)
        << nameErr.str();
    // Without a base the text opens with a line naming the source file.
    EXPECT_EQ(ReadText(dir / "Mug.vox.txt").rfind("# Imported from Cup.vox by voxbake.\nname: Mug\n", 0), 0u);
    // Imported over the model it came from, with that model as base, the comments stay.
    ASSERT_EQ(ImportVoxFile(dir / "Cup.vox", dir / "Cup.vox.txt", -1, dir / "Cup.vox.txt", out, err), 0)
        << err.str();
    // The base's comment takes the place of the "Imported from" line. Base and output are the same
    // path, so the import must have read the base before it writes.
    EXPECT_EQ(ReadText(dir / "Cup.vox.txt").rfind("# A mug.\nname: Cup\n", 0), 0u)
        << ReadText(dir / "Cup.vox.txt");
}

TEST(MagicaVox, EveryCutIsRefusedAndDamagedBytesNeverReadOutOfBounds)
{
    VoxelModel model;
    std::string error;
    ASSERT_TRUE(ParseVoxelModel("name: Tiny\nvoxel_size: 1\npalette:\na #102030 x inner=b\nb #FFFFFF\n"
                                "layer\naa\nb.\n",
                                "Tiny.vox.txt", model, error))
        << error;
    Bytes bytes;
    ASSERT_TRUE(ExportVox(model, bytes, error)) << error;
    std::vector<VoxelModel> models;
    // Goes through all lengths from empty to one byte short. MAIN states how many bytes follow it,
    // so even a cut at a chunk boundary must be noticed.
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(ImportVox(cut, "cut.vox", {}, models, error)) << n;
        ASSERT_EQ(error.rfind("cut.vox: ", 0), 0u) << error;
    }
    // Whatever a damaged byte does, the reader either reads a model or says where it stopped.
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Zero, a large value with the top bit clear, and all bits set: in a size field these give
        // empty, huge and, if read as signed, negative sizes.
        for (std::uint8_t v : {std::uint8_t{0x00}, std::uint8_t{0x7F}, std::uint8_t{0xFF}})
        {
            Bytes damaged = bytes;
            damaged[i] = v;
            // A successful import is accepted, since some bytes, such as a palette colour, may
            // take any value. A refusal must be one line that names a byte position.
            if (!ImportVox(damaged, "bad.vox", {}, models, error))
            {
                ASSERT_EQ(error.find('\n'), std::string::npos) << error;
                ASSERT_NE(error.find(" at byte "), std::string::npos) << error;
            }
        }
    }
}
