/*
 * Tests a sphere against a box or sphere that lives in an object's local space by carrying the
 * probe's centre into that space, so rotation and scale need no separate handling. Refresh derives
 * the inverse matrix, the axis lengths and the world bounds from the transform; both queries call
 * it first, and the shape setters make it run again.
 */
#include "platform/physics/TriggerVolume.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace vx
{

// The cache is left at its defaults, because the other object's pose says nothing about this
// one's.
TriggerVolume::TriggerVolume(const TriggerVolume& i_Other)
    : ComponentT<TriggerVolume>(i_Other), m_Shape(i_Other.m_Shape), m_Center(i_Other.m_Center),
      m_Size(i_Other.m_Size), m_Radius(i_Other.m_Radius)
{
}

void TriggerVolume::SetBox(const glm::vec3& i_Center, const glm::vec3& i_Size)
{
    m_Shape = eTriggerShape::Box;
    m_Center = i_Center;
    m_Size = glm::abs(i_Size);
    m_CacheValid = false;
}

void TriggerVolume::SetSphere(const glm::vec3& i_Center, float i_Radius)
{
    m_Shape = eTriggerShape::Sphere;
    m_Center = i_Center;
    m_Radius = std::fabs(i_Radius);
    m_CacheValid = false;
}

void TriggerVolume::Refresh() const
{
    const Transform* t = transform();
    const std::uint32_t version = t->Version();
    // The version catches a moved transform, the flag a changed shape; neither alone would notice
    // both.
    if (m_CacheValid && version == m_CachedVersion)
        return;
    m_CachedVersion = version;
    m_CacheValid = true;

    const glm::mat4& toWorld = t->LocalToWorld();
    m_WorldToLocal = glm::inverse(toWorld);
    // Length of each local axis in world units.
    m_AxisScale = glm::vec3(glm::length(glm::vec3(toWorld[0])), glm::length(glm::vec3(toWorld[1])),
                            glm::length(glm::vec3(toWorld[2])));

    const glm::vec3 half = m_Shape == eTriggerShape::Box ? m_Size * 0.5f : glm::vec3(m_Radius);
    // Bounds of the transformed local box: centre plus the absolute axes times the half sizes.
    const glm::vec3 c = glm::vec3(toWorld * glm::vec4(m_Center, 1.0f));
    const glm::mat3 axes(toWorld);
    glm::vec3 extent(0.0f);
    // With half sizes of 1 and a 45 degree turn about z, the x extent is 0.707 + 0.707 = 1.414.
    for (int col = 0; col < 3; ++col)
        extent += glm::abs(axes[col]) * half[col];
    m_Min = c - extent;
    m_Max = c + extent;
}

void TriggerVolume::WorldBounds(glm::vec3& o_Min, glm::vec3& o_Max) const
{
    Refresh();
    o_Min = m_Min;
    o_Max = m_Max;
}

bool TriggerVolume::Overlaps(const glm::vec3& i_WorldCenter, float i_Radius) const
{
    Refresh();
    const glm::vec3 p = glm::vec3(m_WorldToLocal * glm::vec4(i_WorldCenter, 1.0f)) - m_Center;
    // The probe's radius measured in local units along each axis.
    const glm::vec3 r = glm::vec3(i_Radius) / glm::max(m_AxisScale, glm::vec3(1e-6f));
    if (m_Shape == eTriggerShape::Box)
    {
        // A box of size 2 under scale 2 and a probe of radius 1 give 1 + 0.5 = 1.5 local units,
        // which is 3 in the world.
        const glm::vec3 reach = m_Size * 0.5f + r;
        return std::fabs(p.x) <= reach.x && std::fabs(p.y) <= reach.y && std::fabs(p.z) <= reach.z;
    }
    const glm::vec3 reach = glm::vec3(m_Radius) + r;
    // Dividing by the reach turns the ellipsoid into a unit sphere; the floor avoids dividing by
    // zero.
    const glm::vec3 q = p / glm::max(reach, glm::vec3(1e-6f));
    return glm::dot(q, q) <= 1.0f;
}

void TriggerVolume::OnEnable()
{
    PhysicsWorld::Current().AddVolume(this);
}

void TriggerVolume::OnDisable()
{
    if (PhysicsWorld* physics = PhysicsWorld::CurrentOrNull())
        physics->RemoveVolume(this);
}

} // namespace vx
