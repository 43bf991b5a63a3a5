/*
 * Records overlay draws as a flat command list, with the text of all commands packed into one
 * string. A text command stores an offset and length into that string, which Text() turns back
 * into a view.
 */
#include "platform/render/OverlayList.h"

namespace vx
{

void OverlayList::Clear()
{
    // Both go together, because offsets in old commands would point into text that no longer
    // exists.
    m_Commands.clear();
    m_Text.clear();
}

void OverlayList::Reserve(std::size_t i_Commands, std::size_t i_TextBytes)
{
    m_Commands.reserve(i_Commands);
    m_Text.reserve(i_TextBytes);
}

OverlayCommand& OverlayList::AddRect(const RectF& i_Rect, const glm::vec4& i_Color, float i_CornerRadius,
                                     float i_Rotation)
{
    // The returned reference lasts only until the next Add call or Clear, as growing the vector
    // may move the commands.
    OverlayCommand& c = m_Commands.emplace_back();
    c.kind = eOverlayKind::Rect;
    c.rect = i_Rect;
    c.color = i_Color;
    c.cornerRadius = i_CornerRadius;
    c.rotation = i_Rotation;
    return c;
}

OverlayCommand& OverlayList::AddImage(const RectF& i_Rect, TextureId i_Texture, const glm::vec4& i_Color)
{
    OverlayCommand& c = m_Commands.emplace_back();
    c.kind = eOverlayKind::Image;
    c.rect = i_Rect;
    c.texture = i_Texture;
    c.color = i_Color;
    return c;
}

OverlayCommand& OverlayList::AddText(const RectF& i_Rect, std::string_view i_Utf8, float i_FontSize,
                                     const glm::vec4& i_Color, eTextAlign i_AlignX, eTextAlign i_AlignY)
{
    OverlayCommand& c = m_Commands.emplace_back();
    c.kind = eOverlayKind::Text;
    c.rect = i_Rect;
    c.color = i_Color;
    // Must be read before the append below. With 5 bytes stored, adding "abc" gives offset 5 and
    // length 3, counted in bytes rather than characters.
    c.textOffset = static_cast<std::uint32_t>(m_Text.size());
    c.textLength = static_cast<std::uint32_t>(i_Utf8.size());
    c.fontSize = i_FontSize;
    c.alignX = i_AlignX;
    c.alignY = i_AlignY;
    m_Text.append(i_Utf8);
    return c;
}

} // namespace vx
