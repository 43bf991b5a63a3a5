// Position, rotation and scale of a game object relative to its parent, with the
// hierarchy of children. World poses are computed on demand and cached until a local
// value or an ancestor changes.
// Depends on: glm.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace vx
{

class GameObject;

class Transform
{
public:
    explicit Transform(GameObject* i_Owner) : m_Owner(i_Owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return m_Owner; }

    // Hierarchy
    Transform* Parent() const { return m_Parent; }
    // Keeps the world pose when i_KeepWorld is true, as when a holder adopts a pooled object.
    void SetParent(Transform* i_Parent, bool i_KeepWorld = true);
    const std::vector<Transform*>& Children() const { return m_Children; }
    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* Child(std::size_t i_Index) const { return m_Children[i_Index]; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t i_Index);
    bool IsChildOf(const Transform* i_Ancestor) const;
    Transform* Root();

    // Local pose
    const glm::vec3& LocalPosition() const { return m_LocalPosition; }
    const glm::quat& LocalRotation() const { return m_LocalRotation; }
    const glm::vec3& LocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const glm::vec3& i_Value);
    void SetLocalRotation(const glm::quat& i_Value);
    void SetLocalScale(const glm::vec3& i_Value);
    void SetLocalEuler(const glm::vec3& i_Degrees);
    glm::vec3 LocalEuler() const;

    // World pose
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& i_Value);
    void SetRotation(const glm::quat& i_Value);
    void SetEuler(const glm::vec3& i_Degrees);
    glm::vec3 Euler() const;
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

    glm::vec3 TransformPoint(const glm::vec3& i_Local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& i_World) const;
    void LookAt(const glm::vec3& i_WorldTarget, const glm::vec3& i_Up = glm::vec3(0, 1, 0));

    // Bumped on every change of this transform or an ancestor: cheap change detection
    // for renderers and caches.
    std::uint32_t Version() const;

private:
    friend class World;
    void MarkDirty();
    void Detach();

    GameObject* m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    mutable glm::mat4 m_LocalToWorld{1.0f};
    mutable bool m_Dirty = true;
    std::uint32_t m_Version = 0;
};

} // namespace vx
