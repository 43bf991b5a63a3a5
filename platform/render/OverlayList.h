// The 2D overlay of a frame, drawn after the scene in screen pixels (origin top left, y
// down) in submission order: solid and rounded rectangles, RGBA images with radial or
// horizontal fill and desaturation, and UTF-8 text with shadow and outline. Text bytes live in one arena so a
// frame's overlay allocates nothing once warmed up. Depends on: RenderTypes, glm.
#pragma once

#include "platform/render/RenderTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

enum class eOverlayKind : std::uint8_t
{
    Rect,
    Image,
    Text,
};

enum class eFillMethod : std::uint8_t
{
    None,
    Radial360, // a pie: fillAmount of the full turn is shown (rects and images)
};

enum class eFillOrigin : std::uint8_t
{
    Top,
    Right,
    Bottom,
    Left,
};

enum class eTextAlign : std::uint8_t
{
    Start, // left / top
    Center,
    End, // right / bottom
};

struct OverlayCommand
{
    eOverlayKind kind = eOverlayKind::Rect;
    RectF rect;
    glm::vec4 color{1.0f};
    float rotation = 0.0f;     // degrees, clockwise on screen, about the rect centre (rects, images)
    float cornerRadius = 0.0f; // pixels (rects, images)

    // Image
    TextureId texture;
    RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
    eFillMethod fill = eFillMethod::None;
    eFillOrigin fillOrigin = eFillOrigin::Top;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float desaturate = 0.0f; // 0: as is .. 1: grey (rects and images)

    // Text: laid out inside rect, lines broken at '\n' and, when wrap is set, at the
    // rect's width.
    std::uint32_t textOffset = 0;
    std::uint32_t textLength = 0;
    float fontSize = 32.0f; // pixels
    eTextAlign alignX = eTextAlign::Start;
    eTextAlign alignY = eTextAlign::Start;
    bool wrap = false;
    glm::vec4 shadowColor{0.0f}; // a drop shadow when alpha > 0
    glm::vec2 shadowOffset{0.0f, 2.0f};
    glm::vec4 outlineColor{0.0f}; // an outline around the glyphs when alpha > 0 and width > 0
    float outlineWidth = 0.0f;    // pixels
};

class OverlayList
{
public:
    void Clear();
    void Reserve(std::size_t i_Commands, std::size_t i_TextBytes);

    // Returns the command for the optional fields (fill, desaturation).
    OverlayCommand& AddRect(const RectF& i_Rect, const glm::vec4& i_Color, float i_CornerRadius = 0.0f,
                            float i_Rotation = 0.0f);
    // Returns the command for the optional fields (fill, uv, rotation).
    OverlayCommand& AddImage(const RectF& i_Rect, TextureId i_Texture,
                             const glm::vec4& i_Color = glm::vec4(1.0f));
    OverlayCommand& AddText(const RectF& i_Rect, std::string_view i_Utf8, float i_FontSize,
                            const glm::vec4& i_Color, eTextAlign i_AlignX = eTextAlign::Start,
                            eTextAlign i_AlignY = eTextAlign::Start);

    const std::vector<OverlayCommand>& Commands() const { return m_Commands; }
    std::string_view Text(const OverlayCommand& i_Command) const
    {
        return std::string_view(m_Text).substr(i_Command.textOffset, i_Command.textLength);
    }
    bool Empty() const { return m_Commands.empty(); }

private:
    std::vector<OverlayCommand> m_Commands;
    std::string m_Text;
};

} // namespace vx
