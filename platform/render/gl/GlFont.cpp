/*
 * Rasterises glyphs through SDL_ttf and packs them into one single-channel texture. The font file
 * is kept in memory, a TTF_Font is opened from it for each pixel size on first use, and metrics
 * are cached per code point and size. Measuring needs only those caches, while AtlasGlyph also
 * draws the glyph and uploads it. Open, Close, ResetAtlas and AtlasGlyph make GL calls, so they
 * need the context that owns the texture to be current.
 */
#include "platform/render/gl/GlFont.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace vx
{

namespace
{
constexpr int k_Padding = 2; // empty texels between glyphs, so linear filtering never bleeds
constexpr int k_MinPixels = 4;
constexpr int k_MaxPixels = 256;

std::uint64_t GlyphKey(char32_t i_CodePoint, int i_PixelSize)
{
    // The size goes in the upper 32 bits and the code point in the lower: A at 32 pixels gives
    // 0x2000000041.
    return (static_cast<std::uint64_t>(i_PixelSize) << 32) | static_cast<std::uint64_t>(i_CodePoint);
}
} // namespace

GlFont::~GlFont()
{
    Close();
}

bool GlFont::Open(const FontLocation& i_Font, std::string& o_Error)
{
    // Lets Open be called again on a font already in use.
    Close();
    std::ifstream in(i_Font.path, std::ios::binary);
    if (!in)
    {
        o_Error = "cannot read font file \"" + i_Font.path + "\"";
        return false;
    }
    m_FileData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    m_FaceIndex = i_Font.faceIndex;
    if (!TTF_WasInit())
    {
        if (TTF_Init() != 0)
        {
            o_Error = std::string("SDL_ttf could not start: ") + TTF_GetError();
            m_FileData.clear();
            return false;
        }
        // Remembers that this object started SDL_ttf, so Close shuts it down only in that case.
        m_OwnsTtf = true;
    }
    // Opening one size proves that the file is a usable font; the result stays cached for later
    // use.
    if (!FontFor(32))
    {
        // The message is built before Close, which may shut SDL_ttf down.
        o_Error = "font file \"" + i_Font.path + "\" (face " + std::to_string(i_Font.faceIndex) +
                  ") is not a font SDL_ttf can read: " + TTF_GetError();
        Close();
        return false;
    }

    glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ResetAtlas();
    return true;
}

void GlFont::Close()
{
    // The fonts read from m_FileData and need SDL_ttf running, so they are closed before the data
    // is cleared and before TTF_Quit. Members are reset along the way, so a second call does
    // nothing.
    for (auto& [size, font] : m_Fonts)
        TTF_CloseFont(font);
    m_Fonts.clear();
    m_Glyphs.clear();
    m_FileData.clear();
    if (m_Texture)
    {
        glDeleteTextures(1, &m_Texture);
        m_Texture = 0;
    }
    if (m_OwnsTtf)
    {
        TTF_Quit();
        m_OwnsTtf = false;
    }
}

int GlFont::PixelSize(float i_Size)
{
    // Rounds to whole pixels within the limits: 20.4 gives 20, 1 gives 4 and 300 gives 256.
    // Callers make up the difference by scaling.
    const int px = static_cast<int>(std::lround(i_Size));
    return std::clamp(px, k_MinPixels, k_MaxPixels);
}

TTF_Font* GlFont::FontFor(int i_PixelSize) const
{
    if (m_FileData.empty())
        return nullptr;
    auto it = m_Fonts.find(i_PixelSize);
    if (it != m_Fonts.end())
        return it->second;
    // The memory is not copied, so m_FileData must stay unchanged while a font is open.
    SDL_RWops* rw = SDL_RWFromConstMem(m_FileData.data(), static_cast<int>(m_FileData.size()));
    // The 1 hands the stream over to SDL_ttf, which also frees it when opening fails.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, i_PixelSize, m_FaceIndex) : nullptr;
    if (font)
    {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        m_Fonts.emplace(i_PixelSize, font);
    }
    return font;
}

char32_t GlFont::Substitute(char32_t i_CodePoint, int i_PixelSize) const
{
    TTF_Font* font = FontFor(i_PixelSize);
    // Control characters pass through unchanged, as does everything when no font could be opened.
    if (!font || i_CodePoint < 0x20 || TTF_GlyphIsProvided32(font, i_CodePoint))
        return i_CodePoint;
    return TTF_GlyphIsProvided32(font, 0xFFFD) ? char32_t(0xFFFD) : char32_t('?');
}

// Entries are stored under the requested code point, even when the numbers come from its
// substitute, so the replacement is looked up once per character and size. A failed lookup is
// cached as well, with the default advance.
GlFont::Glyph& GlFont::Metrics(char32_t i_CodePoint, int i_PixelSize) const
{
    const std::uint64_t key = GlyphKey(i_CodePoint, i_PixelSize);
    auto it = m_Glyphs.find(key);
    if (it != m_Glyphs.end())
        return it->second;
    Glyph g;
    if (i_CodePoint >= 0x20)
    {
        if (TTF_Font* font = FontFor(i_PixelSize))
        {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(font, Substitute(i_CodePoint, i_PixelSize), &minx, &maxx, &miny, &maxy,
                                   &advance) == 0)
                g.advance = static_cast<float>(advance);
        }
    }
    return m_Glyphs.emplace(key, g).first->second;
}

float GlFont::Advance(char32_t i_CodePoint, float i_Size) const
{
    const int px = PixelSize(i_Size);
    // Scales from the rounded size back to the requested one: at size 300 the font is opened at
    // 256, so an advance of 128 becomes 150.
    return Metrics(i_CodePoint, px).advance * (i_Size / static_cast<float>(px));
}

float GlFont::Kerning(char32_t i_Previous, char32_t i_CodePoint, float i_Size) const
{
    const int px = PixelSize(i_Size);
    TTF_Font* font = FontFor(px);
    if (!font || i_Previous < 0x20 || i_CodePoint < 0x20)
        return 0.0f;
    // Uses the substitutes, so the spacing matches the glyphs that are drawn.
    const int k =
        TTF_GetFontKerningSizeGlyphs32(font, Substitute(i_Previous, px), Substitute(i_CodePoint, px));
    return static_cast<float>(k) * (i_Size / static_cast<float>(px));
}

float GlFont::LineHeight(float i_Size) const
{
    const int px = PixelSize(i_Size);
    TTF_Font* font = FontFor(px);
    // Without a font, a line is 1.25 times the size.
    return font ? static_cast<float>(TTF_FontLineSkip(font)) * (i_Size / static_cast<float>(px))
                : i_Size * 1.25f;
}

float GlFont::Ascent(float i_Size) const
{
    const int px = PixelSize(i_Size);
    TTF_Font* font = FontFor(px);
    return font ? static_cast<float>(TTF_FontAscent(font)) * (i_Size / static_cast<float>(px)) : i_Size;
}

void GlFont::ResetAtlas()
{
    // Cached metrics stay valid; only the atlas positions are lost. Texture coordinates taken from
    // glyphs before this call no longer match the texture.
    for (auto& [key, g] : m_Glyphs)
        g.inAtlas = false;
    // The atlas starts cleared, with a white block at the top left for solid shapes.
    m_Scratch.assign(static_cast<std::size_t>(k_AtlasSize) * k_AtlasSize, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            m_Scratch[static_cast<std::size_t>(y * k_AtlasSize + x)] = 255;
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    // Rows are tightly packed single bytes, while GL assumes rows aligned to four bytes by
    // default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, k_AtlasSize, k_AtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 m_Scratch.data());
    m_Scratch.clear();
    // Packing starts to the right of the white block, at x = 6 on a shelf already 4 high, so no
    // glyph overwrites it.
    m_ShelfX = 4 + k_Padding;
    m_ShelfY = 0;
    m_ShelfHeight = 4;
}

// Returns null only when the atlas has no room. A glyph with nothing to draw comes back as an
// entry, and its advance still counts.
const GlFont::Glyph* GlFont::AtlasGlyph(char32_t i_CodePoint, int i_PixelSize)
{
    Glyph& g = Metrics(i_CodePoint, i_PixelSize);
    if (g.inAtlas || i_CodePoint < 0x20)
        return &g;
    TTF_Font* font = FontFor(i_PixelSize);
    const char32_t drawn = Substitute(i_CodePoint, i_PixelSize);
    SDL_Surface* surface =
        font ? TTF_RenderGlyph32_Blended(font, drawn, SDL_Color{255, 255, 255, 255}) : nullptr;
    if (!surface)
    {
        g.inAtlas = true; // nothing to draw; do not retry every frame
        g.width = g.height = 0;
        return &g;
    }
    // The surface spans the line height and starts at the pen, or at the ink when the
    // glyph reaches left of the pen; keep only the ink box.
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font, drawn, &minx, &maxx, &miny, &maxy, &advance);
    SDL_LockSurface(surface);
    // Starts as an inverted box, so the first inked pixel sets all four sides and x1 stays -1 if
    // there is none.
    int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
    auto alphaAt = [surface](int x, int y)
    {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        // Blended glyph surfaces are 32-bit ARGB with alpha in the top byte. The colour is plain
        // white, so alpha alone carries the shape.
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alphaAt(x, y))
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A glyph without ink, such as a space, is marked as done with an empty box, so it is not
    // rendered again.
    if (x1 < 0)
    {
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        g.inAtlas = true;
        g.width = g.height = 0;
        return &g;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (m_ShelfX + w + k_Padding > k_AtlasSize)
    {
        m_ShelfX = 0;
        // Glyphs fill shelves from left to right, and a new shelf starts below the tallest glyph
        // of the last one: a shelf at y = 0 that is 30 high puts the next at y = 32.
        m_ShelfY += m_ShelfHeight + k_Padding;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + h > k_AtlasSize || w > k_AtlasSize)
    {
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        // The glyph stays unmarked, so it can be requested again once ResetAtlas has made room.
        return nullptr; // full
    }
    m_Scratch.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m_Scratch[static_cast<std::size_t>(y * w + x)] = alphaAt(x0 + x, y0 + y);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);

    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, m_ShelfX, m_ShelfY, w, h, GL_RED, GL_UNSIGNED_BYTE, m_Scratch.data());
    ++m_GlyphUploads;
    const float inv = 1.0f / static_cast<float>(k_AtlasSize);
    // Distance from the pen to the ink. With minx = -2 the surface starts at the ink, x0 is 0 and
    // the offset is -2; with minx = 3 it starts at the pen, and x0 alone gives the offset.
    g.offsetX = std::min(0, minx) + x0;
    // Measured from the top of the rendered surface, not from the baseline.
    g.offsetY = y0;
    g.width = w;
    g.height = h;
    // The coordinates cover just the ink box; the padding stays outside.
    g.u0 = static_cast<float>(m_ShelfX) * inv;
    g.v0 = static_cast<float>(m_ShelfY) * inv;
    g.u1 = static_cast<float>(m_ShelfX + w) * inv;
    g.v1 = static_cast<float>(m_ShelfY + h) * inv;
    g.inAtlas = true;
    m_ShelfX += w + k_Padding;
    m_ShelfHeight = std::max(m_ShelfHeight, h);
    return &g;
}

} // namespace vx
