// UTF-8 decoding and line breaking shared by every renderer, so that the null renderer's
// measurements and the GL renderer's drawing break lines the same way: at '\n', and when
// wrapping, after spaces and around CJK characters (which need no spaces to break).
// Depends on: glm.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace vx
{

class IGlyphMetrics
{
public:
    virtual ~IGlyphMetrics() = default;
    virtual float Advance(char32_t i_CodePoint, float i_Size) const = 0;
    virtual float Kerning(char32_t i_Previous, char32_t i_CodePoint, float i_Size) const
    {
        (void)i_Previous;
        (void)i_CodePoint;
        (void)i_Size;
        return 0.0f;
    }
    virtual float LineHeight(float i_Size) const = 0;
};

struct TextLine
{
    std::uint32_t begin = 0; // byte offsets into the text
    std::uint32_t end = 0;
    float width = 0.0f;
};

// Decodes the code point at io_Pos and moves past it. A malformed sequence gives U+FFFD
// and moves one byte, so bad input never stalls or reads past the end.
char32_t DecodeUtf8(std::string_view i_Text, std::size_t& io_Pos);

// True for scripts that break between any two characters (CJK ideographs, kana, fullwidth forms).
bool BreaksAnywhere(char32_t i_CodePoint);

// Lays out i_Text at i_Size; i_MaxWidth <= 0 breaks only at '\n'. Returns the block size
// (widest line, lines x line height; 0 x 0 for empty text). o_Lines, when given, is
// cleared and filled (its capacity is reused).
glm::vec2 LayoutText(std::string_view i_Text, float i_Size, float i_MaxWidth, const IGlyphMetrics& i_Metrics,
                     std::vector<TextLine>* o_Lines = nullptr);

} // namespace vx
