// One frame of draw data, independent of the scene that produced it: camera, ambient
// light, fog, directional lights, instanced batches (one draw per mesh + material batch,
// whatever its instance count) and the 2D overlay. Built by RenderSystem (or by hand in
// tests and tools) and handed to an IRenderer.
// Depends on: RenderTypes, OverlayList, glm.
#pragma once

#include "platform/render/OverlayList.h"
#include "platform/render/RenderTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace vx
{

class RenderResources;

enum class eProjection : std::uint8_t
{
    Perspective,
    Orthographic,
};

// Pure camera maths; the scene's Camera component fills one from its transform.
struct CameraData
{
    eProjection projection = eProjection::Perspective;
    glm::vec3 position{0.0f, 0.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // looks along +Z, up +Y
    float fieldOfView = 60.0f;                  // vertical, degrees
    float orthographicSize = 5.0f;              // half the view height, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Cleared to a vertical gradient (top to bottom); equal colours give a solid fill.
    glm::vec4 backgroundTop{0.19f, 0.30f, 0.47f, 1.0f};
    glm::vec4 backgroundBottom{0.19f, 0.30f, 0.47f, 1.0f};
    bool clear = true;

    glm::mat4 View() const;
    glm::mat4 Projection(float i_Aspect) const;
    // Screen pixels (origin top left) for a world point; z is the view depth (negative:
    // behind the camera).
    glm::vec3 WorldToScreen(const glm::vec3& i_World, const glm::vec2& i_ScreenSize) const;
    // A ray from the camera through a screen pixel: origin and unit direction.
    void ScreenPointToRay(const glm::vec2& i_Screen, const glm::vec2& i_ScreenSize, glm::vec3& o_Origin,
                          glm::vec3& o_Direction) const;
};

// Stored numbers are those of the theme data (there is no 2).
enum class eAmbientMode : std::uint8_t
{
    Skybox = 0,   // no sky is drawn: the three gradient colours scaled by the intensity
    Trilight = 1, // sky above, equator at the horizon, ground below
    Flat = 3,     // one colour from every direction
    Custom = 4,   // left as the gradient colours stand
};

struct AmbientSettings
{
    eAmbientMode mode = eAmbientMode::Trilight;
    float intensity = 1.0f; // skybox mode only
    glm::vec4 skyColor{0.62f, 0.68f, 0.78f, 1.0f};
    glm::vec4 equatorColor{0.47f, 0.48f, 0.52f, 1.0f};
    glm::vec4 groundColor{0.30f, 0.28f, 0.27f, 1.0f};
    glm::vec4 flatColor{0.5f, 0.5f, 0.5f, 1.0f};

    // The sky, equator and ground colours the shader uses for the current mode.
    void Resolve(glm::vec3& o_Sky, glm::vec3& o_Equator, glm::vec3& o_Ground) const;
};

enum class eFogMode : std::uint8_t
{
    Linear,
    Exponential,
    ExponentialSquared,
};

struct FogSettings
{
    bool enabled = false;
    eFogMode mode = eFogMode::Linear;
    glm::vec4 color{0.5333334f, 0.9019608f, 1.0f, 1.0f};
    float start = 50.0f; // linear, view distance in world units
    float end = 200.0f;
    float density = 0.01f; // exponential modes

    // 1 = no fog, 0 = fog colour, for a view distance.
    float Factor(float i_Distance) const;
};

struct RenderEnvironment
{
    AmbientSettings ambient;
    FogSettings fog;
};

enum class eShadowMode : std::uint8_t
{
    None,
    Hard,
    Soft,
};

struct DirectionalLightData
{
    glm::vec3 direction{0.0f, -1.0f, 0.0f}; // the way the light travels, world space, unit
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    eShadowMode shadows = eShadowMode::None;
};

// One instance of a batch. Rotation is glm's quaternion, stored x, y, z, w.
struct InstanceData
{
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 color{1.0f}; // multiplies the material colour
    // Blend shapes 0 and 1 of the mesh, 0..1 (ignored by meshes without them).
    glm::vec2 blendWeights{0.0f};
};

struct DrawBatch
{
    MeshId mesh;
    MaterialId material;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    // Index sub-range of the mesh (a clipped tube draws part of its triangles);
    // indexCount 0 draws the whole mesh.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class RenderFrame
{
public:
    static constexpr std::size_t k_MaxLights = 4;

    CameraData camera;
    RenderEnvironment environment;
    std::vector<DirectionalLightData> lights; // the first k_MaxLights are used
    OverlayList overlay;
    const RenderResources* resources = nullptr;

    // Keeps capacity: a frame rebuilt every frame allocates only while it grows.
    void Clear();
    void Reserve(std::size_t i_Instances, std::size_t i_Batches);

    // Adds a batch with room for i_Count instances and returns where to write them
    // (valid until the next AddBatch).
    InstanceData* AddBatch(MeshId i_Mesh, MaterialId i_Material, std::uint32_t i_Count,
                           std::uint32_t i_FirstIndex = 0, std::uint32_t i_IndexCount = 0);
    // Shrinks the last batch to the instances actually written.
    void TrimLastBatch(std::uint32_t i_Count);

    const std::vector<DrawBatch>& Batches() const { return m_Batches; }
    const std::vector<InstanceData>& Instances() const { return m_Instances; }
    InstanceData* MutableInstances() { return m_Instances.data(); }
    std::uint32_t InstanceCount() const { return static_cast<std::uint32_t>(m_Instances.size()); }

private:
    std::vector<DrawBatch> m_Batches;
    std::vector<InstanceData> m_Instances;
};

} // namespace vx
