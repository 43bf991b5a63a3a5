// A one-shot particle burst simulated on the CPU: all particles leave the origin at once,
// fly under gravity and drag, fade and shrink, and the burst stops when the last one dies.
// Deterministic for a given seed and sequence of steps, so a headless run sees the same
// stops as a windowed one; renderers only draw the instances it writes.
// Depends on: RenderTypes, RenderFrame (InstanceData), Random.
#pragma once

#include "platform/core/Random.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace vx
{

struct ParticleBurstSettings
{
    std::uint32_t count = 16;
    float speedMin = 2.0f;
    float speedMax = 5.0f;
    float lifetimeMin = 0.4f;
    float lifetimeMax = 0.8f;
    glm::vec4 colorStart{1.0f};
    glm::vec4 colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float sizeStart = 0.2f;
    float sizeEnd = 0.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;                     // per second: speed falls by 1 / (1 + drag dt) each step
    glm::vec3 direction{0.0f, 1.0f, 0.0f}; // centre of the emission cone
    float spreadAngle = 180.0f;            // cone half-angle in degrees; 180 = every direction
    float spawnRadius = 0.0f;              // particles start within this distance of the origin
    float spinSpeed = 360.0f;              // max degrees per second each particle turns
    bool billboard = false;                // face the camera (quads) instead of tumbling (cubes)
    MeshId mesh{1};                        // the built-in cube
    MaterialId material{1};                // the built-in default material
};

class ParticleBurst
{
public:
    void Reserve(std::uint32_t i_Count) { m_Particles.reserve(i_Count); }

    // (Re)starts the burst at i_Origin; the seed fixes every particle's draw.
    void Play(const ParticleBurstSettings& i_Settings, const glm::vec3& i_Origin, std::uint64_t i_Seed);
    // Removes every particle without reporting a stop.
    void Clear();
    // Advances by i_Delta seconds. Returns true exactly once per Play: on the step after
    // which no particle is left (the first step for a burst of 0 particles).
    bool Step(float i_Delta);

    bool IsPlaying() const { return m_Playing; }
    std::uint32_t AliveCount() const { return static_cast<std::uint32_t>(m_Particles.size()); }
    const ParticleBurstSettings& Settings() const { return m_Settings; }

    // Writes one instance per live particle; billboards take i_CameraRotation.
    std::uint32_t WriteInstances(InstanceData* o_Out, const glm::quat& i_CameraRotation) const;

private:
    struct Particle
    {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec3 spinAxis;
        float angle;
        float spin;
        float age;
        float lifetime;
    };

    ParticleBurstSettings m_Settings;
    std::vector<Particle> m_Particles;
    Random m_Random;
    bool m_Playing = false;
};

} // namespace vx
