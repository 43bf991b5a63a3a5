// The falling copy of a knocked-off voxel: two jumps onto the grinder, hops from node to node
// through its tube (paying at the coin node), then onto the reveal figure or back to its pool.
// Depends on: platform/core, platform/tween (Tween), platform/render (MeshRenderer),
// game/track (VoxelMesh, LevelContext, VoxelCatcher).
#pragma once

#include "game/track/VoxelMesh.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <glm/vec3.hpp>

namespace vx
{
class MeshRenderer;
}

namespace Voxloop
{

class LevelContext;
class VoxelCatcher;

class VoxelDropper : public vx::ComponentT<VoxelDropper>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(VoxelDropper&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("m_MeshFilter", m_MeshFilter);
    }

    using VoxelDropEvent = vx::StaticEvent<VoxelDropper*>;
    using VoxelReachEvent = vx::StaticEvent<>;
    inline static VoxelDropEvent OnVoxelDroppedIntoTheGrinder;
    inline static VoxelReachEvent OnVoxelRechedToCoinPoint;

    static constexpr float k_FirstJumpHeight = 2.25f;
    static constexpr float k_SecondJumpHeight = 0.25f;
    static constexpr float k_JumpSeconds = 1.0f;
    static constexpr float k_HopOffset = 0.12f;
    static constexpr float k_ConstructionFlightSeconds = 0.5f;

    VoxelDropper();

    void Awake() override;

    // i_Level is the level of the figure the voxel fell from; without one it goes straight back.
    void Drop(const VoxelMesh& i_Mesh, float i_Scale, LevelContext* i_Level);
    void GoIntoTube();
    void MoveInTheTube(int i_Index);
    void GotoConstrcutionVoxel(const glm::vec3& i_Position);
    void ReturnToPool();

    static void RaiseVoxelDroppedIntoTheGrinder(VoxelDropper* i_Voxel)
    {
        OnVoxelDroppedIntoTheGrinder.Raise(i_Voxel);
    }
    static void RaiseVoxelRechedToCoinPoint() { OnVoxelRechedToCoinPoint.Raise(); }

    // ---- queries -------------------------------------------------------------------
    const VoxelMesh& ShownMesh() const { return m_Mesh; }
    int TubeIndex() const { return m_TubeIndex; }
    float HopDuration() const { return duration; }
    const glm::vec3& HopTarget() const { return pos; }
    bool IsInTube() const { return m_TubeIndex >= 0; }

    float scale = 1.0f;
    glm::vec3 pos{0.0f};
    float duration = 0.0f;

private:
    // The renderer that shows the falling cube in the look of the voxel it stands for.
    vx::Handle<vx::MeshRenderer> m_MeshFilter;
    void ShowMesh(const VoxelMesh& i_Mesh);
    void JumpToEndPoint();
    void OnHopEnded();
    VoxelCatcher* LiveGrinder() const;

    VoxelMesh m_Mesh;
    VoxelMesh m_OriginalMesh;
    glm::vec3 m_OriginalScale{1.0f};
    int m_RandomIndex = 0;
    glm::vec3 m_DropPosition{0.0f};
    int m_TubeIndex = -1;
    vx::Tween m_Tween;
    vx::Handle<LevelContext> m_Level;
};

} // namespace Voxloop
