// One font for all text, drawn through SDL2_ttf at whole pixel sizes, with a glyph cache
// in a single-channel atlas texture that glyphs join as they are first drawn. Also the
// text metrics of the GL renderer (advances, kerning, line height).
// Depends on: SDL2_ttf, OpenGL ES 3, TextLayout (IGlyphMetrics), FontLocator.
#pragma once

#include "platform/render/TextLayout.h"
#include "platform/render/gl/FontLocator.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace vx
{

class GlFont final : public IGlyphMetrics
{
public:
    static constexpr int k_AtlasSize = 1024;

    struct Glyph
    {
        float advance = 0.0f; // pixels at the glyph's whole pixel size
        int offsetX = 0;      // ink box relative to the pen and the line top
        int offsetY = 0;
        int width = 0; // 0: nothing to draw (space, control)
        int height = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool inAtlas = false;
    };

    GlFont() = default;
    ~GlFont() override;
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    // Needs a current GL context (creates the atlas texture).
    bool Open(const FontLocation& i_Font, std::string& o_Error);
    void Close();
    bool IsOpen() const { return !m_FileData.empty(); }

    float Advance(char32_t i_CodePoint, float i_Size) const override;
    float Kerning(char32_t i_Previous, char32_t i_CodePoint, float i_Size) const override;
    float LineHeight(float i_Size) const override;
    float Ascent(float i_Size) const;

    // The whole pixel size glyphs of i_Size are drawn at.
    static int PixelSize(float i_Size);
    // The glyph with its ink in the atlas; nullptr when the atlas is full (the caller
    // draws what it has, calls ResetAtlas and asks again).
    const Glyph* AtlasGlyph(char32_t i_CodePoint, int i_PixelSize);
    void ResetAtlas();
    unsigned AtlasTexture() const { return m_Texture; }
    // Glyphs copied into the atlas so far.
    std::uint64_t GlyphUploads() const { return m_GlyphUploads; }
    // Atlas coordinates of a white texel (solid rectangles share the atlas texture).
    float WhiteU() const { return 2.0f / k_AtlasSize; }
    float WhiteV() const { return 2.0f / k_AtlasSize; }

private:
    TTF_Font* FontFor(int i_PixelSize) const;
    Glyph& Metrics(char32_t i_CodePoint, int i_PixelSize) const;
    char32_t Substitute(char32_t i_CodePoint, int i_PixelSize) const;

    std::vector<unsigned char> m_FileData; // the font file, shared by every size
    int m_FaceIndex = 0;
    mutable std::map<int, TTF_Font*> m_Fonts;
    mutable std::unordered_map<std::uint64_t, Glyph> m_Glyphs;
    std::vector<std::uint8_t> m_Scratch;
    unsigned m_Texture = 0;
    int m_ShelfX = 0;
    int m_ShelfY = 0;
    int m_ShelfHeight = 0;
    std::uint64_t m_GlyphUploads = 0;
    bool m_OwnsTtf = false;
};

} // namespace vx
