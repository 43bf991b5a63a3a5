/*
 * Greyness is read from the material alone; the template's value only seeds it.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace vx
{

void Image::SetFillAmount(float i_Amount)
{
    m_FillAmount = std::clamp(i_Amount, 0.0f, 1.0f);
}

float Image::Desaturation() const
{
    return m_Material ? m_Material->GetFloat(UiMaterial::k_Desaturate) : 0.0f;
}

void Image::Awake()
{
    // A material set earlier wins; -1 makes none, 0 still makes one.
    if (m_Desaturate >= 0.0f && !m_Material)
    {
        m_Material = std::make_shared<UiMaterial>();
        m_Material->SetFloat(UiMaterial::k_Desaturate, m_Desaturate);
    }
}

} // namespace vx
