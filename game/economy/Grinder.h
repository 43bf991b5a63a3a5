// The machine at the bottom of the level: landing points, tube path and exits of the falling
// voxels, the reveal figures' creation and exit points, and the coin credit paid out on every
// coin-node event. It follows the end of the track down as segments are added.
// Depends on: platform/core, platform/tween (Tween), game/track (VoxelCatcher, TubePathNode,
// LevelContext).
#pragma once

#include "game/track/VoxelCatcher.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <glm/vec3.hpp>

#include <vector>

namespace vx
{
class Transform;
}

namespace Voxloop
{

class LevelContext;
class TubePathNode;

class Grinder : public vx::ComponentT<Grinder, VoxelCatcher>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(Grinder&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("FirstHitPoints", FirstHitPoints, vx::NonEmpty("a list of at least one landing point"));
        v("EndPoints", EndPoints, vx::NonEmpty("a list of at least one tube entry"));
        v("TubePath", TubePath, vx::NonEmpty("a list of at least one tube node"));
        v("ConstructionTargetCreationPosition", ConstructionTargetCreationPosition);
        v("ConstructionTargetExitPosition", ConstructionTargetExitPosition);
        v("m_CoinSpawnPoints", m_CoinSpawnPoints);
        v("m_BottomCameraTarget", m_BottomCameraTarget);
    }

    static constexpr float k_MoveSeconds = 1.0f;
    static constexpr int k_EventsPerDecorativeCoin = 4;

    // ---- template ------------------------------------------------------------------
    std::vector<vx::Transform*> FirstHitPoints;
    std::vector<vx::Handle<TubePathNode>> TubePath;
    std::vector<vx::Transform*> EndPoints;
    vx::Transform* ConstructionTargetCreationPosition = nullptr;
    vx::Transform* ConstructionTargetExitPosition = nullptr;

    // ---- lifecycle -----------------------------------------------------------------
    void OnEnable() override;
    void OnDisable() override;

    // ---- what the falling voxels read (VoxelCatcher) -----------------------------------
    const std::vector<vx::Transform*>& FirstLandingPoints() const override { return FirstHitPoints; }
    const std::vector<vx::Transform*>& SecondLandingPoints() const override { return EndPoints; }
    const std::vector<vx::Handle<TubePathNode>>& TubeNodes() const override { return TubePath; }

    // ---- operations ----------------------------------------------------------------
    // The level whose coin credit and income the grinder pays out.
    void SetOwningLevel(LevelContext* i_Level);
    void Setup(vx::Transform* i_LevelEndTransform);
    void MoveToPosition(vx::Transform* i_LevelEndTransform);
    void HandleVoxelReachedToCoinPoint();

    float CoinCounter() const { return m_CoinCounter; }
    int CoinVFXCounter() const { return m_CoinVFXCounter; }
    const glm::vec3& SpawnPosition() const { return m_SpawnPosition; }
    const std::vector<vx::Transform*>& CoinSpawnPoints() const { return m_CoinSpawnPoints; }
    // The lowest framing point of the track, riding with the grinder as the track grows.
    vx::Transform* BottomCameraTarget() const { return m_BottomCameraTarget; }
    // Whether the grinder is still on its way to the track's end.
    bool IsMoving() const { return m_MoveTween.IsActive(); }

private:
    vx::Handle<LevelContext> m_Level;
    std::vector<vx::Transform*> m_CoinSpawnPoints;
    vx::Transform* m_BottomCameraTarget = nullptr;
    float m_CoinCounter = 0.0f;
    int m_CoinVFXCounter = 0;
    glm::vec3 m_SpawnPosition{0.0f};
    vx::Tween m_MoveTween;
};

} // namespace Voxloop
