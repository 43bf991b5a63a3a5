// A set of world points a camera rig keeps in view: member transforms (held by their
// objects, so a destroyed member simply drops out) and the world box around the live ones.
// Depends on: Component, Object (Handle).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace vx
{

class GameObject;
class Transform;

class CameraTargetGroup final : public ComponentT<CameraTargetGroup>
{
public:
    static constexpr int k_DefaultMemberCount = 4;

    CameraTargetGroup();

    int MemberCount() const { return static_cast<int>(m_Members.size()); }
    // Grows or shrinks the slot list; new slots are empty.
    void SetMemberCount(int i_Count);
    // An empty slot (nullptr) is skipped by Bounds.
    void SetMember(int i_Index, Transform* i_Member);
    Transform* Member(int i_Index) const;

    // The world box of the live members; false when none is live.
    bool Bounds(glm::vec3& o_Min, glm::vec3& o_Max) const;
    // Changes with every SetMember, so a rig knows when to frame again.
    std::uint32_t Revision() const { return m_Revision; }

private:
    std::vector<Handle<GameObject>> m_Members;
    std::uint32_t m_Revision = 0;
};

} // namespace vx
