/*
 * Splits UTF-8 text into lines in a single greedy pass, decoding one code point at a time and
 * adding up advances and kerning. While it walks, LayoutText remembers the latest place where the
 * line could break, and when a character does not fit it ends the line there and carries the rest
 * over. Lines are reported as byte ranges into the caller's text, so they are valid only for that
 * same text.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

namespace vx
{

// io_Pos must be below the text's size, since the first byte is read unchecked.
char32_t DecodeUtf8(std::string_view i_Text, std::size_t& io_Pos)
{
    constexpr char32_t k_Replacement = 0xFFFD;
    const auto byte = [&](std::size_t i)
    {
        return static_cast<unsigned char>(i_Text[i]);
    };
    const unsigned char b0 = byte(io_Pos);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80)
    {
        ++io_Pos;
        return b0;
    }
    else if ((b0 & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = b0 & 0x1F;
        // The smallest code point that needs this length. It exposes overlong forms: C0 AF decodes
        // to 0x2F, which is below 0x80 and is rejected.
        min = 0x80;
    }
    else if ((b0 & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    }
    else if ((b0 & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    }
    else
    {
        ++io_Pos;
        return k_Replacement;
    }
    // io_Pos + extra is the index of the sequence's last byte, so it has to lie inside the text.
    if (io_Pos + static_cast<std::size_t>(extra) >= i_Text.size())
    {
        ++io_Pos; // truncated sequence
        return k_Replacement;
    }
    for (int i = 1; i <= extra; ++i)
    {
        const unsigned char b = byte(io_Pos + static_cast<std::size_t>(i));
        if ((b & 0xC0) != 0x80)
        {
            // Only the lead byte is skipped, because the byte that did not fit may itself start a
            // valid character.
            ++io_Pos;
            return k_Replacement;
        }
        // Each continuation byte adds six bits: E5 85 B3 goes 0x5, 0x145, 0x5173.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not valid code points even when the bytes are well
    // formed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++io_Pos;
        return k_Replacement;
    }
    io_Pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

bool BreaksAnywhere(char32_t i_CodePoint)
{
    return (i_CodePoint >= 0x2E80 && i_CodePoint <= 0x9FFF) || // CJK radicals .. unified ideographs
           (i_CodePoint >= 0xAC00 && i_CodePoint <= 0xD7AF) || // Hangul syllables
           (i_CodePoint >= 0xF900 && i_CodePoint <= 0xFAFF) || // compatibility ideographs
           (i_CodePoint >= 0xFF00 && i_CodePoint <= 0xFFEF) || // fullwidth forms
           (i_CodePoint >= 0x20000 && i_CodePoint <= 0x3FFFF); // extension planes
}

namespace
{
// The first character gets no kerning, as nothing precedes it in the run.
float MeasureRun(std::string_view i_Text, std::size_t i_Begin, std::size_t i_End, float i_Size,
                 const IGlyphMetrics& i_Metrics)
{
    float w = 0.0f;
    char32_t prev = 0;
    for (std::size_t pos = i_Begin; pos < i_End;)
    {
        const char32_t cp = DecodeUtf8(i_Text, pos);
        w += i_Metrics.Advance(cp, i_Size) + (prev ? i_Metrics.Kerning(prev, cp, i_Size) : 0.0f);
        prev = cp;
    }
    return w;
}
} // namespace

glm::vec2 LayoutText(std::string_view i_Text, float i_Size, float i_MaxWidth, const IGlyphMetrics& i_Metrics,
                     std::vector<TextLine>* o_Lines)
{
    if (o_Lines)
        o_Lines->clear();
    if (i_Text.empty())
        return glm::vec2(0.0f);

    constexpr std::size_t k_None = static_cast<std::size_t>(-1);
    const bool wrap = i_MaxWidth > 0.0f;
    std::size_t lineCount = 0;
    float widest = 0.0f;
    auto emit = [&](std::size_t i_Begin, std::size_t i_End, float i_Width)
    {
        ++lineCount;
        widest = std::max(widest, i_Width);
        if (o_Lines)
            o_Lines->push_back(
                TextLine{static_cast<std::uint32_t>(i_Begin), static_cast<std::uint32_t>(i_End), i_Width});
    };

    std::size_t lineStart = 0;
    float width = 0.0f;
    // The last place the line may break: where the line would end, its width there, and
    // where the next line would start.
    std::size_t breakEnd = k_None, breakNext = k_None;
    float breakWidth = 0.0f;
    char32_t prev = 0;

    for (std::size_t pos = 0; pos < i_Text.size();)
    {
        const std::size_t cpStart = pos;
        const char32_t cp = DecodeUtf8(i_Text, pos);
        if (cp == U'\n')
        {
            // The newline belongs to neither line. Text that ends in one gets an empty last line:
            // "a\\n" gives the ranges 0 to 1 and 2 to 2.
            emit(lineStart, cpStart, width);
            lineStart = pos;
            width = 0.0f;
            breakEnd = breakNext = k_None;
            prev = 0;
            continue;
        }
        const bool isSpace = cp == U' ' || cp == U'\t';
        const bool anywhere = BreaksAnywhere(cp);
        float advance = i_Metrics.Advance(cp, i_Size) + (prev ? i_Metrics.Kerning(prev, cp, i_Size) : 0.0f);

        // A space never starts a new line; it may run past the edge instead. Requiring cpStart >
        // lineStart puts at least one character on each wrapped line, even if it is wider than
        // i_MaxWidth.
        if (wrap && !isSpace && cpStart > lineStart && width + advance > i_MaxWidth)
        {
            if (anywhere || breakNext == k_None)
            {
                // Break right before this character.
                emit(lineStart, cpStart, width);
                lineStart = cpStart;
                width = 0.0f;
            }
            else
            {
                emit(lineStart, breakEnd, breakWidth);
                lineStart = breakNext;
                // The characters after the break move to the new line and are measured again. With
                // advances of 10 and a limit of 40, "ab cd" overflows at d: the line "ab" is
                // emitted with width 20, and the new one starts with c at width 10.
                width = MeasureRun(i_Text, lineStart, cpStart, i_Size, i_Metrics);
            }
            breakEnd = breakNext = k_None;
            advance = i_Metrics.Advance(cp, i_Size);
        }
        else if (anywhere && cpStart > lineStart)
        {
            // Allows a break before this character even when no space precedes it, as between a
            // Latin word and an ideograph.
            breakEnd = breakNext = cpStart;
            breakWidth = width;
        }

        width += advance;
        prev = cp;
        if (isSpace)
        {
            breakEnd = cpStart;
            breakNext = pos;
            // The width without this space, so a wrapped line does not count it. Of several spaces
            // in a row only the last is left out.
            breakWidth = width - advance;
        }
        else if (anywhere)
        {
            breakEnd = breakNext = pos;
            breakWidth = width;
        }
    }
    // Closes the last line, which keeps its trailing spaces in both range and width.
    emit(lineStart, i_Text.size(), width);
    return glm::vec2(widest, static_cast<float>(lineCount) * i_Metrics.LineHeight(i_Size));
}

} // namespace vx
