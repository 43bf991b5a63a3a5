/*
 * Keeps a resizable list of object handles and computes the box around the positions of those
 * still alive. Changes to the slots advance a revision number, which a camera rig compares with
 * the one it last framed.
 */
#include "platform/render/CameraTargetGroup.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

#include <glm/common.hpp>

namespace vx
{

CameraTargetGroup::CameraTargetGroup() : m_Members(static_cast<std::size_t>(k_DefaultMemberCount)) {}

void CameraTargetGroup::SetMemberCount(int i_Count)
{
    VX_ASSERT(i_Count >= 0, "a camera target group's member count must not be negative");
    m_Members.resize(static_cast<std::size_t>(i_Count));
    // Advances even when the count stays the same, so a rig frames again after any call.
    ++m_Revision;
}

void CameraTargetGroup::SetMember(int i_Index, Transform* i_Member)
{
    VX_ASSERT(
        i_Index >= 0 && i_Index < MemberCount(),
        "a camera target group's member index must be below MemberCount(): grow it with SetMemberCount");
    m_Members[static_cast<std::size_t>(i_Index)].Reset(i_Member ? i_Member->gameObject() : nullptr);
    ++m_Revision;
}

Transform* CameraTargetGroup::Member(int i_Index) const
{
    // Reading out of range gives nullptr, the same answer as an empty slot, whereas SetMember
    // asserts.
    if (i_Index < 0 || i_Index >= MemberCount())
        return nullptr;
    GameObject* go = m_Members[static_cast<std::size_t>(i_Index)].Get();
    return go ? go->transform() : nullptr;
}

bool CameraTargetGroup::Bounds(glm::vec3& o_Min, glm::vec3& o_Max) const
{
    bool any = false;
    for (const Handle<GameObject>& member : m_Members)
    {
        const GameObject* go = member.Get();
        if (!go)
            continue;
        const glm::vec3 p = go->transform()->Position();
        // The first live member seeds both corners, so the caller's old values never widen the
        // box. Members at (1, 0, 0) and (-2, 3, 0) give (-2, 0, 0) to (1, 3, 0); with none live,
        // both outputs stay untouched.
        o_Min = any ? glm::min(o_Min, p) : p;
        o_Max = any ? glm::max(o_Max, p) : p;
        any = true;
    }
    return any;
}

} // namespace vx
