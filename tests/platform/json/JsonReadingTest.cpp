#include "platform/json/EaseTypeJson.h"
#include "platform/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{

using vx::AssetError;
using vx::JsonDocument;
using vx::JsonObject;
using vx::JsonValue;

// The message of the AssetError that i_Fn throws, or "" when it throws none.
template <class Fn>
std::string ErrorOf(Fn&& i_Fn)
{
    try
    {
        i_Fn();
    }
    catch (const AssetError& e)
    {
        return e.what();
    }
    return "";
}

const char* const k_File = "assets/config/GameConfig.json";

TEST(JsonParse, SyntaxErrorNamesFileLineAndColumn)
{
    const std::string msg = ErrorOf([] { JsonDocument::Parse("{\n  \"a\": 1,\n  \"b\" 2\n}", k_File); });
    EXPECT_EQ(msg.rfind("assets/config/GameConfig.json: line 3, column 7: expected valid JSON, found ", 0),
              0u)
        << msg;
}

TEST(JsonParse, NestingCapIsAnErrorWithThePointerNotACrash)
{
    auto nested = [](int i_Depth)
    {
        return std::string(i_Depth, '[') + std::string(i_Depth, ']');
    };
    EXPECT_NO_THROW(JsonDocument::Parse(nested(64), k_File));
    EXPECT_EQ(
        ErrorOf([&] { JsonDocument::Parse(nested(65), k_File); }),
        std::string(k_File) + ": " +
            []
            {
                std::string p;
                for (int i = 0; i < 64; ++i)
                    p += "/0";
                return p;
            }() +
            ": expected at most 64 levels of nesting, found deeper nesting");
    // Far past the depth at which building and dumping the tree would overflow the stack.
    EXPECT_NE(ErrorOf([&] { JsonDocument::Parse(nested(200000), k_File); }).find("levels of nesting"),
              std::string::npos);
    EXPECT_NE(ErrorOf([] { JsonDocument::Parse("{\"a\": {\"b\": [1, {\"c\": [[[]]]}]}}", k_File, 4); })
                  .find(": /a/b/1/c: expected at most 4 levels"),
              std::string::npos);
}

TEST(JsonParse, KeyGivenTwiceInOneObjectIsRejected)
{
    EXPECT_EQ(
        ErrorOf([]
                { JsonDocument::Parse("{\"GamePlay\": {\"TurretRange\": 1, \"TurretRange\": 2}}", k_File); }),
        std::string(k_File) + ": /GamePlay/TurretRange: expected each key once in an object, found it again");
    EXPECT_NO_THROW(JsonDocument::Parse("[{\"a\": 1}, {\"a\": 2}]", k_File));
}

TEST(JsonParse, OverlongStringsAndKeysAreRejectedWithThePointer)
{
    const std::string longest(JsonDocument::k_MaxStringBytes, 'x');
    const std::string over(JsonDocument::k_MaxStringBytes + 1, 'x');
    EXPECT_NO_THROW(JsonDocument::Parse("{\"a\": \"" + longest + "\"}", k_File));
    const std::string limit = std::to_string(JsonDocument::k_MaxStringBytes);
    const std::string found = std::to_string(JsonDocument::k_MaxStringBytes + 1) + " bytes";
    EXPECT_EQ(ErrorOf([&] { JsonDocument::Parse("{\"a\": [1, \"" + over + "\"]}", k_File); }),
              std::string(k_File) + ": /a/1: expected a string of at most " + limit + " bytes, found " +
                  found);
    EXPECT_EQ(ErrorOf([&] { JsonDocument::Parse("{\"a\": {\"b\": 1, \"" + over + "\": 1}}", k_File); }),
              std::string(k_File) + ": /a: expected a key of at most " + limit + " bytes, found " + found);
}

// ---- typed reads -------------------------------------------------------------------------

const char* const k_Doc = R"({
  "GamePlay": {
    "TurretLevels": [
      {"FireRate": 2, "NeighbourCountToBeDropped": 1},
      {"FireRate": 2.5, "NeighbourCountToBeDropped": 2},
      {"FireRate": "fast", "NeighbourCountToBeDropped": 3}
    ],
    "Flag": true, "Whole": 3.0, "Half": 2.5, "Huge": 3000000000, "Name": "x",
    "Vec": [1, 2, 3], "Odd/Key~": 1
  }
})";

struct ReadCase
{
    const char* name;
    std::function<void(const JsonValue&)> read;
    const char* message; // after "<file>: "
};

TEST(JsonValueRead, WrongTypesAndMissingFieldsNameThePointer)
{
    const JsonDocument doc = JsonDocument::Parse(k_Doc, k_File);
    const JsonValue gp = doc.Root().Child("GamePlay");
    const std::vector<ReadCase> cases = {
        {"string for number",
         [](const JsonValue& v) { v.Child("TurretLevels").At(2).Child("FireRate").AsFloat(); },
         "/GamePlay/TurretLevels/2/FireRate: expected number, found string"},
        {"missing", [](const JsonValue& v) { v.Child("TurretRange").AsFloat(); },
         "/GamePlay/TurretRange: expected number, found nothing"},
        {"index past the end",
         [](const JsonValue& v) { v.Child("TurretLevels").At(7).Child("FireRate").AsFloat(); },
         "/GamePlay/TurretLevels/7/FireRate: expected number, found nothing"},
        {"number for bool", [](const JsonValue& v) { v.Child("Whole").AsBool(); },
         "/GamePlay/Whole: expected boolean, found number"},
        {"fraction for int", [](const JsonValue& v) { v.Child("Half").AsInt(); },
         "/GamePlay/Half: expected integer, found number 2.5"},
        {"int out of range", [](const JsonValue& v) { v.Child("Huge").AsInt(); },
         "/GamePlay/Huge: expected integer in int range, found number 3000000000"},
        {"object for array", [](const JsonValue& v) { v.ArraySize(); },
         "/GamePlay: expected array, found object"},
        {"short vector", [](const JsonValue& v) { v.Child("Vec").AsVec2(); },
         "/GamePlay/Vec: expected array of 2 numbers, found array of 3"},
        {"escaped key", [](const JsonValue& v) { v.Child("Odd/Key~").AsString(); },
         "/GamePlay/Odd~1Key~0: expected string, found number"},
        {"root object", [](const JsonValue& v) { JsonObject(v.Child("Name")); },
         "/GamePlay/Name: expected object, found string"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ErrorOf([&] { c.read(gp); }), std::string(k_File) + ": " + c.message) << c.name;

    EXPECT_EQ(gp.Child("Whole").AsInt(), 3);
    EXPECT_EQ(gp.Child("Vec").AsVec3(), glm::vec3(1, 2, 3));
}

TEST(JsonObjectRead, RequiredOptionalAndUnknownFields)
{
    const JsonDocument doc =
        JsonDocument::Parse(R"({"Speed": 2.5, "Count": 4, "_units": "a note", "Typo": 1})", k_File);
    JsonObject o(doc.Root());
    float speed = 0.0f;
    int count = 0;
    bool flag = true;
    o.Need("Speed", speed);
    EXPECT_TRUE(o.Get("Count", count));
    EXPECT_FALSE(o.Get("Flag", flag)); // absent: the code default stays
    EXPECT_EQ(speed, 2.5f);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(flag);
    EXPECT_EQ(ErrorOf([&] { o.Need("Range", speed); }),
              std::string(k_File) + ": /Range: expected number, found nothing");
    // Notes ("_...") are skipped; a misspelt field is not silently ignored.
    EXPECT_EQ(ErrorOf([&] { o.Finish(); }),
              std::string(k_File) + ": /Typo: expected one of the known fields (Speed, Count, Flag, Range), "
                                    "found unknown field \"Typo\"");
}

TEST(JsonValueRead, Colours)
{
    const JsonDocument doc = JsonDocument::Parse(
        R"(["#FF8000", "#FF800080", [1, 0.5, 0], [0, 0, 1, 0.25], "FF8000", "#GG0000", [1, 2, 0], [1, 1]])",
        k_File);
    const JsonValue a = doc.Root();
    EXPECT_EQ(a.At(0).AsColor(), glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(a.At(1).AsColor(), glm::vec4(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
    EXPECT_EQ(a.At(2).AsColor(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(a.At(3).AsColor(), glm::vec4(0.0f, 0.0f, 1.0f, 0.25f));
    EXPECT_NE(ErrorOf([&] { a.At(4).AsColor(); }).find("/4: expected colour"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { a.At(5).AsColor(); }).find("found string \"#GG0000\""), std::string::npos);
    EXPECT_EQ(ErrorOf([&] { a.At(6).AsColor(); }),
              std::string(k_File) + ": /6/1: expected colour component in 0..1, found number 2");
    EXPECT_NE(ErrorOf([&] { a.At(7).AsColor(); }).find("found array of 2"), std::string::npos);
}

TEST(JsonValueRead, EnumsByNameAndEaseByNumber)
{
    static constexpr std::array<const char*, 3> k_Names = {"Low", "Mid", "High"};
    const JsonDocument doc = JsonDocument::Parse(R"(["Mid", "mid", 2, 27, "OutBack", 36])", k_File);
    const JsonValue a = doc.Root();
    EXPECT_EQ(a.At(0).AsEnumIndex(k_Names), 1);
    EXPECT_EQ(ErrorOf([&] { a.At(1).AsEnumIndex(k_Names); }),
              std::string(k_File) + ": /1: expected one of Low, Mid, High, found string \"mid\"");
    // Numbers only where the asset format stores them.
    EXPECT_NE(ErrorOf([&] { a.At(2).AsEnumIndex(k_Names); }).find("found number 2"), std::string::npos);
    EXPECT_EQ(a.At(2).AsEnumIndex(k_Names, true), 2);

    vx::EaseType ease = vx::EaseType::Unset;
    FromJson(a.At(3), ease);
    EXPECT_EQ(ease, vx::EaseType::OutBack);
    FromJson(a.At(4), ease);
    EXPECT_EQ(ease, vx::EaseType::OutBack);
    EXPECT_NE(
        ErrorOf([&] { FromJson(a.At(5), ease); }).find("/5: expected a name or number of Unset, Linear"),
        std::string::npos);
    EXPECT_STREQ(vx::EaseTypeName(vx::EaseType::InOutFlash), "InOutFlash");
}

} // namespace
