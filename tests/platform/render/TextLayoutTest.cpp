// UTF-8 decoding and line breaking, measured with the null renderer's fixed advances
// (Latin 0.55 x size, CJK 1.0 x size, lines 1.25 x size).
#include "platform/render/TextLayout.h"
#include "platform/render/null/NullRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace vx;

std::vector<char32_t> Decode(std::string_view i_Text)
{
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < i_Text.size();)
        out.push_back(DecodeUtf8(i_Text, pos));
    return out;
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedBytes)
{
    EXPECT_EQ(Decode("关卡 1"), (std::vector<char32_t>{0x5173, 0x5361, U' ', U'1'}));
    EXPECT_EQ(Decode("\xF0\x9F\x8E\x89"), (std::vector<char32_t>{0x1F389}));
    // A truncated sequence, a stray continuation byte, an overlong form and a surrogate.
    EXPECT_EQ(Decode("a\xE5\x85"), (std::vector<char32_t>{U'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(Decode("\x80x"), (std::vector<char32_t>{0xFFFD, U'x'}));
    EXPECT_EQ(Decode("\xC0\xAF"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(Decode("\xED\xA0\x80"), (std::vector<char32_t>{0xFFFD, 0xFFFD, 0xFFFD}));
}

struct LayoutCase
{
    const char* text;
    float maxWidth;
    std::vector<std::string> lines;
};

TEST(TextLayoutTest, BreaksAtNewlinesSpacesAndBetweenChineseCharacters)
{
    NullRenderer metrics; // advances at size 10: Latin 5.5, CJK 10
    const LayoutCase cases[] = {
        {"关卡 1", 0.0f, {"关卡 1"}},
        {"a\nbc", 0.0f, {"a", "bc"}},
        {"a\n", 0.0f, {"a", ""}},
        {"aaa bbb ccc", 40.0f, {"aaa bbb", "ccc"}}, // "aaa bbb" = 38.5
        {"aaa bbb ccc", 20.0f, {"aaa", "bbb", "ccc"}},
        {"aaaaaaaaaa", 20.0f, {"aaa", "aaa", "aaa", "a"}}, // no space: break anywhere
        {"看视频领取奖励", 30.0f, {"看视频", "领取奖", "励"}},
        {"x", 1.0f, {"x"}}, // at least one character per line
    };
    std::vector<TextLine> lines;
    for (const LayoutCase& c : cases)
    {
        LayoutText(c.text, 10.0f, c.maxWidth, metrics, &lines);
        std::vector<std::string> got;
        for (const TextLine& l : lines)
            got.emplace_back(std::string_view(c.text).substr(l.begin, l.end - l.begin));
        EXPECT_EQ(got, c.lines) << c.text << " at width " << c.maxWidth;
        for (const TextLine& l : lines)
        {
            if (c.maxWidth > 0.0f && l.end - l.begin > 1)
            {
                EXPECT_LE(l.width, c.maxWidth) << c.text;
            }
        }
    }
}

TEST(TextLayoutTest, MeasureGivesWidestLineAndLineCountHeight)
{
    NullRenderer r;
    EXPECT_EQ(r.MeasureText("", 10.0f), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(r.MeasureText("关卡 1", 10.0f).x, 10 + 10 + 5.5f + 5.5f);
    const glm::vec2 two = r.MeasureText("ab\n关卡卡", 10.0f);
    EXPECT_FLOAT_EQ(two.x, 30.0f);
    EXPECT_FLOAT_EQ(two.y, 25.0f);
}

} // namespace
