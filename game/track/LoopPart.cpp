/*
 * Switches a track segment on and off, grows its meshes in and answers questions about its turret
 * spots. Awake sets both growing meshes to zero; Activate shows the segment, marks it as the last,
 * collects its turrets and starts the growth tweens. The turret queries and the fire-rate change
 * work on the list that Activate fills, so they find nothing before it has run. A level set
 * beforehand reaches the turrets as they are collected, and one set later is passed on to those
 * already in the list.
 */
#include "game/track/LoopPart.h"

#include "game/track/LevelContext.h"
#include "game/track/TurretSpot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineMesh.h"
#include "platform/tween/TweenEngine.h"
#include "sdk/core/GameConfig.h"

#include <glm/gtc/quaternion.hpp>

namespace Voxloop
{

using TavroGamesSDKSlim::GameConfig;

void LoopPart::Awake()
{
    // A segment's tube is drawn only once the segment is switched on.
    if (vx::SplineMesh* mesh = m_SplineMesh.Get())
        mesh->SetClipRange(0.0f, 0.0f);
    if (vx::MeshRenderer* mesh = m_Mesh.Get())
        mesh->SetBlendShapeWeight(0, 0.0f);
}

void LoopPart::Activate(const std::string& i_ModelName)
{
    // Both growths are tweens targeting this segment, so a reset that kills every tween
    // (or the segment's destruction) stops them.
    if (m_SplineMesh.Get())
    {
        SetTubeGrowth(0.0f);
        vx::TweenEngine::Current()
            .Float(0.0f, 1.0f, k_TubeGrowthSeconds, [this](float i_Value) { SetTubeGrowth(i_Value); })
            .SetEase(vx::EaseType::Linear)
            .SetTarget(this);
    }
    else
    {
        // With no tube to grow, the segment counts as fully grown at once.
        m_TubeGrowth = 1.0f;
    }

    if (m_ModelsRoot)
    {
        bool matched = false;
        for (vx::Transform* child : m_ModelsRoot->Children())
        {
            const bool show = child->gameObject()->Name() == i_ModelName;
            matched = matched || show;
            child->gameObject()->SetActive(show);
        }
        // A name that fits no variant falls back to the first child. With children A and B and the
        // name C, the loop switches both off and this switches A on again.
        if (!matched && m_ModelsRoot->ChildCount() > 0)
            m_ModelsRoot->Child(0)->gameObject()->SetActive(true);
    }

    gameObject()->SetActive(true);
    m_IsActive = true;

    // Only the linked predecessor loses its mark, so SetPreviousLoopPart has to come before
    // activation, or the former last segment keeps its mark too.
    if (LoopPart* previous = PreviousLoopPart.Get())
        previous->IsLast = false;
    IsLast = true;

    m_Turrets.clear();
    if (m_TurretsRoot)
    {
        std::vector<TurretSpot*> shown;
        m_TurretsRoot->gameObject()->GetComponentsInChildren<TurretSpot>(shown, false);
        for (TurretSpot* turret : shown)
        {
            turret->SetOwningLevel(m_Level.Get());
            m_Turrets.emplace_back(turret);
        }
    }
    // Turrets are all deactivated before the initial ones are activated, so the result doesn't
    // depend on their earlier state. With 3 turrets and 5 initial ones, the size test ends the
    // loop after 3.
    for (auto& turret : m_Turrets)
        turret->Deactivate();
    for (int i = 0; i < m_InitialTurrets && i < static_cast<int>(m_Turrets.size()); ++i)
        m_Turrets[static_cast<std::size_t>(i)]->Activate();

    if (vx::MeshRenderer* mesh = m_Mesh.Get())
    {
        mesh->SetBlendShapeWeight(0, 0.0f);
        // The callback keeps its own handle and skips the write once that yields no mesh. The
        // weight runs to 100, whereas the tube's clip end runs to 1.
        vx::Handle<vx::MeshRenderer> handle(mesh);
        vx::TweenEngine::Current()
            .Float(0.0f, 100.0f, k_MeshGrowthSeconds,
                   [handle](float i_Value)
                   {
                       if (vx::MeshRenderer* m = handle.Get())
                           m->SetBlendShapeWeight(0, i_Value);
                   })
            .SetTarget(this);
    }
}

float LoopPart::MeshGrowth() const
{
    const vx::MeshRenderer* mesh = m_Mesh.Get();
    return mesh ? mesh->BlendShapeWeight(0) : 0.0f;
}

void LoopPart::SetOwningLevel(LevelContext* i_Level)
{
    m_Level.Reset(i_Level);
    for (auto& handle : m_Turrets)
        if (TurretSpot* turret = handle.Get())
            turret->SetOwningLevel(i_Level);
}

void LoopPart::Deactivate()
{
    gameObject()->SetActive(false);
    m_IsActive = false;
}

void LoopPart::ConnectStartNode(vx::Transform* i_ConnectionNode, bool i_ShouldRotateStartNode)
{
    if (!m_Start)
        return;
    m_Start->SetParent(i_ConnectionNode, false);
    m_Start->SetLocalPosition(glm::vec3(0.0f));
    // The quaternion constructor of glm takes w first, so this is the identity: the start takes on
    // the node's orientation, unless the flag adds a quarter turn about Y.
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (i_ShouldRotateStartNode)
        rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    m_Start->SetLocalRotation(rotation);
}

TurretSpot* LoopPart::FindEmptyTurretSpot() const
{
    for (const auto& handle : m_Turrets)
        if (TurretSpot* turret = handle.Get(); turret && !turret->IsActive())
            return turret;
    return nullptr;
}

bool LoopPart::IsThereAnEmptyTurretSpot() const
{
    // The search itself ignores whether the segment is switched on, so that is tested here.
    return m_IsActive && FindEmptyTurretSpot() != nullptr;
}

void LoopPart::ActivateAvailableTurret()
{
    if (TurretSpot* turret = FindEmptyTurretSpot())
        turret->Activate();
}

TurretSpot* LoopPart::GetFirstTurret() const
{
    return m_Turrets.empty() ? nullptr : m_Turrets.front().Get();
}

TurretSpot* LoopPart::GetLowestRankedTurret() const
{
    return GetLowestRankedTurret(static_cast<int>(GameConfig::Instance()->GamePlay.TurretLevels.size()));
}

// The strict comparison keeps the first of equal levels. Shown turrets of levels 2, 1 and 1 give
// the second one for a level count of 3, and null for a count of 1. The starting value is a limit
// as well: a level of 1000 or more is not picked.
TurretSpot* LoopPart::GetLowestRankedTurret(int i_TurretLevelCount) const
{
    int best = 1000;
    TurretSpot* taken = nullptr;
    for (const auto& handle : m_Turrets)
    {
        TurretSpot* turret = handle.Get();
        if (!turret || !turret->gameObject()->ActiveInHierarchy())
            continue;
        const int level = turret->Level();
        if (level >= i_TurretLevelCount)
            continue;
        if (level < best)
        {
            best = level;
            taken = turret;
        }
    }
    return taken;
}

void LoopPart::IncreaseTurretFireRate(float i_FireRateMultiplier)
{
    if (!m_IsActive)
        return;
    for (auto& handle : m_Turrets)
        if (TurretSpot* turret = handle.Get())
            turret->IncreaseFireRate(i_FireRateMultiplier);
}

// The stored value changes together with the clip end, so TubeGrowth reports how much of the tube
// is drawn.
void LoopPart::SetTubeGrowth(float i_Value)
{
    m_TubeGrowth = i_Value;
    if (vx::SplineMesh* mesh = m_SplineMesh.Get())
        mesh->SetClipRange(0.0f, i_Value);
}

} // namespace Voxloop
