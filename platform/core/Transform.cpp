/*
 * Keeps a tree of poses in which the local values are the stored truth and the world matrix is a
 * cache. Setters change a local value and call MarkDirty, which spreads to the children;
 * LocalToWorld later rebuilds the matrix, asking the parent for its own first. World-space setters
 * convert into the parent's space and store local values only. SetParent keeps both sides of the
 * parent link in step and tells the world when an object joins or leaves the roots or changes its
 * active state.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace vx
{

void Transform::Detach()
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = nullptr;
}

// A null parent makes this a root; otherwise it becomes the last child. Without i_KeepWorld the
// local values stay, so the world pose follows the new parent.
void Transform::SetParent(Transform* i_Parent, bool i_KeepWorld)
{
    // Taking itself or a descendant as parent would close a loop, and walks up the parents would
    // not end.
    if (i_Parent == m_Parent || i_Parent == this || (i_Parent && i_Parent->IsChildOf(this)))
        return;
    // Read before Detach, because all of these depend on the old parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = m_Owner->ActiveInHierarchy();
    const bool wasRoot = m_Parent == nullptr;

    Detach();
    m_Parent = i_Parent;
    if (m_Parent)
        m_Parent->m_Children.push_back(this);

    // Templates stay out of the root list, so moving them does not touch it.
    if (World* w = World::CurrentOrNull(); w && !m_Owner->IsTemplate())
    {
        if (wasRoot && m_Parent)
            w->RemoveRoot(m_Owner);
        else if (!wasRoot && !m_Parent)
            w->AddRoot(m_Owner);
    }

    if (i_KeepWorld)
    {
        if (m_Parent)
        {
            const glm::quat parentRot = m_Parent->Rotation();
            const glm::vec3 parentScale = m_Parent->LossyScale();
            m_LocalPosition = m_Parent->InverseTransformPoint(worldPos);
            m_LocalRotation = glm::inverse(parentRot) * worldRot;
            // World scale 2 under a parent of scale 4 gives local scale 0.5. An axis the parent
            // scales to 0 is divided by 1e-6 instead, so the result stays finite.
            m_LocalScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
        }
        else
        {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
    }
    MarkDirty();

    // Re-parenting under an inactive parent (or out of one) changes what runs.
    const bool isActive = m_Owner->ActiveInHierarchy();
    if (wasActive != isActive && !m_Owner->IsTemplate())
        if (World* w = World::CurrentOrNull())
        {
            if (isActive)
                w->ActivateHierarchy(m_Owner);
            else
                w->DeactivateHierarchy(m_Owner);
        }
}

std::size_t Transform::SiblingIndex() const
{
    if (!m_Parent)
        return 0;
    const auto& s = m_Parent->m_Children;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts the siblings without this one: in A, B, C, moving A to 2 gives B, C, A. Larger
// values mean last, and a root is left as it is.
void Transform::SetSiblingIndex(std::size_t i_Index)
{
    if (!m_Parent)
        return;
    auto& s = m_Parent->m_Children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    i_Index = std::min(i_Index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(i_Index), this);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* i_Ancestor) const
{
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == i_Ancestor)
            return true;
    return false;
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return t;
}

void Transform::MarkDirty()
{
    // A dirty transform's descendants are all dirty already (cleaning one cleans its
    // ancestors first), so a second change before anyone reads the pose stops here. Version()
    // cleans before it answers, which keeps a changed version for every change a reader can see.
    if (m_Dirty)
        return;
    m_Dirty = true;
    ++m_Version;
    for (Transform* c : m_Children)
        c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& i_Value)
{
    m_LocalPosition = i_Value;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& i_Value)
{
    // Keeps the quaternion at unit length, since any other length would distort the matrix built
    // from it.
    m_LocalRotation = glm::normalize(i_Value);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& i_Value)
{
    m_LocalScale = i_Value;
    MarkDirty();
}
void Transform::SetLocalEuler(const glm::vec3& i_Degrees)
{
    SetLocalRotation(glm::quat(glm::radians(i_Degrees)));
}
glm::vec3 Transform::LocalEuler() const
{
    return glm::degrees(glm::eulerAngles(m_LocalRotation));
}

const glm::mat4& Transform::LocalToWorld() const
{
    if (m_Dirty)
    {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) * glm::toMat4(m_LocalRotation) *
                          glm::scale(glm::mat4(1.0f), m_LocalScale);
        // Scale applies first, then rotation, translation and the parent. With scale 2, no
        // rotation and position 1 on x, a local x of 3 becomes 7 in the parent's space.
        m_LocalToWorld = m_Parent ? m_Parent->LocalToWorld() * local : local;
        m_Dirty = false;
    }
    return m_LocalToWorld;
}

glm::mat4 Transform::WorldToLocal() const
{
    // Poses are affine (translation, rotation, scale), so the cheaper affine inverse is exact.
    return glm::affineInverse(LocalToWorld());
}

glm::vec3 Transform::Position() const
{
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const
{
    // Multiplies the rotations up the chain, since the world matrix has scale mixed into its axes.
    glm::quat r = m_LocalRotation;
    for (const Transform* p = m_Parent; p; p = p->m_Parent)
        r = p->m_LocalRotation * r;
    return r;
}

glm::vec3 Transform::LossyScale() const
{
    // A product per axis that ignores rotation, so under rotated, unevenly scaled parents it only
    // approximates the real scale.
    glm::vec3 s = m_LocalScale;
    for (const Transform* p = m_Parent; p; p = p->m_Parent)
        s *= p->m_LocalScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& i_Value)
{
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(i_Value) : i_Value;
    MarkDirty();
}

void Transform::SetRotation(const glm::quat& i_Value)
{
    // Undoes the parent's world rotation: with parent and target both turned 90 degrees about Y,
    // the local rotation is identity.
    m_LocalRotation =
        m_Parent ? glm::normalize(glm::inverse(m_Parent->Rotation()) * i_Value) : glm::normalize(i_Value);
    MarkDirty();
}

void Transform::SetEuler(const glm::vec3& i_Degrees)
{
    SetRotation(glm::quat(glm::radians(i_Degrees)));
}
glm::vec3 Transform::Euler() const
{
    return glm::degrees(glm::eulerAngles(Rotation()));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& i_Local) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(i_Local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& i_World) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(i_World, 1.0f));
}

void Transform::LookAt(const glm::vec3& i_WorldTarget, const glm::vec3& i_Up)
{
    const glm::vec3 dir = i_WorldTarget - Position();
    // A target within 1e-6 units gives no usable direction, and normalizing a zero vector would
    // divide by zero, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    // quatLookAtLH keeps +Z forward, matching Forward().
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), i_Up));
}

std::uint32_t Transform::Version() const
{
    LocalToWorld();
    return m_Version;
}

} // namespace vx
