/*
 * Turns parsed nlohmann nodes into checked C++ values and raises an AssetError when a node does
 * not fit. Reading starts from a JsonValue, steps down with Child or At, and ends in an As method
 * that returns a value or throws through Fail. JsonObject records the keys it is asked for, and
 * Finish compares the fields present with that record, so Finish has to come after the last read.
 * Views borrow their node and file name, so the owner of both must outlive them.
 */
#include "platform/json/JsonValue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vx
{

// ---- pointers and messages -------------------------------------------------------------

std::string JsonPointerAppend(const std::string& i_Pointer, std::string_view i_Token)
{
    std::string out = i_Pointer;
    // Room for the slash and the unescaped token; an escaped character takes one byte more, for
    // which the string grows by itself.
    out.reserve(out.size() + i_Token.size() + 1);
    out += '/';
    for (char c : i_Token)
    {
        // A slash inside a key must not read as a step down, and a tilde must not read as an
        // escape: key "a/b~c" becomes "/a~1b~0c". Going character by character keeps the tilde of
        // an inserted "~1" from being escaped again.
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonPointerText(const std::string& i_Pointer)
{
    return i_Pointer.empty() ? std::string("/") : i_Pointer;
}

// For example, file "a.json", pointer "/size", "number" and "string" give "a.json: /size: expected
// number, found string".
std::string JsonErrorText(const std::string& i_File, const std::string& i_Pointer,
                          std::string_view i_Expected, std::string_view i_Found)
{
    std::string out = i_File;
    out += ": ";
    out += JsonPointerText(i_Pointer);
    out += ": expected ";
    out += i_Expected;
    out += ", found ";
    out += i_Found;
    return out;
}

// ---- JsonValue -------------------------------------------------------------------------

JsonValue::JsonValue(const nlohmann::json* i_Node, const std::string* i_File, std::string i_Pointer)
    : m_Node(i_Node), m_File(i_File), m_Pointer(std::move(i_Pointer))
{
}

// The null test comes first in these kind tests, so an absent value answers false to them, IsNull
// included. That keeps a missing field distinct from an explicit null.
bool JsonValue::IsObject() const
{
    return m_Node && m_Node->is_object();
}
bool JsonValue::IsArray() const
{
    return m_Node && m_Node->is_array();
}
bool JsonValue::IsString() const
{
    return m_Node && m_Node->is_string();
}
bool JsonValue::IsNumber() const
{
    return m_Node && m_Node->is_number();
}
bool JsonValue::IsBool() const
{
    return m_Node && m_Node->is_boolean();
}
bool JsonValue::IsNull() const
{
    return m_Node && m_Node->is_null();
}

const char* JsonValue::KindName() const
{
    if (!m_Node)
        return "nothing";
    switch (m_Node->type())
    {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "boolean";
    // The three storage forms of a number share one name in messages; AsInt is where the
    // difference between them matters.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "number";
    case nlohmann::json::value_t::string:
        return "string";
    case nlohmann::json::value_t::array:
        return "array";
    case nlohmann::json::value_t::object:
        return "object";
    default:
        return "binary data";
    }
}

std::string JsonValue::Describe() const
{
    if (!m_Node)
        return "nothing";
    if (m_Node->is_string())
    {
        std::string s = m_Node->get_ref<const std::string&>();
        // Counted in bytes: a string of 40 is shown whole, one of 41 as its first 40 and three
        // dots. The cut is made on a copy, so the node keeps its full text.
        if (s.size() > 40)
            s = s.substr(0, 40) + "...";
        return "string \"" + s + "\"";
    }
    // Gives "number 2.5" or "boolean true". Arrays and objects stop at their kind, since dump
    // would put their whole content into the message.
    if (m_Node->is_number() || m_Node->is_boolean())
        return std::string(KindName()) + " " + m_Node->dump();
    return KindName();
}

void JsonValue::Fail(std::string_view i_Expected) const
{
    Fail(i_Expected, KindName());
}

void JsonValue::Fail(std::string_view i_Expected, std::string_view i_Found) const
{
    // An absent value can fail too, because the message needs no node. It does need the file name,
    // so m_File must not be null even when m_Node is.
    throw AssetError(JsonErrorText(*m_File, m_Pointer, i_Expected, i_Found));
}

JsonValue JsonValue::Child(std::string_view i_Key) const
{
    // Stays null for an unknown key, and also when this value is absent or no object. Lookups can
    // therefore be chained, and the failure comes from the final read, with the full pointer.
    const nlohmann::json* child = nullptr;
    if (m_Node && m_Node->is_object())
    {
        auto it = m_Node->find(i_Key);
        if (it != m_Node->end())
            child = &*it;
    }
    return JsonValue(child, m_File, JsonPointerAppend(m_Pointer, i_Key));
}

JsonValue JsonValue::At(std::size_t i_Index) const
{
    const nlohmann::json* child = nullptr;
    // The bound is tested first because nlohmann's const index operator does not check it.
    if (m_Node && m_Node->is_array() && i_Index < m_Node->size())
        child = &(*m_Node)[i_Index];
    return JsonValue(child, m_File, JsonPointerAppend(m_Pointer, std::to_string(i_Index)));
}

std::size_t JsonValue::ArraySize() const
{
    // Fail does not return, so past this test m_Node is a non-null array. The As methods rely on
    // the same pattern before they touch the node.
    if (!IsArray())
        Fail("array");
    return m_Node->size();
}

bool JsonValue::AsBool() const
{
    if (!IsBool())
        Fail("boolean");
    return m_Node->get<bool>();
}

double JsonValue::AsDouble() const
{
    if (!IsNumber())
        Fail("number");
    return m_Node->get<double>();
}

float JsonValue::AsFloat() const
{
    const double d = AsDouble();
    // Compared as a double, because converting a value beyond float range is undefined. 1e38
    // passes, 1e39 fails.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail("number in float range", Describe());
    return static_cast<float>(d);
}

int JsonValue::AsInt() const
{
    if (!IsNumber())
        Fail("integer");
    // nlohmann's is_number_integer is true for unsigned storage as well, hence the second test.
    // The parser stores -5 as signed and 5 as unsigned, so 5 takes the next branch.
    if (m_Node->is_number_integer() && !m_Node->is_number_unsigned())
    {
        const auto v = m_Node->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            Fail("integer in int range", Describe());
        return static_cast<int>(v);
    }
    if (m_Node->is_number_unsigned())
    {
        const auto v = m_Node->get<std::uint64_t>();
        // Compared at 64 bits, before narrowing: 3000000000 is refused here instead of wrapping to
        // a negative int.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            Fail("integer in int range", Describe());
        return static_cast<int>(v);
    }
    const double d = m_Node->get<double>();
    // Numbers written with a fraction or exponent arrive here: 3.0 and 1e3 are whole and pass, 2.5
    // fails.
    if (d != std::floor(d))
        Fail("integer", Describe());
    // The range test must precede the cast, which is undefined for a double outside int. Both int
    // limits are exact as doubles, so the limits themselves pass.
    if (d < static_cast<double>(std::numeric_limits<int>::min()) ||
        d > static_cast<double>(std::numeric_limits<int>::max()))
        Fail("integer in int range", Describe());
    return static_cast<int>(d);
}

std::string JsonValue::AsString() const
{
    if (!IsString())
        Fail("string");
    return m_Node->get<std::string>();
}

glm::vec2 JsonValue::AsVec2() const
{
    if (!IsArray() || m_Node->size() != 2)
        Fail("array of 2 numbers", IsArray() ? "array of " + std::to_string(m_Node->size()) : KindName());
    // Elements are read through At, so a bad one is reported under its own index, such as
    // "/center/1".
    return glm::vec2(At(0).AsFloat(), At(1).AsFloat());
}

glm::vec3 JsonValue::AsVec3() const
{
    if (!IsArray() || m_Node->size() != 3)
        Fail("array of 3 numbers", IsArray() ? "array of " + std::to_string(m_Node->size()) : KindName());
    return glm::vec3(At(0).AsFloat(), At(1).AsFloat(), At(2).AsFloat());
}

namespace
{

// Returns 0 to 15 for a hex digit of either case and -1 for other characters, which the caller
// must test before combining digits.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

glm::vec4 JsonValue::AsColor() const
{
    constexpr const char* k_Expected = "colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
    if (IsString())
    {
        const std::string& s = m_Node->get_ref<const std::string&>();
        // Seven characters are "#" and three pairs, nine add an alpha pair. Fixing the length
        // first keeps s[0] and the indexes in the loop inside the string.
        if (s.size() != 7 && s.size() != 9)
            Fail(k_Expected, Describe());
        if (s[0] != '#')
            Fail(k_Expected, Describe());
        // Alpha starts at 1, so a colour without an alpha pair is opaque.
        float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Channel i has its digits at 1 + 2i and 2 + 2i. With 7 characters i runs from 0 to 2,
        // with 9 from 0 to 3.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i)
        {
            const int hi = HexDigit(s[1 + i * 2]);
            const int lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0)
                Fail(k_Expected, Describe());
            // "80" gives 8 * 16 + 0 = 128, about 0.502; "FF" gives exactly 1.
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return glm::vec4(c[0], c[1], c[2], c[3]);
    }
    if (IsArray() && (m_Node->size() == 3 || m_Node->size() == 4))
    {
        float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < m_Node->size(); ++i)
        {
            // Kept as a value of its own so that a component out of range fails under its own
            // pointer, not that of the whole colour.
            const JsonValue e = At(i);
            c[i] = e.AsFloat();
            if (c[i] < 0.0f || c[i] > 1.0f)
                e.Fail("colour component in 0..1", e.Describe());
        }
        return glm::vec4(c[0], c[1], c[2], c[3]);
    }
    Fail(k_Expected, IsArray() ? "array of " + std::to_string(m_Node->size()) : std::string(KindName()));
}

int JsonValue::AsEnumIndex(std::span<const char* const> i_Names, bool i_AllowNumber) const
{
    if (IsString())
    {
        const std::string& s = m_Node->get_ref<const std::string&>();
        // The comparison is exact, case included, and the first match wins if a name is listed
        // twice.
        for (std::size_t i = 0; i < i_Names.size(); ++i)
            if (s == i_Names[i])
                return static_cast<int>(i);
    }
    else if (i_AllowNumber && IsNumber())
    {
        // AsInt itself throws for 1.5. A whole number outside the list falls through to the
        // message below: with two names, 0 and 1 are accepted and 2 is not.
        const int v = AsInt();
        if (v >= 0 && static_cast<std::size_t>(v) < i_Names.size())
            return v;
    }
    std::string expected = i_AllowNumber ? "a name or number of " : "one of ";
    for (std::size_t i = 0; i < i_Names.size(); ++i)
    {
        if (i)
            expected += ", ";
        expected += i_Names[i];
    }
    Fail(expected, Describe());
}

// ---- JsonObject ------------------------------------------------------------------------

JsonObject::JsonObject(const JsonValue& i_Value) : m_Value(i_Value)
{
    // Checked once here, which lets Finish dereference the raw node without a test.
    if (!m_Value.IsObject())
        m_Value.Fail("object");
}

JsonValue JsonObject::Required(std::string_view i_Key)
{
    // Going through Optional records the key for Finish. An explicit null counts as present and is
    // returned.
    JsonValue v = Optional(i_Key);
    if (!v)
        v.Fail(m_Value.IsObject() ? "a value" : "object");
    return v;
}

JsonValue JsonObject::Optional(std::string_view i_Key)
{
    // The key is recorded whether or not the field exists, because Finish also prints this list as
    // the fields it knows. Asking twice records it once.
    if (std::find(m_Known.begin(), m_Known.end(), i_Key) == m_Known.end())
        m_Known.emplace_back(i_Key);
    return m_Value.Child(i_Key);
}

void JsonObject::Finish() const
{
    for (auto it = m_Value.Raw()->begin(); it != m_Value.Raw()->end(); ++it)
    {
        const std::string& key = it.key();
        // An empty key is no note, so it is checked like other keys; testing for it first also
        // keeps key[0] on a real character.
        if (!key.empty() && key[0] == '_')
            continue;
        if (std::find(m_Known.begin(), m_Known.end(), key) != m_Known.end())
            continue;
        std::string expected = "one of the known fields (";
        for (std::size_t i = 0; i < m_Known.size(); ++i)
        {
            if (i)
                expected += ", ";
            expected += m_Known[i];
        }
        expected += ")";
        // Failing through Child puts the offending key into the pointer. If "shape" and "center"
        // were asked for, a field "centre" fails at "/centre" with "one of the known fields
        // (shape, center)".
        m_Value.Child(key).Fail(expected, "unknown field \"" + key + "\"");
    }
}

// ---- readers ---------------------------------------------------------------------------

void FromJson(const JsonValue& i_Value, bool& o_Value)
{
    // The reader runs before the assignment, so if it throws the target keeps its former value.
    // The overloads below behave alike.
    o_Value = i_Value.AsBool();
}
void FromJson(const JsonValue& i_Value, int& o_Value)
{
    o_Value = i_Value.AsInt();
}
void FromJson(const JsonValue& i_Value, float& o_Value)
{
    o_Value = i_Value.AsFloat();
}
void FromJson(const JsonValue& i_Value, double& o_Value)
{
    o_Value = i_Value.AsDouble();
}
void FromJson(const JsonValue& i_Value, std::string& o_Value)
{
    o_Value = i_Value.AsString();
}
void FromJson(const JsonValue& i_Value, glm::vec2& o_Value)
{
    o_Value = i_Value.AsVec2();
}
void FromJson(const JsonValue& i_Value, glm::vec3& o_Value)
{
    o_Value = i_Value.AsVec3();
}
void FromJson(const JsonValue& i_Value, glm::vec4& o_Value)
{
    // A vec4 is read as a colour, so arrays with components outside 0..1 are refused here, unlike
    // with vec2 and vec3.
    o_Value = i_Value.AsColor();
}

void Check(bool i_Ok, const JsonValue& i_Value, std::string_view i_Expected)
{
    // Describe puts the value itself into the message, as in "found number -2", where the kind
    // alone would not explain the failure.
    if (!i_Ok)
        i_Value.Fail(i_Expected, i_Value.Describe());
}

} // namespace vx
