// A trigger volume: a box or a sphere in its object's local space (so the object's scale
// stretches it) that probes report entering and leaving. It has no response, only overlap.
// Depends on: platform/core (Component), glm.
#pragma once

#include "platform/core/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace vx
{

enum class eTriggerShape : std::uint8_t
{
    Box,
    Sphere,
};

class TriggerVolume final : public ComponentT<TriggerVolume>
{
public:
    TriggerVolume() = default;
    TriggerVolume(const TriggerVolume& i_Other);

    eTriggerShape Shape() const { return m_Shape; }
    // Local-space shape: a box of full edge lengths i_Size, or a sphere of radius i_Radius,
    // around i_Center.
    void SetBox(const glm::vec3& i_Center, const glm::vec3& i_Size);
    void SetSphere(const glm::vec3& i_Center, float i_Radius);
    const glm::vec3& Center() const { return m_Center; }
    const glm::vec3& Size() const { return m_Size; }
    float Radius() const { return m_Radius; }

    // Whether a sphere at i_WorldCenter with world radius i_Radius touches the volume.
    // With a scaled object the probe's radius is taken per local axis, which is exact for
    // axis-aligned scale and slightly generous at box corners.
    bool Overlaps(const glm::vec3& i_WorldCenter, float i_Radius) const;
    // World-space bounds, recomputed when the transform moved.
    void WorldBounds(glm::vec3& o_Min, glm::vec3& o_Max) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh() const;

    eTriggerShape m_Shape = eTriggerShape::Box;
    glm::vec3 m_Center{0.0f};
    glm::vec3 m_Size{1.0f};
    float m_Radius = 0.5f;

    // Cache of the world pose, keyed by the transform's version.
    mutable std::uint32_t m_CachedVersion = ~0u;
    mutable bool m_CacheValid = false;
    mutable glm::mat4 m_WorldToLocal{1.0f};
    mutable glm::vec3 m_AxisScale{1.0f};
    mutable glm::vec3 m_Min{0.0f};
    mutable glm::vec3 m_Max{0.0f};
};

} // namespace vx
