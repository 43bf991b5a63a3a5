/*
 * Simulates one burst of particles from seeded random draws. Play creates them all, Step ages and
 * moves them and reports the end once, and WriteInstances turns the survivors into draw data
 * without changing them. Sizes, colours, gravity and drag are read from the settings copied by
 * Play, so later edits to the caller's settings have no effect on a running burst.
 */
#include "platform/render/ParticleBurst.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace vx
{

namespace
{
// A unit vector inside the cone of half-angle i_Spread (radians) around i_Axis, uniform
// over the cap's area.
glm::vec3 DirectionInCone(Random& io_Random, const glm::vec3& i_Axis, float i_Spread)
{
    const float cosMax = std::cos(i_Spread);
    // Uniform in z means uniform in area on a sphere. A half-angle of 180 degrees gives cosMax =
    // -1 and z from 1 down to -1, the whole sphere; an angle of 0 leaves just the axis.
    const float z = 1.0f - io_Random.Value() * (1.0f - cosMax);
    const float phi = io_Random.Value() * glm::two_pi<float>();
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const glm::vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    // Basis around the axis.
    const glm::vec3 w = glm::length(i_Axis) > 1e-6f ? glm::normalize(i_Axis) : glm::vec3(0, 1, 0);
    // The cross product with a nearly parallel vector would vanish, so an axis close to vertical
    // uses X as its helper.
    const glm::vec3 helper = std::abs(w.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, w));
    const glm::vec3 v = glm::cross(w, u);
    return u * local.x + v * local.y + w * local.z;
}
} // namespace

void ParticleBurst::Play(const ParticleBurstSettings& i_Settings, const glm::vec3& i_Origin,
                         std::uint64_t i_Seed)
{
    m_Settings = i_Settings;
    // Reseeding makes the burst repeatable. The order of draws in the loop is part of that:
    // adding, removing or swapping one changes what the same seed produces.
    m_Random.Seed(i_Seed);
    m_Particles.clear();
    m_Particles.reserve(i_Settings.count);
    const float spread = glm::radians(std::clamp(i_Settings.spreadAngle, 0.0f, 180.0f));
    for (std::uint32_t i = 0; i < i_Settings.count; ++i)
    {
        Particle p;
        const glm::vec3 dir = DirectionInCone(m_Random, i_Settings.direction, spread);
        p.position = i_Origin + dir * (i_Settings.spawnRadius * m_Random.Value());
        p.velocity = dir * m_Random.Range(i_Settings.speedMin, i_Settings.speedMax);
        p.spinAxis = DirectionInCone(m_Random, glm::vec3(0, 1, 0), glm::pi<float>());
        p.angle = m_Random.Value() * glm::two_pi<float>();
        p.spin = glm::radians(m_Random.Range(-i_Settings.spinSpeed, i_Settings.spinSpeed));
        p.age = 0.0f;
        // The floor keeps the division by lifetime in WriteInstances away from zero.
        p.lifetime = std::max(1e-4f, m_Random.Range(i_Settings.lifetimeMin, i_Settings.lifetimeMax));
        m_Particles.push_back(p);
    }
    // Set even for a count of 0, so that the next Step still reports the stop.
    m_Playing = true;
}

void ParticleBurst::Clear()
{
    m_Particles.clear();
    m_Playing = false;
}

bool ParticleBurst::Step(float i_Delta)
{
    if (!m_Playing)
        return false;
    const float dt = std::max(0.0f, i_Delta);
    // Dividing rather than subtracting means a large step cannot reverse the velocity: drag 2 with
    // dt 0.5 gives a factor of 0.5.
    const float dragFactor = 1.0f / (1.0f + std::max(0.0f, m_Settings.drag) * dt);
    for (std::size_t i = 0; i < m_Particles.size();)
    {
        Particle& p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.lifetime)
        {
            // Order does not matter for drawing; swap-removal keeps the step O(n).
            p = m_Particles.back();
            m_Particles.pop_back();
            // i stays put because the particle moved into this slot came from the unvisited end
            // and still needs its step.
            continue;
        }
        p.velocity = (p.velocity + m_Settings.gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        ++i;
    }
    if (m_Particles.empty())
    {
        m_Playing = false;
        return true;
    }
    return false;
}

// o_Out must have room for AliveCount() entries; nothing here checks it.
std::uint32_t ParticleBurst::WriteInstances(InstanceData* o_Out, const glm::quat& i_CameraRotation) const
{
    // A quad faces its +Z; turned half about Y it faces back at the camera.
    const glm::quat facing = i_CameraRotation * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    std::uint32_t n = 0;
    for (const Particle& p : m_Particles)
    {
        // Fraction of life used, which blends size and colour linearly: halfway, a size going from
        // 0.2 to 0 is 0.1.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        InstanceData& out = o_Out[n++];
        out.position = p.position;
        out.scale = glm::vec3(m_Settings.sizeStart + (m_Settings.sizeEnd - m_Settings.sizeStart) * t);
        out.rotation = m_Settings.billboard ? facing : glm::angleAxis(p.angle, p.spinAxis);
        out.color = m_Settings.colorStart + (m_Settings.colorEnd - m_Settings.colorStart) * t;
    }
    return n;
}

} // namespace vx
