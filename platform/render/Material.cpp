/*
 * Stores a material's render state and a list of named, typed properties whose starting set
 * depends on the shader. Setters and getters go through one lookup by name and then check the
 * type, so a wrong name or type is reported by a false return or a default value. Changes that
 * succeed end in Touch(), while rejected ones leave the material as it was.
 */
#include "platform/render/Material.h"

namespace vx
{

Material::Material(std::string i_Name, eShader i_Shader) : m_Name(std::move(i_Name)), m_Shader(i_Shader)
{
    using T = eMaterialPropertyType;
    m_Properties.push_back({std::string(k_PropColor), T::Color, glm::vec4(1.0f), {}});
    // Other shaders start without these three, so setting one of them there returns false until
    // DeclareProperty adds it.
    if (i_Shader == eShader::Lit)
    {
        m_Properties.push_back({std::string(k_PropEmission), T::Color, glm::vec4(0, 0, 0, 1), {}});
        m_Properties.push_back({std::string(k_PropGlossiness), T::Float, glm::vec4(0.3f, 0, 0, 0), {}});
        m_Properties.push_back({std::string(k_PropEdgeDarken), T::Float, glm::vec4(0.0f), {}});
    }
    m_Properties.push_back({std::string(k_PropMainTex), T::Texture, glm::vec4(0.0f), {}});
    m_Properties.push_back({std::string(k_PropMainTexST), T::Vector, glm::vec4(1, 1, 0, 0), {}});
    Touch();
}

void Material::SetName(std::string i_Name)
{
    m_Name = std::move(i_Name);
    Touch();
}

void Material::SetBlendMode(eBlendMode i_Mode)
{
    m_Blend = i_Mode;
    Touch();
}

void Material::SetCullMode(eCullMode i_Mode)
{
    m_Cull = i_Mode;
    Touch();
}

void Material::SetFogEnabled(bool i_Fog)
{
    m_Fog = i_Fog;
    Touch();
}

void Material::SetRenderQueue(int i_Queue)
{
    m_Queue = i_Queue;
    Touch();
}

const Material::Property* Material::Find(std::string_view i_Name) const
{
    // A linear search that returns the first match. The pointer refers into the vector, so it must
    // not be kept across a DeclareProperty call that may reallocate it.
    for (const Property& p : m_Properties)
        if (p.name == i_Name)
            return &p;
    return nullptr;
}

Material::Property* Material::FindMutable(std::string_view i_Name)
{
    // Casting const away is sound here because this method is itself non-const, so the properties
    // it reaches are modifiable.
    return const_cast<Property*>(Find(i_Name));
}

bool Material::SetFloat(std::string_view i_Name, float i_Value)
{
    Property* p = FindMutable(i_Name);
    if (!p || p->type != eMaterialPropertyType::Float)
        return false;
    // A float lives in x with the rest zeroed: 0.3 is stored as (0.3, 0, 0, 0), and GetFloat reads
    // x back.
    p->value = glm::vec4(i_Value, 0, 0, 0);
    Touch();
    return true;
}

bool Material::SetVector(std::string_view i_Name, const glm::vec4& i_Value)
{
    Property* p = FindMutable(i_Name);
    // Colours are accepted as vectors too, but SetColor refuses a plain Vector property; the
    // getters follow the same one-way rule.
    if (!p || (p->type != eMaterialPropertyType::Vector && p->type != eMaterialPropertyType::Color))
        return false;
    p->value = i_Value;
    Touch();
    return true;
}

bool Material::SetColor(std::string_view i_Name, const glm::vec4& i_Value)
{
    Property* p = FindMutable(i_Name);
    if (!p || p->type != eMaterialPropertyType::Color)
        return false;
    p->value = i_Value;
    Touch();
    return true;
}

bool Material::SetTexture(std::string_view i_Name, TextureId i_Texture)
{
    Property* p = FindMutable(i_Name);
    if (!p || p->type != eMaterialPropertyType::Texture)
        return false;
    p->texture = i_Texture;
    Touch();
    return true;
}

float Material::GetFloat(std::string_view i_Name, float i_Default) const
{
    const Property* p = Find(i_Name);
    return p && p->type == eMaterialPropertyType::Float ? p->value.x : i_Default;
}

glm::vec4 Material::GetVector(std::string_view i_Name, const glm::vec4& i_Default) const
{
    const Property* p = Find(i_Name);
    return p && (p->type == eMaterialPropertyType::Vector || p->type == eMaterialPropertyType::Color)
               ? p->value
               : i_Default;
}

glm::vec4 Material::GetColor(std::string_view i_Name, const glm::vec4& i_Default) const
{
    const Property* p = Find(i_Name);
    return p && p->type == eMaterialPropertyType::Color ? p->value : i_Default;
}

TextureId Material::GetTexture(std::string_view i_Name) const
{
    const Property* p = Find(i_Name);
    // A missing name, a type mismatch and a texture never set all give the same default id.
    return p && p->type == eMaterialPropertyType::Texture ? p->texture : TextureId{};
}

void Material::DeclareProperty(std::string i_Name, eMaterialPropertyType i_Type, const glm::vec4& i_Default)
{
    // Declaring an existing name retypes it in place and overwrites its value, which keeps names
    // unique for Find. Its texture id is left alone.
    if (Property* p = FindMutable(i_Name))
    {
        p->type = i_Type;
        p->value = i_Default;
    }
    else
    {
        // The name can be moved from here because the lookup above has already finished with it.
        m_Properties.push_back({std::move(i_Name), i_Type, i_Default, {}});
    }
    Touch();
}

} // namespace vx
