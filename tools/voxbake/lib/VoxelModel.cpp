/*
 * Reads the text form of a voxel model into a VoxelModel and writes it back. Parser walks the text
 * line by line through three sections in fixed order: header keys, palette lines, layers. Grid
 * rows are collected first and turned into cells when the next 'layer' line or the end of the text
 * closes their layer, so a layer is checked as a whole. The first problem stops the parse with one
 * message that names file and line. The Format functions write the same syntax, and LoadVoxelModel
 * puts file reading in front of the parser.
 */
#include "tools/voxbake/lib/VoxelModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Voxloop::VoxBake
{

// Searches in palette order and returns null for an undefined symbol. The pointer refers into the
// palette vector, so adding entries can invalidate it.
const PaletteEntry* VoxelModel::FindEntry(char i_Symbol) const
{
    for (const PaletteEntry& e : palette)
    {
        if (e.symbol == i_Symbol)
        {
            return &e;
        }
    }
    return nullptr;
}

namespace
{

// Model files are small; anything far larger is not a model.
constexpr std::size_t k_MaxFileBytes = 8u << 20;
// Bounds how many layers one short 'layer xN' line can expand to, which the limit on file size
// cannot do.
constexpr int k_MaxRepeat = 4096;

// '\r' counts as blank, so files with Windows line ends parse like the others. The result is a
// view into i_S.
std::string_view Trim(std::string_view i_S)
{
    const char* ws = " \t\r";
    const std::size_t b = i_S.find_first_not_of(ws);
    if (b == std::string_view::npos)
    {
        return {};
    }
    const std::size_t e = i_S.find_last_not_of(ws);
    return i_S.substr(b, e - b + 1);
}

// Runs of spaces and tabs separate words and produce no empty ones; blank input gives an empty
// list. The words are views into i_S, which must outlive them.
std::vector<std::string_view> SplitWords(std::string_view i_S)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < i_S.size())
    {
        while (i < i_S.size() && (i_S[i] == ' ' || i_S[i] == '\t'))
        {
            ++i;
        }
        const std::size_t b = i;
        while (i < i_S.size() && i_S[i] != ' ' && i_S[i] != '\t')
        {
            ++i;
        }
        if (i > b)
        {
            words.push_back(i_S.substr(b, i - b));
        }
    }
    return words;
}

// Letters are ASCII, whatever the locale, and a digit may come first, so '2nd' passes.
bool IsIdentifier(std::string_view i_S)
{
    if (i_S.empty())
    {
        return false;
    }
    for (char c : i_S)
    {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

// The whole text has to be a finite number: '1.5x', 'inf' and an empty text fail. On failure
// o_Value may already hold a partly read value such as 1.5, so callers parse into a local and copy
// it on success.
bool ParseDouble(std::string_view i_S, double& o_Value)
{
    // std::from_chars does not accept a leading plus sign.
    if (!i_S.empty() && i_S.front() == '+')
    {
        i_S.remove_prefix(1);
    }
    const char* end = i_S.data() + i_S.size();
    auto [ptr, ec] = std::from_chars(i_S.data(), end, o_Value);
    return ec == std::errc() && ptr == end && std::isfinite(o_Value);
}

// Takes exactly '#' and six hex digits of either case and leaves o_Color alone on failure.
// '#1A0000' starts as 1, then 1 * 16 + 10 = 26, and four zero digits shift that up to 0x1A0000.
bool ParseColor(std::string_view i_S, std::uint32_t& o_Color)
{
    if (i_S.size() != 7 || i_S[0] != '#')
    {
        return false;
    }
    std::uint32_t v = 0;
    for (std::size_t i = 1; i < 7; ++i)
    {
        const char c = i_S[i];
        std::uint32_t d = 0;
        if (c >= '0' && c <= '9')
        {
            d = static_cast<std::uint32_t>(c - '0');
        }
        else if (c >= 'a' && c <= 'f')
        {
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        }
        else if (c >= 'A' && c <= 'F')
        {
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        }
        else
        {
            return false;
        }
        v = v * 16 + d;
    }
    o_Color = v;
    return true;
}

// Printable ASCII other than the empty mark, the comment mark and the header separator.
bool IsPaletteSymbol(char c)
{
    // A grid row starting with '#' would be skipped as a comment by Run. Bytes above 126 fail
    // whether char is signed or not.
    return c > ' ' && c < 127 && c != '.' && c != '#' && c != ':';
}

// Quotes input for an error message, cut after 60 characters so that a long line cannot flood it.
std::string Shown(std::string_view i_S)
{
    constexpr std::size_t k_Max = 60;
    std::string s(i_S.substr(0, k_Max));
    if (i_S.size() > k_Max)
    {
        s += "...";
    }
    return "'" + s + "'";
}

// Blanks, control characters and bytes outside ASCII are shown by value, so a tab reads as byte
// 0x09. The cast to unsigned char keeps a negative char from being printed with extra leading
// digits.
std::string ShownChar(char c)
{
    if (c > ' ' && c < 127)
    {
        return std::string("'") + c + "'";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned char>(c));
    return buf;
}

// Holds the state of one pass over one text. Run resets the model but not the section, the flags
// or the seen keys, so a Parser serves a single Run. m_Model is the caller's object and must
// outlive the parser.
class Parser
{
public:
    Parser(std::string_view i_FileName, VoxelModel& o_Model, bool i_HeaderOnly)
        : m_FileName(i_FileName), m_Model(o_Model), m_HeaderOnly(i_HeaderOnly)
    {
    }

    bool Run(std::string_view i_Text, std::string& o_Error);

private:
    enum class eSection
    {
        Header,
        Palette,
        Layers,
    };

    // The text is a view into the input of Run; the line number is kept because a row is checked
    // after later lines have been read.
    struct GridRow
    {
        std::string_view text;
        int line = 0;
    };

    // Returns false so that a check can end with 'return Fail(...)'; Run hands the stored message
    // to its caller.
    bool Fail(int i_Line, const std::string& i_Message)
    {
        m_Error = m_FileName + ":" + std::to_string(i_Line) + ": " + i_Message;
        return false;
    }
    bool HeaderLine(std::string_view i_Line, int i_LineNo);
    bool PaletteLine(std::string_view i_Line, int i_LineNo);
    bool LayerLine(std::string_view i_Line, int i_LineNo);
    bool FinishPalette(int i_LineNo);
    bool FinishLayer(int i_LineNo);

    std::string m_FileName;
    VoxelModel& m_Model;
    // True when the text must end after the palette; a 'layer' line is then an error.
    bool m_HeaderOnly = false;
    std::string m_Error;
    eSection m_Section = eSection::Header;
    bool m_HasName = false;
    bool m_HasVoxelSize = false;
    // True from a 'layer' line until FinishLayer has taken its rows.
    bool m_InLayer = false;
    int m_LayerLine = 0;
    int m_LayerRepeat = 1;
    // Line of the row that set the model's width, quoted when a later row differs.
    int m_FirstRowLine = 0;
    std::vector<GridRow> m_Rows;
    std::vector<std::string> m_SeenKeys;
};

// Hands each line to the function of the current section; those functions move m_Section forward.
// The model is cleared first, so after a failure it holds whatever was read up to that point.
bool Parser::Run(std::string_view i_Text, std::string& o_Error)
{
    m_Model = VoxelModel{};
    m_Model.fileName = m_FileName;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < i_Text.size())
    {
        std::size_t nl = i_Text.find('\n', pos);
        if (nl == std::string_view::npos)
        {
            // A last line without a newline is still read; pos then lies past the end and the loop
            // stops.
            nl = i_Text.size();
        }
        const std::string_view raw = i_Text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        const std::string_view line = Trim(raw);
        // Skipped lines have already been counted, so messages match the file. A blank or comment
        // line between grid rows does not end the layer.
        if (line.empty() || line.front() == '#')
        {
            continue;
        }
        bool ok = true;
        switch (m_Section)
        {
        case eSection::Header:
            ok = HeaderLine(line, lineNo);
            break;
        case eSection::Palette:
            ok = PaletteLine(line, lineNo);
            break;
        case eSection::Layers:
            ok = LayerLine(line, lineNo);
            break;
        }
        if (!ok)
        {
            o_Error = m_Error;
            return false;
        }
    }
    const int endLine = std::max(lineNo, 1);
    bool ok = true;
    if (m_Section == eSection::Header)
    {
        ok = Fail(endLine,
                  "expected 'palette:' followed by palette lines and layers, found the end of the file");
    }
    else if (m_Section == eSection::Palette && m_HeaderOnly)
    {
        ok = FinishPalette(endLine);
    }
    else if (m_Section == eSection::Palette)
    {
        // Fail returns false, so this branch cannot succeed; a fault in the palette is reported
        // ahead of the missing layer.
        ok = FinishPalette(endLine) &&
             Fail(endLine, "expected at least one 'layer', found the end of the file");
    }
    else
    {
        // The last layer has no following 'layer' line to close it.
        ok = FinishLayer(endLine);
    }
    if (ok && !m_HeaderOnly && m_Model.cells.empty())
    {
        ok = Fail(endLine, "expected at least one filled voxel in the layers, found only '.'");
    }
    if (!ok)
    {
        o_Error = m_Error;
        return false;
    }
    return true;
}

// Handles one 'key: value' line, split at the first colon. Keys may come in any order, but
// 'palette:' ends the header and needs name and voxel_size before it; the other keys are optional
// and leave the model's starting values when absent.
bool Parser::HeaderLine(std::string_view i_Line, int i_LineNo)
{
    const std::size_t colon = i_Line.find(':');
    if (colon == std::string_view::npos)
    {
        return Fail(i_LineNo, "expected a header line 'key: value' or 'palette:', found " + Shown(i_Line));
    }
    const std::string key(Trim(i_Line.substr(0, colon)));
    const std::string_view value = Trim(i_Line.substr(colon + 1));
    for (const std::string& k : m_SeenKeys)
    {
        if (k == key)
        {
            return Fail(i_LineNo, "expected each header key once, found a second '" + key + "'");
        }
    }
    m_SeenKeys.push_back(key);

    if (key == "palette")
    {
        if (!value.empty())
        {
            return Fail(i_LineNo,
                        "expected nothing after 'palette:' (entries follow on their own lines), found " +
                            Shown(value));
        }
        if (!m_HasName)
        {
            return Fail(i_LineNo, "expected 'name: <Name>' in the header before 'palette:', found none");
        }
        if (!m_HasVoxelSize)
        {
            return Fail(i_LineNo,
                        "expected 'voxel_size: <number>' in the header before 'palette:', found none");
        }
        // From here on lines go to PaletteLine, so a header key below this point is rejected
        // there.
        m_Section = eSection::Palette;
        return true;
    }
    if (key == "name")
    {
        if (!IsIdentifier(value))
        {
            return Fail(i_LineNo, "expected a name of letters, digits and '_', found " + Shown(value));
        }
        m_Model.name = std::string(value);
        m_HasName = true;
        return true;
    }
    if (key == "voxel_size")
    {
        double v = 0.0;
        if (!ParseDouble(value, v) || v <= 0.0)
        {
            return Fail(i_LineNo, "expected a positive number for voxel_size, found " + Shown(value));
        }
        m_Model.voxelSize = v;
        m_HasVoxelSize = true;
        return true;
    }
    if (key == "pivot")
    {
        if (value == "bottom")
        {
            m_Model.pivot = ePivot::Bottom;
        }
        else if (value == "center")
        {
            m_Model.pivot = ePivot::Center;
        }
        else
        {
            return Fail(i_LineNo, "expected pivot 'bottom' or 'center', found " + Shown(value));
        }
        return true;
    }
    if (key == "order_from")
    {
        // The order carries the meaning: i / 2 is the axis and an even i is the negative side.
        // '+y' is entry 3, giving axis 1 and sign 1.
        static constexpr std::string_view k_Sides[] = {"-x", "+x", "-y", "+y", "-z", "+z"};
        for (int i = 0; i < 6; ++i)
        {
            if (value == k_Sides[i])
            {
                m_Model.orderFromSide = true;
                m_Model.orderAxis = i / 2;
                m_Model.orderSign = (i % 2 == 0) ? -1 : 1;
                return true;
            }
        }
        const std::vector<std::string_view> words = SplitWords(value);
        glm::dvec3 p{0.0};
        bool ok = words.size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i)
        {
            // Parsed into a local point and stopped at the first bad word, so a failed line leaves
            // orderPoint as it was.
            ok = ParseDouble(words[i], p[static_cast<int>(i)]);
        }
        if (!ok)
        {
            return Fail(i_LineNo,
                        "expected order_from to be one of -x +x -y +y -z +z or three numbers 'X Y Z', "
                        "found " +
                            Shown(value));
        }
        m_Model.orderFromSide = false;
        m_Model.orderPoint = p;
        return true;
    }
    if (key == "neighbour_distance")
    {
        double v = 0.0;
        // Zero or less would leave a voxel out of its own neighbour list.
        if (!ParseDouble(value, v) || v <= 0.0)
        {
            return Fail(i_LineNo,
                        "expected a positive number of voxels for neighbour_distance, found " + Shown(value));
        }
        m_Model.neighbourDistance = v;
        return true;
    }
    return Fail(i_LineNo, "expected one of the header keys name, voxel_size, pivot, order_from, "
                          "neighbour_distance, palette, found " +
                              Shown(key));
}

// Reads '<character> #RRGGBB' with an optional label and options, as in 's #F0C8A0 skin mesh=Ball
// inner=r'. A line starting with the word 'layer' ends the palette; it cannot be mistaken for an
// entry, whose first word is a single character.
bool Parser::PaletteLine(std::string_view i_Line, int i_LineNo)
{
    const std::vector<std::string_view> words = SplitWords(i_Line);
    if (words.front() == "layer")
    {
        if (m_HeaderOnly)
        {
            return Fail(i_LineNo, "expected only header and palette lines, found 'layer'");
        }
        if (!FinishPalette(i_LineNo))
        {
            return false;
        }
        m_Section = eSection::Layers;
        // The same line also opens the first layer, so it is passed on and not consumed here.
        return LayerLine(i_Line, i_LineNo);
    }
    if (words.front().size() != 1 || !IsPaletteSymbol(words.front()[0]))
    {
        return Fail(i_LineNo, "expected a palette line '<character> #RRGGBB [label] [mesh=..] [material=..] "
                              "[inner=..]' or 'layer', found " +
                                  Shown(i_Line));
    }
    PaletteEntry e;
    e.symbol = words[0][0];
    // Kept so that FinishPalette can report a bad inner= on the line that holds it.
    e.line = i_LineNo;
    if (m_Model.FindEntry(e.symbol) != nullptr)
    {
        return Fail(i_LineNo,
                    "expected each palette character once, found " + ShownChar(e.symbol) + " again");
    }
    if (words.size() < 2 || !ParseColor(words[1], e.color))
    {
        return Fail(i_LineNo, "expected a colour '#RRGGBB' after palette character " + ShownChar(e.symbol) +
                                  ", found " +
                                  Shown(words.size() < 2 ? std::string_view("nothing") : words[1]));
    }
    bool hasLabel = false;
    // Words 0 and 1 are the character and the colour. A word without '=' is the label and must be
    // word 2; when an option is repeated the last value stays.
    for (std::size_t i = 2; i < words.size(); ++i)
    {
        const std::string_view w = words[i];
        const std::size_t eq = w.find('=');
        if (eq == std::string_view::npos)
        {
            if (hasLabel || i != 2)
            {
                return Fail(i_LineNo, "expected one label right after the colour and then key=value options, "
                                      "found " +
                                          Shown(w));
            }
            e.label = std::string(w);
            hasLabel = true;
            continue;
        }
        const std::string_view key = w.substr(0, eq);
        const std::string_view value = w.substr(eq + 1);
        if (key == "mesh" || key == "material")
        {
            if (!IsIdentifier(value))
            {
                return Fail(i_LineNo, "expected a " + std::string(key) +
                                          " name of letters, digits and '_', found " + Shown(value));
            }
            (key == "mesh" ? e.mesh : e.material) = std::string(value);
        }
        else if (key == "inner")
        {
            if (value.size() != 1 || !IsPaletteSymbol(value[0]))
            {
                return Fail(i_LineNo, "expected inner=<palette character>, found " + Shown(w));
            }
            // Only the form is checked here, because the character may be defined further down.
            e.inner = value[0];
        }
        else
        {
            return Fail(i_LineNo, "expected an option mesh=, material= or inner=, found " + Shown(w));
        }
    }
    m_Model.palette.push_back(std::move(e));
    return true;
}

// Runs once the whole palette is known, so that inner= may name a later entry. An inner of 0 means
// none was given.
bool Parser::FinishPalette(int i_LineNo)
{
    if (m_Model.palette.empty())
    {
        return Fail(i_LineNo, "expected at least one palette line after 'palette:', found none");
    }
    for (const PaletteEntry& e : m_Model.palette)
    {
        if (e.inner != 0 && m_Model.FindEntry(e.inner) == nullptr)
        {
            return Fail(e.line, "expected inner= to name a palette character, found " + ShownChar(e.inner) +
                                    ", which the palette does not define");
        }
    }
    return true;
}

// Opens a layer or collects a grid row. The first call comes from PaletteLine with a 'layer' line,
// so a row has a layer to belong to.
bool Parser::LayerLine(std::string_view i_Line, int i_LineNo)
{
    const std::vector<std::string_view> words = SplitWords(i_Line);
    if (words.front() != "layer")
    {
        // A blank inside a row would shift the cells after it, so it is refused. The column counts
        // from the first character after indentation: 'ab c' reports column 3.
        if (words.size() != 1)
        {
            const std::size_t gap = i_Line.find_first_of(" \t");
            return Fail(i_LineNo, "expected '.' or a palette character at column " + std::to_string(gap + 1) +
                                      " of a grid row, found a space");
        }
        // Width and symbols are checked later in FinishLayer.
        m_Rows.push_back(GridRow{words.front(), i_LineNo});
        return true;
    }
    // The previous layer is closed before this line's own words are checked, so its errors are
    // reported first.
    if (!FinishLayer(i_LineNo))
    {
        return false;
    }
    int repeat = 1;
    if (words.size() > 2)
    {
        return Fail(i_LineNo, "expected 'layer' or 'layer xN', found " + Shown(i_Line));
    }
    if (words.size() == 2)
    {
        const std::string_view w = words[1];
        const char* end = w.data() + w.size();
        std::from_chars_result r{};
        if (w.size() >= 2 && w[0] == 'x')
        {
            // Parses what follows the 'x', so 'x12' gives 12. The test below also demands that the
            // number fills the word, which rejects 'x3a', and that it did not overflow.
            r = std::from_chars(w.data() + 1, end, repeat);
        }
        if (w.size() < 2 || w[0] != 'x' || r.ec != std::errc() || r.ptr != end || repeat < 1 ||
            repeat > k_MaxRepeat)
        {
            return Fail(i_LineNo, "expected a repeat count 'x1' to 'x" + std::to_string(k_MaxRepeat) +
                                      "' after 'layer', found " + Shown(w));
        }
    }
    m_InLayer = true;
    m_LayerLine = i_LineNo;
    m_LayerRepeat = repeat;
    m_Rows.clear();
    return true;
}

// Checks the collected rows and then stores their filled voxels, once per repeat. The checks come
// first, so a faulty layer adds no cells. i_LineNo is used when there are no rows to point at.
bool Parser::FinishLayer(int i_LineNo)
{
    // The first 'layer' line arrives with no layer open.
    if (!m_InLayer)
    {
        return true;
    }
    m_InLayer = false;
    if (m_Rows.empty())
    {
        return Fail(i_LineNo, "expected grid rows after 'layer' on line " + std::to_string(m_LayerLine) +
                                  ", found none");
    }
    const int rowCount = static_cast<int>(m_Rows.size());
    // A height of 0 marks the first layer, which fixes width and depth for the layers after it.
    if (m_Model.height == 0)
    {
        m_Model.width = static_cast<int>(m_Rows.front().text.size());
        m_Model.depth = rowCount;
        m_FirstRowLine = m_Rows.front().line;
    }
    else if (rowCount != m_Model.depth)
    {
        return Fail(m_LayerLine, "expected " + std::to_string(m_Model.depth) +
                                     " grid rows per layer (as in the first layer), found " +
                                     std::to_string(rowCount));
    }
    for (const GridRow& row : m_Rows)
    {
        if (static_cast<int>(row.text.size()) != m_Model.width)
        {
            return Fail(row.line, "expected " + std::to_string(m_Model.width) +
                                      " characters per row (as on line " + std::to_string(m_FirstRowLine) +
                                      "), found " + std::to_string(row.text.size()));
        }
        for (std::size_t col = 0; col < row.text.size(); ++col)
        {
            const char c = row.text[col];
            if (c != '.' && m_Model.FindEntry(c) == nullptr)
            {
                return Fail(row.line, "expected '.' or a palette character at column " +
                                          std::to_string(col + 1) + ", found " + ShownChar(c));
            }
        }
    }
    // Layers stack upwards: with height 2 and 'layer x3' the same rows fill y = 2, 3 and 4, and
    // height becomes 5.
    for (int r = 0; r < m_LayerRepeat; ++r)
    {
        const int y = m_Model.height;
        for (int row = 0; row < rowCount; ++row)
        {
            const std::string_view text = m_Rows[static_cast<std::size_t>(row)].text;
            for (int col = 0; col < m_Model.width; ++col)
            {
                const char c = text[static_cast<std::size_t>(col)];
                if (c != '.')
                {
                    // Rows are written from back to front, so the first one gets the highest z: of
                    // 3 rows, row 0 becomes z = 2 and row 2 becomes z = 0. Empty places are not
                    // stored.
                    m_Model.cells.push_back(ModelCell{col, y, rowCount - 1 - row, c});
                }
            }
        }
        ++m_Model.height;
    }
    m_Rows.clear();
    return true;
}

} // namespace

// Reads a complete model, which needs at least one layer and one filled voxel. The model copies
// its strings, so i_Text may go away afterwards.
bool ParseVoxelModel(std::string_view i_Text, std::string_view i_FileName, VoxelModel& o_Model,
                     std::string& o_Error)
{
    Parser parser(i_FileName, o_Model, false);
    return parser.Run(i_Text, o_Error);
}

// Reads text that stops after the palette, such as FormatModelHeader writes; cells stays empty.
bool ParseModelHeader(std::string_view i_Text, std::string_view i_FileName, VoxelModel& o_Model,
                      std::string& o_Error)
{
    Parser parser(i_FileName, o_Model, true);
    return parser.Run(i_Text, o_Error);
}

namespace
{

std::string FormatNumber(double i_Value)
{
    // Shortest text that reads back as the same double, so a written model parses to itself.
    char buf[32];
    // The 32 bytes are enough for the shortest form of a double. No terminating zero is written,
    // so the end comes from r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, i_Value);
    return std::string(buf, r.ptr);
}

// The mask keeps the text at '#' plus six digits, which with the terminating zero fills the 8
// bytes exactly.
std::string ColorText(std::uint32_t i_Color)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(i_Color & 0xFFFFFFu));
    return buf;
}

} // namespace

// Writes the header in an order HeaderLine accepts, with name and voxel_size ahead of 'palette:'.
// Names and labels go out unchecked, so they have to follow the parser's rules for the text to be
// read back.
std::string FormatModelHeader(const VoxelModel& i_Model)
{
    std::string out;
    out += "name: " + i_Model.name + "\n";
    out += "voxel_size: " + FormatNumber(i_Model.voxelSize) + "\n";
    out += std::string("pivot: ") + (i_Model.pivot == ePivot::Center ? "center" : "bottom") + "\n";
    if (i_Model.orderFromSide)
    {
        // Axis 0, 1 or 2 becomes 'x', 'y' or 'z' by counting on from 'x', so sign 1 with axis 1
        // writes '+y'.
        out += std::string("order_from: ") + (i_Model.orderSign < 0 ? '-' : '+') +
               static_cast<char>('x' + i_Model.orderAxis) + "\n";
    }
    else
    {
        out += "order_from: " + FormatNumber(i_Model.orderPoint.x) + " " +
               FormatNumber(i_Model.orderPoint.y) + " " + FormatNumber(i_Model.orderPoint.z) + "\n";
    }
    // The parser refuses zero and negative distances, so such a value is expressed by leaving the
    // line out.
    if (i_Model.neighbourDistance > 0.0)
    {
        out += "neighbour_distance: " + FormatNumber(i_Model.neighbourDistance) + "\n";
    }
    out += "\npalette:\n";
    for (const PaletteEntry& e : i_Model.palette)
    {
        out += e.symbol;
        out += " " + ColorText(e.color);
        if (!e.label.empty())
        {
            out += " " + e.label;
        }
        // This name and the material 'Voxel' below are left out of the text, so reading it back
        // depends on a new PaletteEntry starting with them.
        if (e.mesh != "Cube")
        {
            out += " mesh=" + e.mesh;
        }
        if (e.material != "Voxel")
        {
            out += " material=" + e.material;
        }
        if (e.inner != 0)
        {
            out += std::string(" inner=") + e.inner;
        }
        out += "\n";
    }
    return out;
}

// Draws the cells into one text grid per layer, then writes the grids from the bottom up and joins
// equal neighbours into 'layer xN'. If two cells share a place, the later one shows.
std::string FormatVoxelModel(const VoxelModel& i_Model)
{
    // Negative sizes count as 0, since converted directly they would become huge unsigned numbers.
    const std::size_t w = static_cast<std::size_t>(std::max(i_Model.width, 0));
    const std::size_t d = static_cast<std::size_t>(std::max(i_Model.depth, 0));
    const std::size_t h = static_cast<std::size_t>(std::max(i_Model.height, 0));
    // One text grid per layer, rows back to front as they are written.
    std::vector<std::string> layers(h, std::string(d * (w + 1), '.'));
    for (std::string& l : layers)
    {
        for (std::size_t row = 0; row < d; ++row)
        {
            // A row takes w characters and a newline, hence the stride of w + 1: with w = 4 the
            // newline of row 1 is at 1 * 5 + 4 = 9.
            l[row * (w + 1) + w] = '\n';
        }
    }
    for (const ModelCell& c : i_Model.cells)
    {
        // A cell outside the model's size has no place in the grid and is left out; indexing with
        // it would write past the string.
        if (c.x < 0 || c.y < 0 || c.z < 0 || static_cast<std::size_t>(c.x) >= w ||
            static_cast<std::size_t>(c.y) >= h || static_cast<std::size_t>(c.z) >= d)
        {
            continue;
        }
        // Reverses the flip in FinishLayer: with d = 3, z = 0 goes to row 2, the last one written.
        const std::size_t row = d - 1 - static_cast<std::size_t>(c.z);
        layers[static_cast<std::size_t>(c.y)][row * (w + 1) + static_cast<std::size_t>(c.x)] = c.symbol;
    }
    std::string out = FormatModelHeader(i_Model);
    for (std::size_t y = 0; y < h;)
    {
        std::size_t repeat = 1;
        // Counts the equal layers directly above y. Four layers A A A B come out as 'layer x3'
        // with A and then a plain 'layer' with B.
        while (y + repeat < h && layers[y + repeat] == layers[y])
        {
            ++repeat;
        }
        out += repeat > 1 ? "\nlayer x" + std::to_string(repeat) + "\n" : std::string("\nlayer\n");
        out += layers[y];
        y += repeat;
    }
    return out;
}

// Messages carry i_DisplayName instead of the path. If the file cannot be opened or is too large,
// o_Model is left untouched; a parse error leaves it partly filled.
bool LoadVoxelModel(const std::filesystem::path& i_Path, std::string_view i_DisplayName, VoxelModel& o_Model,
                    std::string& o_Error)
{
    std::ifstream in(i_Path, std::ios::binary);
    if (!in)
    {
        o_Error = std::string(i_DisplayName) + ": expected a readable voxel model file, found none";
        return false;
    }
    std::string text;
    char buf[65536];
    // The last read usually falls short and sets the stream to failed, but gcount still tells how
    // many bytes arrived; without that test the tail of the file would be lost.
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
    {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so reading a huge file stops at most one block past the limit.
        if (text.size() > k_MaxFileBytes)
        {
            o_Error = std::string(i_DisplayName) + ": expected a voxel model of at most " +
                      std::to_string(k_MaxFileBytes >> 20) + " MiB, found a larger file";
            return false;
        }
    }
    return ParseVoxelModel(text, i_DisplayName, o_Model, o_Error);
}

} // namespace Voxloop::VoxBake
