// A shared material: a shader kind, render state, and named properties ("_Color",
// "_EmissionColor", ...) declared by the shader. Every renderer that uses a material reads
// it at draw time, so setting a property once recolours all of them (themes rely on this).
// Depends on: RenderTypes, glm.
#pragma once

#include "platform/render/RenderTypes.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

// The shaders a backend implements. Each declares its properties (see Material.cpp).
enum class eShader : std::uint8_t
{
    // Trilight/flat ambient + directional lights + fog. _Color, _EmissionColor, _Glossiness,
    // _EdgeDarken (soft dark rim on cube faces), _MainTex, _MainTex_ST.
    Lit,
    // Colour x texture x vertex colour, fogged. _Color, _MainTex, _MainTex_ST.
    Unlit,
};

enum class eBlendMode : std::uint8_t
{
    Opaque,
    Transparent, // alpha blended, drawn after the opaque batches, no depth writes
    Additive,
};

enum class eCullMode : std::uint8_t
{
    Back,
    Off,
};

enum class eMaterialPropertyType : std::uint8_t
{
    Float,
    Vector,
    Color,
    Texture,
};

// Well-known property names.
inline constexpr std::string_view k_PropColor = "_Color";
inline constexpr std::string_view k_PropEmission = "_EmissionColor";
inline constexpr std::string_view k_PropGlossiness = "_Glossiness";
inline constexpr std::string_view k_PropEdgeDarken = "_EdgeDarken";
inline constexpr std::string_view k_PropMainTex = "_MainTex";
inline constexpr std::string_view k_PropMainTexST = "_MainTex_ST";

class Material
{
public:
    struct Property
    {
        std::string name;
        eMaterialPropertyType type = eMaterialPropertyType::Float;
        glm::vec4 value{0.0f}; // Float: x; Vector and Color: xyzw
        TextureId texture;
    };

    Material(std::string i_Name, eShader i_Shader);

    const std::string& Name() const { return m_Name; }
    void SetName(std::string i_Name);
    eShader Shader() const { return m_Shader; }

    eBlendMode BlendMode() const { return m_Blend; }
    void SetBlendMode(eBlendMode i_Mode);
    eCullMode CullMode() const { return m_Cull; }
    void SetCullMode(eCullMode i_Mode);
    bool FogEnabled() const { return m_Fog; }
    void SetFogEnabled(bool i_Fog);
    // Draw order among batches of the same blend class; lower first.
    int RenderQueue() const { return m_Queue; }
    void SetRenderQueue(int i_Queue);

    bool HasProperty(std::string_view i_Name) const { return Find(i_Name) != nullptr; }
    const std::vector<Property>& Properties() const { return m_Properties; }
    const Property* Find(std::string_view i_Name) const;

    // Setters change a property the shader declares and return false (changing nothing)
    // for an unknown name or a property of another type; a colour may also be set
    // through SetVector.
    bool SetFloat(std::string_view i_Name, float i_Value);
    bool SetVector(std::string_view i_Name, const glm::vec4& i_Value);
    bool SetColor(std::string_view i_Name, const glm::vec4& i_Value);
    // An empty id clears the texture.
    bool SetTexture(std::string_view i_Name, TextureId i_Texture);

    float GetFloat(std::string_view i_Name, float i_Default = 0.0f) const;
    glm::vec4 GetVector(std::string_view i_Name, const glm::vec4& i_Default = glm::vec4(0.0f)) const;
    glm::vec4 GetColor(std::string_view i_Name, const glm::vec4& i_Default = glm::vec4(1.0f)) const;
    TextureId GetTexture(std::string_view i_Name) const;

    // Shorthands for the main colour.
    glm::vec4 Color() const { return GetColor(k_PropColor); }
    void SetColor(const glm::vec4& i_Value) { SetColor(k_PropColor, i_Value); }

    // Changes with every set: backends re-read the material only when it moved.
    std::uint64_t Revision() const { return m_Revision; }

    // Adds a property the shader does not declare (game-specific values a theme may carry).
    void DeclareProperty(std::string i_Name, eMaterialPropertyType i_Type, const glm::vec4& i_Default);

private:
    Property* FindMutable(std::string_view i_Name);
    void Touch() { m_Revision = NextRenderRevision(); }

    std::string m_Name;
    eShader m_Shader;
    eBlendMode m_Blend = eBlendMode::Opaque;
    eCullMode m_Cull = eCullMode::Back;
    bool m_Fog = true;
    int m_Queue = 0;
    std::vector<Property> m_Properties;
    std::uint64_t m_Revision = 0;
};

} // namespace vx
