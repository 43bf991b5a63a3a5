// Small value types shared by the rendering interface, its backends and the scene
// components: resource ids, screen rectangles and the revision counter behind GPU caches.
// Depends on: glm.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace vx
{

// Ids index the registries of RenderResources; 0 is "none".
struct MeshId
{
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const MeshId&) const = default;
};
struct MaterialId
{
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const MaterialId&) const = default;
};
struct TextureId
{
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TextureId&) const = default;
};

// Pixel rectangle, origin at the top left of the screen, y pointing down.
struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Process-wide increasing stamp. Every created or changed mesh, texture and material takes
// a fresh one, so a backend's cache can tell "same id, other content" apart even across
// worlds (a test's second world reuses ids 1, 2, ...).
std::uint64_t NextRenderRevision();

// Colours are RGBA floats in 0..1 everywhere in the rendering layer.
inline glm::vec4 ColorFromBytes(std::uint8_t i_R, std::uint8_t i_G, std::uint8_t i_B, std::uint8_t i_A = 255)
{
    return glm::vec4(i_R, i_G, i_B, i_A) / 255.0f;
}

} // namespace vx
