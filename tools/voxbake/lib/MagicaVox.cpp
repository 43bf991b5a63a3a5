/*
 * Converts voxel models to and from the chunked binary .vox format. ExportVox builds a whole file
 * in memory from a VoxelModel. ImportVox runs a VoxReader over the bytes, which checks the chunk
 * structure and collects raw models, palette and note, and then turns each wanted raw model into a
 * VoxelModel. Both directions share the swap of the y and z axes, the rule that palette entry i is
 * colour index i + 1, and a note chunk with the model's text header. ExportVoxFile and
 * ImportVoxFile add file access, messages and exit codes.
 */
#include "tools/voxbake/lib/MagicaVox.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <ostream>

namespace Voxloop::VoxBake
{

namespace
{

constexpr std::uint32_t k_VersionOld = 150;
constexpr std::uint32_t k_VersionNew = 200;
constexpr std::size_t k_ChunkHeader = 12;
// Chunks inside MAIN hold no children in practice; a few levels leave room for extensions
// while a hostile file cannot recurse without end.
constexpr int k_MaxDepth = 8;
// A full 256^3 model is 64 MiB of XYZI; nothing legitimate is larger than a couple of those.
constexpr std::size_t k_MaxFileBytes = 160u << 20;

// Symbols handed to colours that the text model does not know, letters first.
constexpr std::string_view k_SymbolOrder = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                           "!\"$%&'()*+,-/;<=>?@[\\]^_`{|}~";

// Writes the low byte first whatever the host's byte order: 150 becomes 96 00 00 00 in hex. GetU32
// is the inverse.
void PutU32(std::vector<std::uint8_t>& o_Bytes, std::uint32_t i_V)
{
    for (int i = 0; i < 4; ++i)
    {
        o_Bytes.push_back(static_cast<std::uint8_t>(i_V >> (8 * i)));
    }
}

void PutId(std::vector<std::uint8_t>& o_Bytes, const char* i_Id)
{
    for (int i = 0; i < 4; ++i)
    {
        o_Bytes.push_back(static_cast<std::uint8_t>(i_Id[i]));
    }
}

// Writes a chunk without children. ExportVox writes MAIN by hand, since that one has children and
// no content.
void PutChunk(std::vector<std::uint8_t>& o_Bytes, const char* i_Id,
              const std::vector<std::uint8_t>& i_Content)
{
    PutId(o_Bytes, i_Id);
    PutU32(o_Bytes, static_cast<std::uint32_t>(i_Content.size()));
    PutU32(o_Bytes, 0);
    o_Bytes.insert(o_Bytes.end(), i_Content.begin(), i_Content.end());
}

// Checks no bounds: the caller has to know that four bytes exist at i_At. The casts come before
// the shifts so that a top byte of 0x80 or more does not land in the sign bit of an int.
std::uint32_t GetU32(std::span<const std::uint8_t> i_Bytes, std::size_t i_At)
{
    return static_cast<std::uint32_t>(i_Bytes[i_At]) | (static_cast<std::uint32_t>(i_Bytes[i_At + 1]) << 8) |
           (static_cast<std::uint32_t>(i_Bytes[i_At + 2]) << 16) |
           (static_cast<std::uint32_t>(i_Bytes[i_At + 3]) << 24);
}

// Gives the id as printable text, for comparing as well as for messages. A byte outside printable
// ASCII turns into four characters, such as \x00, so an id with one comes out too long to match
// "SIZE" or "XYZI".
std::string IdText(std::span<const std::uint8_t> i_Bytes, std::size_t i_At)
{
    std::string s;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::uint8_t c = i_Bytes[i_At + i];
        if (c >= 0x20 && c < 0x7F)
        {
            s += static_cast<char>(c);
        }
        else
        {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            s += buf;
        }
    }
    return s;
}

bool IsId(std::span<const std::uint8_t> i_Bytes, std::size_t i_At, const char* i_Id)
{
    return std::memcmp(i_Bytes.data() + i_At, i_Id, 4) == 0;
}

// One SIZE and XYZI pair, still in the file's axes with z up. The two offsets serve error
// messages; each voxel is x, y, z and a colour index.
struct RawModel
{
    std::size_t sizeAt = 0;
    std::size_t xyziAt = 0;
    int size[3] = {0, 0, 0};
    std::vector<std::array<std::uint8_t, 4>> voxels;
};

// Parses one file in a single Read call and leaves the results in its public fields, which are
// complete only when Read returned true. It views the bytes without copying them, so the buffer
// must outlive the reader.
class VoxReader
{
public:
    VoxReader(std::span<const std::uint8_t> i_Bytes, std::string_view i_FileName)
        : m_Bytes(i_Bytes), m_FileName(i_FileName)
    {
    }

    bool Read();

    std::string m_Error;
    std::vector<RawModel> m_Models;
    std::vector<std::uint32_t> m_Palette; // 255 colours, entry i is index i + 1
    bool m_HasNote = false;
    std::size_t m_NoteAt = 0;
    std::string m_Note;
    std::size_t m_MainAt = 8;

    // Returns false so that a failed check can report and leave in one statement. ImportVox also
    // words its own errors through it after Read has succeeded.
    bool Fail(std::string_view i_What, std::size_t i_At, const std::string& i_Message)
    {
        m_Error =
            m_FileName + ": " + std::string(i_What) + " at byte " + std::to_string(i_At) + ": " + i_Message;
        return false;
    }

private:
    // Offsets count from the start of the file. Content comes directly after the header and
    // children directly after the content, so childrenAt + childrenSize is where the next sibling
    // starts.
    struct Chunk
    {
        std::size_t at = 0;
        std::string id;
        std::size_t contentAt = 0;
        std::size_t contentSize = 0;
        std::size_t childrenAt = 0;
        std::size_t childrenSize = 0;
        std::size_t declaredChildrenSize = 0; // more than childrenSize when the file is cut short
    };

    bool ReadChunkHeader(std::size_t i_At, std::size_t i_End, std::string_view i_Parent, Chunk& o_Chunk,
                         bool i_AllowCut = false);
    bool SkipChildren(const Chunk& i_Chunk, int i_Depth);
    bool MainChild(const Chunk& i_Chunk);

    std::span<const std::uint8_t> m_Bytes;
    std::string m_FileName;
    // True between a SIZE and its XYZI, while m_Models.back() still waits for its voxels.
    bool m_PendingSize = false;
    bool m_HasPalette = false;
    bool m_HasPack = false;
    std::size_t m_PackAt = 0;
    std::uint32_t m_PackCount = 0;
};

// Reads the header at i_At and checks it against i_End, the end of the parent. Needs i_At <= i_End
// <= the file size, as left is an unsigned difference. On success content and children lie inside
// the parent, which lets the other methods index m_Bytes without checking again. With i_AllowCut,
// children that run past the end are clipped instead of refused.
bool VoxReader::ReadChunkHeader(std::size_t i_At, std::size_t i_End, std::string_view i_Parent,
                                Chunk& o_Chunk, bool i_AllowCut)
{
    const std::size_t left = i_End - i_At;
    // With 4 to 11 bytes left the id can still be read and named in the message below; with fewer
    // it cannot.
    if (left < 4)
    {
        return Fail("chunk header", i_At,
                    "expected a 12-byte chunk header, found " + std::to_string(left) +
                        " bytes before the end of " + std::string(i_Parent));
    }
    o_Chunk.at = i_At;
    o_Chunk.id = IdText(m_Bytes, i_At);
    if (left < k_ChunkHeader)
    {
        return Fail("chunk " + o_Chunk.id, i_At,
                    "expected a 12-byte chunk header, found " + std::to_string(left) +
                        " bytes before the end of " + std::string(i_Parent));
    }
    // Sizes are read unsigned, so a negative one shows up as too large.
    o_Chunk.contentSize = GetU32(m_Bytes, i_At + 4);
    o_Chunk.childrenSize = GetU32(m_Bytes, i_At + 8);
    o_Chunk.contentAt = i_At + k_ChunkHeader;
    // Sizes are compared with the space left, not added to an offset first, so a huge one cannot
    // wrap a sum. With room 100 and content 40, children may take 60 bytes.
    const std::size_t room = left - k_ChunkHeader;
    if (o_Chunk.contentSize > room)
    {
        return Fail("chunk " + o_Chunk.id, i_At,
                    "expected " + std::to_string(o_Chunk.contentSize) + " bytes of content, found " +
                        std::to_string(room) + " before the end of " + std::string(i_Parent));
    }
    o_Chunk.declaredChildrenSize = o_Chunk.childrenSize;
    if (o_Chunk.childrenSize > room - o_Chunk.contentSize && i_AllowCut)
    {
        o_Chunk.childrenSize = room - o_Chunk.contentSize;
    }
    else if (o_Chunk.childrenSize > room - o_Chunk.contentSize)
    {
        return Fail("chunk " + o_Chunk.id, i_At,
                    "expected " + std::to_string(o_Chunk.childrenSize) + " bytes of children, found " +
                        std::to_string(room - o_Chunk.contentSize) + " before the end of " +
                        std::string(i_Parent));
    }
    o_Chunk.childrenAt = o_Chunk.contentAt + o_Chunk.contentSize;
    return true;
}

// Walks nested chunks only to check their headers and bounds. Read passes depth 1 for a child of
// MAIN, so chunks may reach depth 8, and one at that depth with children of its own is refused.
bool VoxReader::SkipChildren(const Chunk& i_Chunk, int i_Depth)
{
    if (i_Chunk.childrenSize == 0)
    {
        return true;
    }
    if (i_Depth >= k_MaxDepth)
    {
        return Fail("chunk " + i_Chunk.id, i_Chunk.at,
                    "expected chunks nested at most " + std::to_string(k_MaxDepth) +
                        " deep, found deeper children");
    }
    const std::size_t end = i_Chunk.childrenAt + i_Chunk.childrenSize;
    const std::string parent = "chunk " + i_Chunk.id;
    for (std::size_t at = i_Chunk.childrenAt; at < end;)
    {
        Chunk c;
        if (!ReadChunkHeader(at, end, parent, c) || !SkipChildren(c, i_Depth + 1))
        {
            return false;
        }
        // Advances by at least the 12 header bytes, so the loop ends even on empty chunks, and
        // cannot pass end because ReadChunkHeader checked the sizes against it.
        at = c.childrenAt + c.childrenSize;
    }
    return true;
}

// Checks that need the whole file, such as the model count and a missing palette, wait until the
// children of MAIN have been visited, because RGBA and PACK may stand anywhere among them. Bytes
// after MAIN are not looked at.
bool VoxReader::Read()
{
    const std::string what = "header";
    if (m_Bytes.size() < 8)
    {
        return Fail(what, 0,
                    "expected 'VOX ' and a version number (8 bytes), found " +
                        std::to_string(m_Bytes.size()) + " bytes");
    }
    if (!IsId(m_Bytes, 0, "VOX "))
    {
        return Fail(what, 0, "expected the magic 'VOX ', found '" + IdText(m_Bytes, 0) + "'");
    }
    const std::uint32_t version = GetU32(m_Bytes, 4);
    if (version != k_VersionOld && version != k_VersionNew)
    {
        return Fail(what, 4, "expected version 150 or 200, found " + std::to_string(version));
    }
    Chunk main;
    // A file cut short is read up to its end first, so that the message names the chunk that
    // was cut rather than only MAIN.
    if (!ReadChunkHeader(8, m_Bytes.size(), "the file", main, true))
    {
        return false;
    }
    const bool cut = main.declaredChildrenSize != main.childrenSize;
    if (main.id != "MAIN")
    {
        return Fail("chunk " + main.id, 8, "expected the MAIN chunk, found '" + main.id + "'");
    }
    const std::size_t end = main.childrenAt + main.childrenSize;
    for (std::size_t at = main.childrenAt; at < end;)
    {
        Chunk c;
        // The order counts: SkipChildren and MainChild rely on the header check, and || stops at
        // the first failure, so its message is not overwritten.
        if (!ReadChunkHeader(at, end, cut ? "the file" : "chunk MAIN", c) || !SkipChildren(c, 1) ||
            !MainChild(c))
        {
            return false;
        }
        at = c.childrenAt + c.childrenSize;
    }
    // Reached when the cut falls exactly between two chunks, so that each chunk read was whole. It
    // precedes the checks below, which would otherwise blame a missing XYZI or model for a short
    // file.
    if (cut)
    {
        return Fail("chunk MAIN", 8,
                    "expected " + std::to_string(main.declaredChildrenSize) + " bytes of children, found " +
                        std::to_string(main.childrenSize) + " before the end of the file");
    }
    if (m_PendingSize)
    {
        return Fail("chunk SIZE", m_Models.back().sizeAt,
                    "expected an XYZI chunk after it, found the end of MAIN");
    }
    if (m_Models.empty())
    {
        return Fail("chunk MAIN", 8, "expected at least one model (a SIZE and an XYZI chunk), found none");
    }
    if (m_HasPack && m_PackCount != m_Models.size())
    {
        return Fail("chunk PACK", m_PackAt,
                    "expected " + std::to_string(m_PackCount) + " models, found " +
                        std::to_string(m_Models.size()));
    }
    if (!m_HasPalette)
    {
        m_Palette = DefaultVoxPalette();
    }
    return true;
}

// Handles one direct child of MAIN whose bounds are already checked. Unknown ids are accepted
// without effect, and so is content longer than needed, as the size tests only ask for a minimum.
bool VoxReader::MainChild(const Chunk& i_Chunk)
{
    const std::string what = "chunk " + i_Chunk.id;
    const std::size_t p = i_Chunk.contentAt;
    const std::size_t n = i_Chunk.contentSize;
    auto tooSmall = [&](std::size_t i_Need)
    {
        return Fail(what, i_Chunk.at,
                    "expected at least " + std::to_string(i_Need) + " bytes of content, found " +
                        std::to_string(n));
    };
    if (i_Chunk.id == "SIZE")
    {
        if (m_PendingSize)
        {
            return Fail(what, i_Chunk.at,
                        "expected an XYZI chunk after the SIZE at byte " +
                            std::to_string(m_Models.back().sizeAt) + ", found another SIZE");
        }
        if (n < 12)
        {
            return tooSmall(12);
        }
        RawModel m;
        m.sizeAt = i_Chunk.at;
        for (int a = 0; a < 3; ++a)
        {
            const std::uint32_t v = GetU32(m_Bytes, p + 4 * static_cast<std::size_t>(a));
            // The value is unsigned, so the upper limit also catches a negative size; the message
            // casts it back and shows 0xFFFFFFFF as -1.
            if (v < 1 || v > static_cast<std::uint32_t>(k_VoxMaxEdge))
            {
                return Fail(what, i_Chunk.at,
                            std::string("expected a size of 1 to 256 along ") + static_cast<char>('x' + a) +
                                ", found " + std::to_string(static_cast<std::int32_t>(v)));
            }
            m.size[a] = static_cast<int>(v);
        }
        m_Models.push_back(std::move(m));
        m_PendingSize = true;
        return true;
    }
    if (i_Chunk.id == "XYZI")
    {
        if (!m_PendingSize)
        {
            return Fail(what, i_Chunk.at, "expected a SIZE chunk before XYZI, found none");
        }
        if (n < 4)
        {
            return tooSmall(4);
        }
        RawModel& m = m_Models.back();
        m.xyziAt = i_Chunk.at;
        m_PendingSize = false;
        const std::uint32_t count = GetU32(m_Bytes, p);
        // Dividing the space instead of multiplying the count avoids overflow: 12 bytes of content
        // leave 8 after the count, room for 2 voxels. It must come before resize, so that the
        // count cannot ask for more memory than the file's own size supports.
        if (count > (n - 4) / 4)
        {
            return Fail(what, i_Chunk.at,
                        "expected " + std::to_string(4 + 4 * static_cast<std::uint64_t>(count)) +
                            " bytes of content for " + std::to_string(count) + " voxels, found " +
                            std::to_string(n));
        }
        if (count == 0)
        {
            return Fail(what, i_Chunk.at, "expected at least one voxel, found none");
        }
        m.voxels.resize(count);
        std::vector<std::uint32_t> keys(count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::array<std::uint8_t, 4>& v = m.voxels[i];
            std::memcpy(v.data(), m_Bytes.data() + p + 4 + 4 * static_cast<std::size_t>(i), 4);
            if (v[0] >= m.size[0] || v[1] >= m.size[1] || v[2] >= m.size[2])
            {
                return Fail(what, i_Chunk.at,
                            "expected voxel " + std::to_string(i) + " inside the SIZE " +
                                std::to_string(m.size[0]) + "x" + std::to_string(m.size[1]) + "x" +
                                std::to_string(m.size[2]) + ", found (" + std::to_string(v[0]) + ", " +
                                std::to_string(v[1]) + ", " + std::to_string(v[2]) + ")");
            }
            // ImportVox subtracts 1 from the index to find the palette entry, so a 0 let through
            // here would reach outside the table.
            if (v[3] == 0)
            {
                return Fail(what, i_Chunk.at,
                            "expected colour index 1 to 255 for voxel " + std::to_string(i) + ", found 0");
            }
            // Packs a position into one number: (1, 2, 3) becomes 0x030201. Sorting the keys puts
            // equal positions side by side for adjacent_find, while the voxels keep the file's
            // order.
            keys[i] =
                (static_cast<std::uint32_t>(v[2]) << 16) | (static_cast<std::uint32_t>(v[1]) << 8) | v[0];
        }
        std::sort(keys.begin(), keys.end());
        const auto dup = std::adjacent_find(keys.begin(), keys.end());
        if (dup != keys.end())
        {
            return Fail(what, i_Chunk.at,
                        "expected each position once, found (" + std::to_string(*dup & 0xFF) + ", " +
                            std::to_string((*dup >> 8) & 0xFF) + ", " + std::to_string(*dup >> 16) +
                            ") twice");
        }
        return true;
    }
    if (i_Chunk.id == "RGBA")
    {
        if (m_HasPalette)
        {
            return Fail(what, i_Chunk.at, "expected one RGBA chunk, found a second");
        }
        if (n < 1024)
        {
            return tooSmall(1024);
        }
        m_HasPalette = true;
        // The chunk has 256 entries of four bytes, but the last belongs to no index and is left
        // out. The fourth byte of each entry, alpha, is dropped.
        m_Palette.resize(255);
        for (std::size_t i = 0; i < 255; ++i)
        {
            const std::size_t q = p + 4 * i;
            m_Palette[i] = (static_cast<std::uint32_t>(m_Bytes[q]) << 16) |
                           (static_cast<std::uint32_t>(m_Bytes[q + 1]) << 8) | m_Bytes[q + 2];
        }
        return true;
    }
    if (i_Chunk.id == "PACK")
    {
        if (n < 4)
        {
            return tooSmall(4);
        }
        // Only remembered here, as models may still follow; Read compares the count at the end.
        m_HasPack = true;
        m_PackAt = i_Chunk.at;
        m_PackCount = GetU32(m_Bytes, p);
        return true;
    }
    if (i_Chunk.id == k_VoxNoteChunk)
    {
        if (n < 4)
        {
            return tooSmall(4);
        }
        const std::uint32_t length = GetU32(m_Bytes, p);
        if (length > n - 4)
        {
            return Fail(what, i_Chunk.at,
                        "expected a text of " + std::to_string(length) + " bytes, found " +
                            std::to_string(n - 4));
        }
        m_HasNote = true;
        m_NoteAt = i_Chunk.at;
        m_Note.assign(reinterpret_cast<const char*>(m_Bytes.data() + p + 4), length);
        return true;
    }
    // Scene graph (nTRN, nGRP, nSHP), layers, materials, cameras and anything newer: positions
    // inside the model do not depend on them.
    return true;
}

// Plain ASCII ranges keep the result independent of the locale. Empty text fails, which
// ImportVoxFile uses to refuse a name without the right ending.
bool IsIdentifierText(std::string_view i_S)
{
    return !i_S.empty() && std::all_of(i_S.begin(), i_S.end(),
                                       [](char c) {
                                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                                  (c >= '0' && c <= '9') || c == '_';
                                       });
}

bool ReadBytes(const std::filesystem::path& i_Path, std::vector<std::uint8_t>& o_Bytes, std::string& o_Error)
{
    const std::string shown = i_Path.generic_string();
    std::ifstream in(i_Path, std::ios::binary);
    if (!in)
    {
        o_Error = shown + ": expected a readable .vox file, found none";
        return false;
    }
    o_Bytes.clear();
    char buf[65536];
    // The last block is usually short: read then reports failure but gcount is above 0, so its
    // bytes are still taken. The next read gets nothing and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
    {
        o_Bytes.insert(o_Bytes.end(), buf, buf + in.gcount());
        if (o_Bytes.size() > k_MaxFileBytes)
        {
            o_Error = shown + ": expected a .vox file of at most " + std::to_string(k_MaxFileBytes >> 20) +
                      " MiB, found a larger file";
            return false;
        }
    }
    return true;
}

bool WriteFile(const std::filesystem::path& i_Path, const void* i_Data, std::size_t i_Size,
               std::string& o_Error)
{
    std::ofstream out(i_Path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(i_Data), static_cast<std::streamsize>(i_Size));
    out.close();
    // Open, write and close errors all stay in the stream state, so one test covers them. It has
    // to follow close, which flushes the last buffered bytes and can itself fail.
    if (!out)
    {
        o_Error = i_Path.generic_string() + ": expected a writable file, found an error writing it";
        return false;
    }
    return true;
}

} // namespace

// Builds the table once, on the first call, and returns a reference to it. The cube gives 6 * 6 *
// 6 - 1 = 215 colours and the ramps 4 * 10 = 40, together the 255 that indices 1 to 255 need.
const std::vector<std::uint32_t>& DefaultVoxPalette()
{
    // The editor's built-in palette: a 6-level colour cube from white down (blue changing
    // fastest) without black, then ramps of red, green, blue and grey.
    static const std::vector<std::uint32_t> s_Palette = []
    {
        static constexpr std::uint32_t k_Cube[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
        static constexpr std::uint32_t k_Ramp[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88,
                                                   0x77, 0x55, 0x44, 0x22, 0x11};
        std::vector<std::uint32_t> p;
        for (std::uint32_t r : k_Cube)
        {
            for (std::uint32_t g : k_Cube)
            {
                for (std::uint32_t b : k_Cube)
                {
                    if (r != 0 || g != 0 || b != 0)
                    {
                        p.push_back((r << 16) | (g << 8) | b);
                    }
                }
            }
        }
        for (int channel = 0; channel < 4; ++channel)
        {
            for (std::uint32_t v : k_Ramp)
            {
                // Channels 0, 1 and 2 shift by 16, 8 and 0 bits, so 0xEE gives EE0000, 00EE00 and
                // 0000EE; channel 3 repeats it as EEEEEE.
                p.push_back(channel == 3 ? (v << 16) | (v << 8) | v : v << (16 - 8 * channel));
            }
        }
        return p;
    }();
    return s_Palette;
}

// Builds the parts separately and joins them last, because each chunk states the size of what it
// holds. o_Bytes is touched only after the checks have passed, so on failure it keeps its old
// content.
bool ExportVox(const VoxelModel& i_Model, std::vector<std::uint8_t>& o_Bytes, std::string& o_Error)
{
    // In the file's order x, y, z, which puts depth before height; the cell test below relies on
    // the same order.
    const int dims[3] = {i_Model.width, i_Model.depth, i_Model.height};
    static constexpr const char* k_DimNames[3] = {"width (columns)", "depth (rows)", "height (layers)"};
    for (int a = 0; a < 3; ++a)
    {
        if (dims[a] < 1 || dims[a] > k_VoxMaxEdge)
        {
            o_Error = i_Model.fileName + ": expected a " + k_DimNames[a] +
                      " of 1 to 256 voxels for .vox, found " + std::to_string(dims[a]);
            return false;
        }
    }
    if (i_Model.palette.empty() || i_Model.palette.size() > 255)
    {
        o_Error = i_Model.fileName + ": expected 1 to 255 palette entries for .vox, found " +
                  std::to_string(i_Model.palette.size());
        return false;
    }
    // Maps a symbol to its colour index, with 0 for a symbol that has no entry. The mask keeps the
    // subscript inside the table.
    std::array<std::uint8_t, 128> indexOf{};
    for (std::size_t i = 0; i < i_Model.palette.size(); ++i)
    {
        indexOf[static_cast<unsigned char>(i_Model.palette[i].symbol) & 0x7F] =
            static_cast<std::uint8_t>(i + 1);
    }

    std::vector<std::uint8_t> size;
    for (int d : dims)
    {
        PutU32(size, static_cast<std::uint32_t>(d));
    }
    // Our columns are the editor's x, our rows (counted from the front) its y and our layers
    // its z, which points up there.
    std::vector<std::uint8_t> xyzi;
    xyzi.reserve(4 + 4 * i_Model.cells.size());
    PutU32(xyzi, static_cast<std::uint32_t>(i_Model.cells.size()));
    for (const ModelCell& c : i_Model.cells)
    {
        const std::uint8_t index = indexOf[static_cast<unsigned char>(c.symbol) & 0x7F];
        // The range test also makes the byte casts below lossless, as dims are at most 256.
        if (index == 0 || c.x < 0 || c.x >= dims[0] || c.z < 0 || c.z >= dims[1] || c.y < 0 || c.y >= dims[2])
        {
            o_Error = i_Model.fileName +
                      ": expected every voxel inside the grid with a palette character, found '" +
                      std::string(1, c.symbol) + "' at column " + std::to_string(c.x) + ", layer " +
                      std::to_string(c.y);
            return false;
        }
        xyzi.push_back(static_cast<std::uint8_t>(c.x));
        xyzi.push_back(static_cast<std::uint8_t>(c.z));
        xyzi.push_back(static_cast<std::uint8_t>(c.y));
        xyzi.push_back(index);
    }
    // Our entries first, one index each; the rest keep the editor's defaults to pick from.
    std::vector<std::uint8_t> rgba;
    const std::vector<std::uint32_t>& defaults = DefaultVoxPalette();
    // Slot i is the colour of index i + 1. With 3 palette entries, slots 0 to 2 are ours, 3 to 254
    // are defaults, and slot 255, which no index reaches, is zero.
    for (std::size_t i = 0; i < 256; ++i)
    {
        const std::uint32_t color =
            i < i_Model.palette.size() ? i_Model.palette[i].color : (i < defaults.size() ? defaults[i] : 0);
        rgba.push_back(static_cast<std::uint8_t>(color >> 16));
        rgba.push_back(static_cast<std::uint8_t>(color >> 8));
        rgba.push_back(static_cast<std::uint8_t>(color));
        rgba.push_back(i < 255 ? 0xFF : 0x00);
    }
    // The RGBA chunk holds colours but no symbols; from this text ImportVox restores them when no
    // base model is given.
    const std::string noteText = FormatModelHeader(i_Model);
    std::vector<std::uint8_t> note;
    PutU32(note, static_cast<std::uint32_t>(noteText.size()));
    note.insert(note.end(), noteText.begin(), noteText.end());

    std::vector<std::uint8_t> children;
    PutChunk(children, "SIZE", size);
    PutChunk(children, "XYZI", xyzi);
    PutChunk(children, "RGBA", rgba);
    PutChunk(children, k_VoxNoteChunk, note);

    o_Bytes.clear();
    PutId(o_Bytes, "VOX ");
    PutU32(o_Bytes, k_VersionOld);
    // MAIN follows the 8 bytes of magic and version, where Read looks for it. Its content size is
    // 0 and the other chunks are its children.
    PutId(o_Bytes, "MAIN");
    PutU32(o_Bytes, 0);
    PutU32(o_Bytes, static_cast<std::uint32_t>(children.size()));
    o_Bytes.insert(o_Bytes.end(), children.begin(), children.end());
    return true;
}

// A modelIndex below 0 takes all models. A failure on a later model leaves the earlier ones in
// o_Models, so the list counts only when this returns true.
bool ImportVox(std::span<const std::uint8_t> i_Bytes, std::string_view i_FileName,
               const VoxImportOptions& i_Options, std::vector<VoxelModel>& o_Models, std::string& o_Error)
{
    o_Models.clear();
    VoxReader reader(i_Bytes, i_FileName);
    if (!reader.Read())
    {
        o_Error = reader.m_Error;
        return false;
    }
    const int count = static_cast<int>(reader.m_Models.size());
    if (i_Options.modelIndex >= count)
    {
        reader.Fail("chunk MAIN", 8,
                    "expected a model index 0 to " + std::to_string(count - 1) + " (the file holds " +
                        std::to_string(count) + (count == 1 ? " model" : " models") + "), found " +
                        std::to_string(i_Options.modelIndex));
        o_Error = reader.m_Error;
        return false;
    }

    // Header and named palette: the given base, else the note (written for a file of one
    // model), else defaults.
    VoxelModel header;
    header.name = "Model";
    if (i_Options.base != nullptr)
    {
        header = *i_Options.base;
        header.cells.clear();
    }
    else if (reader.m_HasNote && count == 1)
    {
        std::string noteError;
        if (!ParseModelHeader(reader.m_Note, "note", header, noteError))
        {
            // Drops the message up to its first colon and puts "line " in front. Without a colon,
            // find returns npos, npos + 1 wraps to 0 and the whole text stays.
            reader.Fail(std::string("chunk ") + k_VoxNoteChunk, reader.m_NoteAt,
                        "line " + noteError.substr(noteError.find(':') + 1));
            o_Error = reader.m_Error;
            return false;
        }
        if (header.palette.size() > 255)
        {
            reader.Fail(std::string("chunk ") + k_VoxNoteChunk, reader.m_NoteAt,
                        "expected at most 255 palette lines, found " + std::to_string(header.palette.size()));
            o_Error = reader.m_Error;
            return false;
        }
    }
    const std::string baseName = i_Options.name.empty() ? header.name : i_Options.name;

    for (int mi = 0; mi < count; ++mi)
    {
        if (i_Options.modelIndex >= 0 && mi != i_Options.modelIndex)
        {
            continue;
        }
        const RawModel& raw = reader.m_Models[static_cast<std::size_t>(mi)];
        // A fresh copy for each model, so entries added for one model's colours do not show up in
        // the next.
        VoxelModel m = header;
        m.fileName = std::string(i_FileName);
        // The suffix appears only when several models are converted: "Robot" with two models gives
        // Robot_0 and Robot_1, while picking index 1 gives plain Robot.
        m.name = (i_Options.modelIndex < 0 && count > 1) ? baseName + "_" + std::to_string(mi) : baseName;
        // The file's colours win: the artist may have recoloured an entry in the editor.
        for (std::size_t i = 0; i < m.palette.size() && i < reader.m_Palette.size(); ++i)
        {
            m.palette[i].color = reader.m_Palette[i];
            m.palette[i].line = 0;
        }
        // Symbol for each colour index, 0 meaning none yet. Entry i goes to index i + 1 as in
        // ExportVox, so an exported file gets its old symbols back.
        std::array<char, 256> symbolOf{};
        for (std::size_t i = 0; i < m.palette.size(); ++i)
        {
            symbolOf[i + 1] = m.palette[i].symbol;
        }
        const std::size_t named = m.palette.size();
        std::size_t nextSymbol = 0;
        for (const auto& v : raw.voxels)
        {
            const std::uint8_t index = v[3];
            if (symbolOf[index] != 0)
            {
                continue;
            }
            // A colour of the file that the text palette does not know gets an entry of its
            // own; indices of the very same colour share one.
            const std::uint32_t color = reader.m_Palette[index - 1u];
            // Starts after the named entries, so an index whose colour equals a named one still
            // gets its own entry. If indices 7 and 9 share an unnamed colour and 7 comes first, it
            // adds an entry labelled index7 and 9 takes the same symbol.
            for (std::size_t e = named; e < m.palette.size() && symbolOf[index] == 0; ++e)
            {
                if (m.palette[e].color == color)
                {
                    symbolOf[index] = m.palette[e].symbol;
                }
            }
            if (symbolOf[index] != 0)
            {
                continue;
            }
            // Passes over symbols already in the palette, including those just handed out. Entries
            // are not removed while a model is converted, so nextSymbol never has to go back.
            while (nextSymbol < k_SymbolOrder.size() && m.FindEntry(k_SymbolOrder[nextSymbol]) != nullptr)
            {
                ++nextSymbol;
            }
            if (nextSymbol == k_SymbolOrder.size())
            {
                reader.Fail("chunk XYZI", raw.xyziAt,
                            "expected at most " + std::to_string(k_SymbolOrder.size()) +
                                " palette entries in a text model, found more distinct colours");
                o_Error = reader.m_Error;
                return false;
            }
            PaletteEntry e;
            e.symbol = k_SymbolOrder[nextSymbol];
            e.color = color;
            e.label = "index" + std::to_string(index);
            m.palette.push_back(std::move(e));
            symbolOf[index] = k_SymbolOrder[nextSymbol];
        }

        m.width = raw.size[0];
        m.depth = raw.size[1];
        m.height = raw.size[2];
        m.cells.clear();
        m.cells.reserve(raw.voxels.size());
        for (const auto& v : raw.voxels)
        {
            // The reverse of the swap in ExportVox: a voxel at (4, 1, 7) in the file lands in
            // column 4, layer 7, row 1. The loop above has given each index used here a symbol.
            m.cells.push_back(ModelCell{v[0], v[2], v[1], symbolOf[v[3]]});
        }
        // Authoring order: layers bottom up, rows back to front, columns left to right.
        std::sort(m.cells.begin(), m.cells.end(),
                  [](const ModelCell& a, const ModelCell& b)
                  {
                      // MainChild refused duplicate positions, so no two cells compare equal and
                      // the result does not depend on the file's voxel order.
                      if (a.y != b.y)
                      {
                          return a.y < b.y;
                      }
                      if (a.z != b.z)
                      {
                          return a.z > b.z;
                      }
                      return a.x < b.x;
                  });
        o_Models.push_back(std::move(m));
    }
    return true;
}

// Returns 0 on success, 2 when the model cannot be loaded or does not fit .vox, and 1 when the
// writing failed. The bytes are built in full first, so a bad model leaves an existing output file
// alone.
int ExportVoxFile(const std::filesystem::path& i_Model, const std::filesystem::path& i_Out,
                  std::ostream& o_Out, std::ostream& o_Err)
{
    VoxelModel model;
    std::string error;
    if (!LoadVoxelModel(i_Model, i_Model.generic_string(), model, error))
    {
        o_Err << error << "\n";
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    if (!ExportVox(model, bytes, error))
    {
        o_Err << error << "\n";
        return 2;
    }
    if (!WriteFile(i_Out, bytes.data(), bytes.size(), error))
    {
        o_Err << error << "\n";
        return 1;
    }
    o_Out << "voxbake: wrote " << i_Out.generic_string() << "\n";
    return 0;
}

// Uses the same exit codes as ExportVoxFile. The models are converted before the first file is
// written, so a bad input writes nothing; if a later write fails, files already written stay.
int ImportVoxFile(const std::filesystem::path& i_In, const std::filesystem::path& i_Out, int i_ModelIndex,
                  const std::filesystem::path& i_Base, std::ostream& o_Out, std::ostream& o_Err)
{
    const std::string outName = i_Out.filename().generic_string();
    const std::string ext = ".vox.txt";
    const std::string stem = outName.size() > ext.size() && outName.ends_with(ext)
                                 ? outName.substr(0, outName.size() - ext.size())
                                 : "";
    // The stem becomes the model's name and, through m.name, part of the output path, so this
    // keeps separators and further dots out of both.
    if (!IsIdentifierText(stem))
    {
        o_Err << i_Out.generic_string()
              << ": expected an output file <Name>.vox.txt with a name of letters, digits and '_', found '"
              << outName << "'\n";
        return 2;
    }
    std::string error;
    VoxelModel base;
    VoxImportOptions options;
    options.modelIndex = i_ModelIndex;
    options.name = stem;
    if (!i_Base.empty())
    {
        if (!LoadVoxelModel(i_Base, i_Base.generic_string(), base, error))
        {
            o_Err << error << "\n";
            return 2;
        }
        options.base = &base;
    }
    std::vector<std::uint8_t> bytes;
    std::vector<VoxelModel> models;
    if (!ReadBytes(i_In, bytes, error) || !ImportVox(bytes, i_In.generic_string(), options, models, error))
    {
        o_Err << error << "\n";
        return 2;
    }
    // The comment lines at the top of the base model describe the figure; keep them.
    std::string intro;
    if (!i_Base.empty())
    {
        std::ifstream in(i_Base, std::ios::binary);
        std::string line;
        // Stops at the first line that is neither blank nor a comment. The file is opened in
        // binary, so a blank line with a Windows ending arrives as "\r"; empty() is tested before
        // front(), which needs a character.
        while (std::getline(in, line) && (line.empty() || line.front() == '#' || line == "\r"))
        {
            if (!line.empty() && line.front() == '#')
            {
                intro += line + "\n";
            }
        }
    }
    if (intro.empty())
    {
        intro = "# Imported from " + i_In.filename().generic_string() + " by voxbake.\n";
    }
    for (const VoxelModel& m : models)
    {
        // i_Out supplies the folder and base name: out/Robot.vox.txt with two models converted
        // writes out/Robot_0.vox.txt and out/Robot_1.vox.txt, and with one model it is the path
        // itself.
        const std::filesystem::path out = i_Out.parent_path() / (m.name + ext);
        const std::string text = intro + FormatVoxelModel(m);
        if (!WriteFile(out, text.data(), text.size(), error))
        {
            o_Err << error << "\n";
            return 1;
        }
        o_Out << "voxbake: wrote " << out.generic_string() << "\n";
    }
    return 0;
}

} // namespace Voxloop::VoxBake
