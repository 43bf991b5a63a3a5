// Typed, validated reading of parsed JSON. A JsonValue is a view of one node that knows its
// file and its JSON pointer, so that every mistake is reported as
//   <file>: <pointer>: expected <what>, found <what>
// ("found nothing" for a missing required field). JsonObject reads the fields of one object
// and, at Finish(), rejects fields nobody asked for (a misspelt key would otherwise keep its
// default silently); keys that start with "_" are notes for people and are skipped.
// Depends on: glm, nlohmann-json's forward declarations (the full header stays in the .cpp).
#pragma once

#include "platform/json/AssetError.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

class JsonValue
{
public:
    // A view of i_Node (none: the field is absent) inside i_File at i_Pointer.
    JsonValue(const nlohmann::json* i_Node, const std::string* i_File, std::string i_Pointer);

    // Present in the document (an explicit null counts as present).
    explicit operator bool() const { return m_Node != nullptr; }
    const std::string& File() const { return *m_File; }
    // "" for the document root, as JSON pointers have it; messages print "/" instead.
    const std::string& Pointer() const { return m_Pointer; }
    const nlohmann::json* Raw() const { return m_Node; }

    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;
    bool IsNull() const;
    // "nothing", "null", "boolean", "number", "string", "array" or "object".
    const char* KindName() const;

    // Children; a missing key or index gives an absent value with the right pointer.
    JsonValue Child(std::string_view i_Key) const;
    JsonValue At(std::size_t i_Index) const;
    // The number of elements; fails unless this is an array.
    std::size_t ArraySize() const;

    bool AsBool() const;
    int AsInt() const; // an integral number within int range (3.0 is accepted as 3)
    float AsFloat() const;
    double AsDouble() const;
    std::string AsString() const;
    glm::vec2 AsVec2() const; // [x, y]
    glm::vec3 AsVec3() const; // [x, y, z]
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with components in 0..1.
    glm::vec4 AsColor() const;
    // The index of this value's name in i_Names; with i_AllowNumber an integer in range is
    // accepted too (assets that store enumerations as numbers).
    int AsEnumIndex(std::span<const char* const> i_Names, bool i_AllowNumber = false) const;

    // Raise "<file>: <pointer>: expected <what>, found <this value's kind>" or "... found <what>".
    [[noreturn]] void Fail(std::string_view i_Expected) const;
    [[noreturn]] void Fail(std::string_view i_Expected, std::string_view i_Found) const;
    // Describes this value for messages: kind plus a short rendering (number 2.5, string "x").
    std::string Describe() const;

private:
    const nlohmann::json* m_Node;
    const std::string* m_File;
    std::string m_Pointer;
};

// Appends one reference token to a JSON pointer, escaping "~" and "/".
std::string JsonPointerAppend(const std::string& i_Pointer, std::string_view i_Token);
// A pointer as printed in messages ("/" for the root).
std::string JsonPointerText(const std::string& i_Pointer);
// Fails at i_Value with "expected <i_Expected>, found <its value>" unless i_Ok: the checks of
// values that are well-typed but out of range.
void Check(bool i_Ok, const JsonValue& i_Value, std::string_view i_Expected);
// The message of AssetError, in the one format every loader uses.
std::string JsonErrorText(const std::string& i_File, const std::string& i_Pointer,
                          std::string_view i_Expected, std::string_view i_Found);

class JsonObject
{
public:
    // Fails unless i_Value is an object.
    explicit JsonObject(const JsonValue& i_Value);

    const JsonValue& Value() const { return m_Value; }
    JsonValue Required(std::string_view i_Key);
    JsonValue Optional(std::string_view i_Key);

    // Required field: fails with "found nothing" when absent.
    template <class T>
    void Need(std::string_view i_Key, T& o_Value)
    {
        // An absent value fails in the typed reader: "expected number, found nothing".
        FromJson(Optional(i_Key), o_Value);
    }
    // Optional field: leaves io_Value (the code default) when absent. Returns whether present.
    template <class T>
    bool Get(std::string_view i_Key, T& io_Value)
    {
        const JsonValue v = Optional(i_Key);
        if (!v)
            return false;
        FromJson(v, io_Value);
        return true;
    }

    // Fails on the first field that no Need/Get/Required/Optional asked for.
    void Finish() const;

private:
    JsonValue m_Value;
    std::vector<std::string> m_Known;
};

// ---- readers used by JsonObject::Need/Get; types elsewhere add overloads of their own ----
void FromJson(const JsonValue& i_Value, bool& o_Value);
void FromJson(const JsonValue& i_Value, int& o_Value);
void FromJson(const JsonValue& i_Value, float& o_Value);
void FromJson(const JsonValue& i_Value, double& o_Value);
void FromJson(const JsonValue& i_Value, std::string& o_Value);
void FromJson(const JsonValue& i_Value, glm::vec2& o_Value);
void FromJson(const JsonValue& i_Value, glm::vec3& o_Value);
void FromJson(const JsonValue& i_Value, glm::vec4& o_Value); // a colour, see AsColor

template <class T>
void FromJson(const JsonValue& i_Value, std::vector<T>& o_Value)
{
    const std::size_t n = i_Value.ArraySize();
    o_Value.clear();
    o_Value.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        FromJson(i_Value.At(i), o_Value[i]);
}

template <class T, std::size_t N>
void FromJson(const JsonValue& i_Value, std::array<T, N>& o_Value)
{
    if (i_Value.ArraySize() != N)
        i_Value.Fail("array of " + std::to_string(N) + " elements",
                     "array of " + std::to_string(i_Value.ArraySize()));
    for (std::size_t i = 0; i < N; ++i)
        FromJson(i_Value.At(i), o_Value[i]);
}

} // namespace vx
