// A canvas image: a solid (optionally rounded) rectangle, or a sprite (a PNG under assets/,
// by resource name, "UI/Sprites/Coin" for assets/UI/Sprites/Coin.png), tinted by its colour;
// filled images show part of themselves (a radial pie or a horizontal bar) by fillAmount.
// A material with "_Desaturate" greys the image (disabled looks).
// Depends on: Graphic, UiMaterial.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/UiMaterial.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vx
{

enum class eImageType : std::uint8_t
{
    Simple,
    Filled,
};

enum class eImageFillMethod : std::uint8_t
{
    Radial360,
    Horizontal,
};

enum class eImageFillOrigin : std::uint8_t
{
    // Radial360: where the pie starts. Horizontal: Left fills from the left, Right from the right.
    Top,
    Right,
    Bottom,
    Left,
};

class Image : public ComponentT<Image, Graphic>
{
public:
    static constexpr std::array<const char*, 2> k_TypeNames{"Simple", "Filled"};
    static constexpr std::array<const char*, 2> k_FillMethodNames{"Radial360", "Horizontal"};
    static constexpr std::array<const char*, 4> k_FillOriginNames{"Top", "Right", "Bottom", "Left"};

    friend void RemapFields(Image&, const ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        GraphicFields(v);
        v("sprite", m_Sprite);                            // resource name; empty: a solid rectangle
        v("cornerRadius", m_CornerRadius, k_AtLeastZero); // canvas units, solid rectangles
        v("preserveAspect", m_PreserveAspect);
        // Not "type": a template entry's "type" names the component.
        v("imageType", m_Type, FieldSpec{0, nullptr, k_TypeNames});
        v("fillMethod", m_FillMethod, FieldSpec{0, nullptr, k_FillMethodNames});
        v("fillOrigin", m_FillOrigin, FieldSpec{0, nullptr, k_FillOriginNames});
        v("fillAmount", m_FillAmount, k_AtLeastZero);
        v("fillClockwise", m_FillClockwise);
        v("desaturate", m_Desaturate); // a material of its own with this "_Desaturate"
    }

    const std::string& sprite() const { return m_Sprite; }
    // Empty clears it; a name that names no PNG leaves the image empty (drawn as nothing)
    // and is reported once. Copied into the name's own storage, so swapping between sprites
    // (a button's normal and grey faces) allocates nothing once it holds the longest name.
    void SetSprite(std::string_view i_Name) { m_Sprite.assign(i_Name.data(), i_Name.size()); }
    float cornerRadius() const { return m_CornerRadius; }
    void SetCornerRadius(float i_Radius) { m_CornerRadius = i_Radius; }
    bool preserveAspect() const { return m_PreserveAspect; }
    eImageType type() const { return m_Type; }
    void SetType(eImageType i_Type) { m_Type = i_Type; }
    eImageFillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(eImageFillMethod i_Method) { m_FillMethod = i_Method; }
    eImageFillOrigin fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(eImageFillOrigin i_Origin) { m_FillOrigin = i_Origin; }
    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float i_Amount); // clamped to [0, 1]
    bool fillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool i_Value) { m_FillClockwise = i_Value; }

    // The image's material (none: plain drawing). Shared until someone copies it.
    const std::shared_ptr<UiMaterial>& material() const { return m_Material; }
    void SetMaterial(std::shared_ptr<UiMaterial> i_Material) { m_Material = std::move(i_Material); }
    // "_Desaturate" of the material, 0 without one.
    float Desaturation() const;

    void Awake() override; // makes the material for a template's "desaturate"

private:
    std::string m_Sprite;
    float m_CornerRadius = 0.0f;
    bool m_PreserveAspect = false;
    eImageType m_Type = eImageType::Simple;
    eImageFillMethod m_FillMethod = eImageFillMethod::Radial360;
    eImageFillOrigin m_FillOrigin = eImageFillOrigin::Top;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    float m_Desaturate = -1.0f; // < 0: no material from the template
    std::shared_ptr<UiMaterial> m_Material;
};

} // namespace vx
