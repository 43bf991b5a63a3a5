#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <vector>

namespace vx
{

namespace
{

// Walks the parser's events to know where it is (for messages), to stop at the depth cap
// before building anything deeper, and to catch keys given twice in one object.
class ParseGuard
{
public:
    ParseGuard(const std::string& i_File, int i_MaxDepth) : m_File(i_File), m_MaxDepth(i_MaxDepth) {}

    bool operator()(int, nlohmann::json::parse_event_t i_Event, nlohmann::json& i_Parsed)
    {
        using E = nlohmann::json::parse_event_t;
        switch (i_Event)
        {
        case E::object_start:
        case E::array_start:
            CountElement();
            if (static_cast<int>(m_Stack.size()) >= m_MaxDepth)
                throw AssetError(JsonErrorText(m_File, Pointer(),
                                               "at most " + std::to_string(m_MaxDepth) + " levels of nesting",
                                               "deeper nesting"));
            m_Stack.push_back(Frame{i_Event == E::array_start, -1, {}, {}});
            break;
        case E::object_end:
        case E::array_end:
            m_Stack.pop_back();
            break;
        case E::key:
        {
            Frame& top = m_Stack.back();
            top.key = i_Parsed.get<std::string>();
            if (!top.keys.insert(top.key).second)
                throw AssetError(JsonErrorText(m_File, Pointer(), "each key once in an object", "it again"));
            break;
        }
        case E::value:
            CountElement();
            break;
        }
        return true;
    }

private:
    struct Frame
    {
        bool isArray;
        long index;
        std::string key;
        std::set<std::string> keys;
    };

    void CountElement()
    {
        if (!m_Stack.empty() && m_Stack.back().isArray)
            ++m_Stack.back().index;
    }

    std::string Pointer() const
    {
        std::string out;
        for (const Frame& f : m_Stack)
        {
            if (f.isArray)
            {
                if (f.index >= 0)
                    out = JsonPointerAppend(out, std::to_string(f.index));
            }
            else if (!f.key.empty() || !f.keys.empty())
            {
                out = JsonPointerAppend(out, f.key);
            }
        }
        return out;
    }

    const std::string& m_File;
    int m_MaxDepth;
    std::vector<Frame> m_Stack;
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
std::string ParseDetail(const nlohmann::json::parse_error& i_Error)
{
    std::string what = i_Error.what();
    const auto at = what.find("column ");
    if (at != std::string::npos)
    {
        const auto colon = what.find(": ", at);
        if (colon != std::string::npos)
            return what.substr(colon + 2);
    }
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

} // namespace

JsonDocument::JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

JsonDocument JsonDocument::Parse(std::string_view i_Text, std::string i_File, int i_MaxDepth)
{
    JsonDocument doc;
    doc.m_File = std::make_unique<std::string>(std::move(i_File));
    ParseGuard guard(*doc.m_File, i_MaxDepth);
    try
    {
        doc.m_Root = std::make_unique<nlohmann::json>(
            nlohmann::json::parse(i_Text.begin(), i_Text.end(), std::ref(guard), true, false));
    }
    catch (const nlohmann::json::parse_error& e)
    {
        std::size_t line = 0;
        std::size_t column = 0;
        LineAndColumn(i_Text, e.byte, line, column);
        throw AssetError(*doc.m_File + ": line " + std::to_string(line) + ", column " +
                         std::to_string(column) + ": expected valid JSON, found " + ParseDetail(e));
    }
    catch (const nlohmann::json::exception& e)
    {
        throw AssetError(*doc.m_File + ": /: expected valid JSON, found " + std::string(e.what()));
    }
    return doc;
}

JsonValue JsonDocument::Root() const
{
    return JsonValue(m_Root.get(), m_File.get(), std::string());
}

} // namespace vx
