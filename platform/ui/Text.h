// A canvas text: UTF-8 (Chinese included) in the one UI font, aligned in its rect, with an
// optional outline and drop shadow; auto-size shrinks the font (down to fontSizeMin) until
// the text fits its rect. Rendered strings are cached by the renderer, so a frame whose texts
// are unchanged uploads and allocates nothing.
// Depends on: Graphic.
#pragma once

#include "platform/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <array>
#include <string>
#include <string_view>

namespace vx
{

enum class eTextAnchor : std::uint8_t
{
    Start, // left / top
    Center,
    End, // right / bottom
};

class Text : public ComponentT<Text, Graphic>
{
public:
    static constexpr std::array<const char*, 3> k_AnchorNames{"Start", "Center", "End"};

    friend void RemapFields(Text&, const ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        GraphicFields(v);
        v("text", m_Text);
        v("fontSize", m_FontSize, k_Positive); // canvas units
        v("fontSizeMin", m_FontSizeMin, k_Positive);
        v("autoSize", m_AutoSize);
        v("wrap", m_Wrap);
        v("alignX", m_AlignX, FieldSpec{0, nullptr, k_AnchorNames});
        v("alignY", m_AlignY, FieldSpec{0, nullptr, k_AnchorNames});
        v("outlineColor", m_OutlineColor);                // alpha 0: no outline
        v("outlineWidth", m_OutlineWidth, k_AtLeastZero); // canvas units
        v("shadowColor", m_ShadowColor);                  // alpha 0: no shadow
        v("shadowOffset", m_ShadowOffset);                // canvas units, y up
    }

    const std::string& text() const { return m_Text; }
    // Assigning the same text changes nothing (no re-layout, no upload).
    void SetText(std::string_view i_Text);
    float fontSize() const { return m_FontSize; }
    void SetFontSize(float i_Size) { m_FontSize = i_Size; }
    float fontSizeMin() const { return m_FontSizeMin; }
    bool autoSize() const { return m_AutoSize; }
    void SetAutoSize(bool i_Value) { m_AutoSize = i_Value; }
    bool wrap() const { return m_Wrap; }
    eTextAnchor alignX() const { return m_AlignX; }
    eTextAnchor alignY() const { return m_AlignY; }
    void SetAlignment(eTextAnchor i_X, eTextAnchor i_Y)
    {
        m_AlignX = i_X;
        m_AlignY = i_Y;
    }
    const glm::vec4& outlineColor() const { return m_OutlineColor; }
    void SetOutlineColor(const glm::vec4& i_Color) { m_OutlineColor = i_Color; }
    float outlineWidth() const { return m_OutlineWidth; }
    void SetOutlineWidth(float i_Width) { m_OutlineWidth = i_Width; }
    const glm::vec4& shadowColor() const { return m_ShadowColor; }
    glm::vec2 shadowOffset() const { return m_ShadowOffset; }
    void SetShadow(const glm::vec4& i_Color, glm::vec2 i_Offset)
    {
        m_ShadowColor = i_Color;
        m_ShadowOffset = i_Offset;
    }

    // Changes whenever the text changes: caches key on it.
    std::uint64_t Revision() const { return m_Revision; }

    // Auto-size's last fit (pixels), kept so an unchanged text is not measured every frame.
    struct FitCache
    {
        std::uint64_t revision = 0;
        float width = -1.0f, height = -1.0f, preferred = -1.0f;
        float size = 0.0f;
    };
    FitCache& Fit() const { return m_Fit; }

private:
    std::string m_Text;
    float m_FontSize = 48.0f;
    float m_FontSizeMin = 20.0f;
    bool m_AutoSize = false;
    bool m_Wrap = false;
    eTextAnchor m_AlignX = eTextAnchor::Center;
    eTextAnchor m_AlignY = eTextAnchor::Center;
    glm::vec4 m_OutlineColor{0.0f};
    float m_OutlineWidth = 0.0f;
    glm::vec4 m_ShadowColor{0.0f};
    glm::vec2 m_ShadowOffset{0.0f, -4.0f};
    std::uint64_t m_Revision = 1;
    mutable FitCache m_Fit;
};

} // namespace vx
