/*
 * Parses JSON text into an nlohmann tree with limits on nesting and string length, and errors that
 * say where they are. JsonDocument::Parse runs sax_parse, which calls GuardedBuilder once per
 * parse event; m_Stack holds the open containers and Put attaches each value to the innermost one.
 * A broken limit or repeated key throws AssetError straight from the callback, while malformed
 * text is recorded by parse_error and turned into a line and column by Parse. The values handed
 * out by Root point into the document.
 */
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace vx
{

namespace
{

// Builds the tree from the parser's events: knows where it is (for messages), stops at the
// depth cap before building anything deeper, refuses a key given twice in one object and a
// string longer than the cap. nlohmann's own callback parser is not used: it rescans the
// enclosing array at the end of every object, which made a figure of many voxels quadratic.
class GuardedBuilder
{
public:
    using json = nlohmann::json;

    // The root and the file name are held by reference and must outlive the builder.
    GuardedBuilder(json& o_Root, const std::string& i_File, int i_MaxDepth)
        : m_Root(o_Root), m_File(i_File), m_MaxDepth(i_MaxDepth)
    {
    }

    // A callback's result tells the parser whether to go on. Put returns the address of the placed
    // value, so these continue.
    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool i_Value) { return Put(i_Value) != nullptr; }
    bool number_integer(json::number_integer_t i_Value) { return Put(i_Value) != nullptr; }
    bool number_unsigned(json::number_unsigned_t i_Value) { return Put(i_Value) != nullptr; }
    bool number_float(json::number_float_t i_Value, const json::string_t&) { return Put(i_Value) != nullptr; }
    bool string(json::string_t& i_Value)
    {
        // An empty string is placed first so that a length error can name its position: for the
        // third element the array already has size 3 and the pointer ends in /2.
        json* placed = Put(json::value_t::string);
        CheckLength(i_Value, "string");
        *placed->get_ptr<json::string_t*>() = std::move(i_Value);
        return true;
    }
    bool binary(json::binary_t& i_Value) { return Put(std::move(i_Value)) != nullptr; }
    bool start_object(std::size_t) { return Open(json::value_t::object, false); }
    bool start_array(std::size_t) { return Open(json::value_t::array, true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& i_Key)
    {
        // Checked before the key joins the pointer: the message names the object, not the key.
        Frame& top = m_Stack.back();
        top.hasKey = false;
        CheckLength(i_Key, "key");
        top.key = i_Key;
        top.hasKey = true;
        // Earlier keys of this object have their values in place by now, so a repeat is found
        // before Put could overwrite the first one. In {"a":1,"a":2} the error names /a.
        if (top.value->contains(i_Key))
            throw AssetError(JsonErrorText(m_File, Pointer(), "each key once in an object", "it again"));
        return true;
    }
    bool parse_error(std::size_t i_Byte, const std::string&, const nlohmann::detail::exception& i_Error)
    {
        m_ErrorByte = i_Byte;
        m_ErrorText = i_Error.what();
        return false;
    }

    std::size_t ErrorByte() const { return m_ErrorByte; }
    const std::string& ErrorText() const { return m_ErrorText; }

private:
    // One open container. The value pointer into the tree stays valid because new values go to the
    // innermost container: a parent array cannot grow, and so reallocate, until its child is
    // closed.
    struct Frame
    {
        json* value;
        bool isArray;
        bool hasKey;
        std::string key;
    };

    // Places a value where the parser is: the root, the next array element or the value of the
    // last key.
    template <class V>
    json* Put(V&& i_Value)
    {
        if (m_Stack.empty())
        {
            m_Root = json(std::forward<V>(i_Value));
            return &m_Root;
        }
        Frame& top = m_Stack.back();
        if (top.isArray)
        {
            top.value->get_ptr<json::array_t*>()->emplace_back(std::forward<V>(i_Value));
            return &top.value->get_ptr<json::array_t*>()->back();
        }
        // Creates the member on first use; key() has run before and set top.key.
        json& slot = (*top.value)[top.key];
        slot = json(std::forward<V>(i_Value));
        return &slot;
    }

    bool Open(json::value_t i_Type, bool i_IsArray)
    {
        json* placed = Put(i_Type);
        // Tested after placing, so the message can point at the container that is too deep. With a
        // cap of 2, "[[" is accepted and the third "[" finds two open frames and throws.
        if (static_cast<int>(m_Stack.size()) >= m_MaxDepth)
            throw AssetError(JsonErrorText(m_File, Pointer(),
                                           "at most " + std::to_string(m_MaxDepth) + " levels of nesting",
                                           "deeper nesting"));
        m_Stack.push_back(Frame{placed, i_IsArray, false, {}});
        return true;
    }

    bool Close()
    {
        m_Stack.pop_back();
        return true;
    }

    void CheckLength(const std::string& i_Text, const char* i_What) const
    {
        // Counts bytes, not characters; a length equal to the cap is accepted.
        if (i_Text.size() > JsonDocument::k_MaxStringBytes)
            throw AssetError(JsonErrorText(m_File, Pointer(),
                                           std::string("a ") + i_What + " of at most " +
                                               std::to_string(JsonDocument::k_MaxStringBytes) + " bytes",
                                           std::to_string(i_Text.size()) + " bytes"));
    }

    // Rebuilds the path from the open frames, taking an array's last element as the current one.
    // While reading b in {"a":[1,{"b":2}]} the frames give a, then size 2 - 1, then b: /a/1/b. An
    // empty array adds nothing.
    std::string Pointer() const
    {
        std::string out;
        for (const Frame& f : m_Stack)
        {
            if (f.isArray)
            {
                const std::size_t size = f.value->size();
                if (size > 0)
                    out = JsonPointerAppend(out, std::to_string(size - 1));
            }
            else if (f.hasKey)
            {
                out = JsonPointerAppend(out, f.key);
            }
        }
        return out;
    }

    json& m_Root;
    const std::string& m_File;
    int m_MaxDepth;
    std::vector<Frame> m_Stack;
    std::size_t m_ErrorByte = 0;
    std::string m_ErrorText;
};

void LineAndColumn(std::string_view i_Text, std::size_t i_Byte, std::size_t& o_Line, std::size_t& o_Column)
{
    o_Line = 1;
    o_Column = 1;
    // nlohmann reports the byte after the offending character (1-based).
    const std::size_t end = std::min(i_Byte > 0 ? i_Byte - 1 : 0, i_Text.size());
    for (std::size_t i = 0; i < end; ++i)
    {
        if (i_Text[i] == '\n')
        {
            ++o_Line;
            o_Column = 1;
        }
        else
        {
            ++o_Column;
        }
    }
}

// nlohmann's message minus its "[json.exception...] parse error at line L, column C: " prefix.
std::string ParseDetail(const std::string& i_What)
{
    const auto at = i_What.find("column ");
    if (at != std::string::npos)
    {
        const auto colon = i_What.find(": ", at);
        if (colon != std::string::npos)
            return i_What.substr(colon + 2);
    }
    // Messages without a position, such as a number overflow, lose just the bracketed tag; text
    // without a tag is returned whole.
    const auto close = i_What.find("] ");
    return close == std::string::npos ? i_What : i_What.substr(close + 2);
}

} // namespace

// Defaulted here, after nlohmann/json.hpp, because destroying the tree needs its complete type.
JsonDocument::JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Parse(std::string_view i_Text, std::string i_File, int i_MaxDepth)
{
    JsonDocument doc;
    // The name and the tree live on the heap, so their addresses survive a move of the document
    // and JsonValues taken earlier still point to them.
    doc.m_File = std::make_unique<std::string>(std::move(i_File));
    doc.m_Root = std::make_unique<nlohmann::json>();
    GuardedBuilder builder(*doc.m_Root, *doc.m_File, i_MaxDepth);
    bool parsed = false;
    try
    {
        // The last two arguments make the parse strict: text after the document and comments are
        // both errors.
        parsed = nlohmann::json::sax_parse(i_Text.begin(), i_Text.end(), &builder,
                                           nlohmann::json::input_format_t::json, true, false);
    }
    catch (const nlohmann::json::exception& e)
    {
        // AssetErrors thrown by the builder are not nlohmann exceptions and pass through with
        // their own message.
        throw AssetError(*doc.m_File + ": /: expected valid JSON, found " + std::string(e.what()));
    }
    if (!parsed)
    {
        std::size_t line = 0;
        std::size_t column = 0;
        LineAndColumn(i_Text, builder.ErrorByte(), line, column);
        throw AssetError(*doc.m_File + ": line " + std::to_string(line) + ", column " +
                         std::to_string(column) + ": expected valid JSON, found " +
                         ParseDetail(builder.ErrorText()));
    }
    return doc;
}

JsonValue JsonDocument::Root() const
{
    // Hands out raw pointers to the tree and the file name, so the document must outlive the
    // value.
    return JsonValue(m_Root.get(), m_File.get(), std::string());
}

} // namespace vx
