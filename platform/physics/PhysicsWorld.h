// The world's trigger system: keeps the enabled trigger volumes and probes and, on every
// fixed step, works out which probes entered or left which volumes and raises the probes'
// events. Broad phase: one bounds test per probe and volume over flat arrays (30 ranges x 40
// probes is 1200 box tests a step); only pairs whose bounds meet get the shape test.
//
//   fixed step n      probe moves inside V      -> OnTriggerEnter(V) at step n
//   fixed step n+k    probe leaves V            -> OnTriggerExit(V)  at step n+k
//   probe switched off                          -> nothing, whatever it crosses
//   probe switched on inside V                  -> OnTriggerEnter(V) at the next step
//   volume switched off or destroyed            -> its overlaps are forgotten silently
//
// Listeners may switch probes and volumes on or off while being called. After warm-up a step
// allocates nothing.
// Depends on: platform/core (World: IWorldService, IWorldSystem).
#pragma once

#include "platform/core/World.h"

#include <glm/vec3.hpp>

#include <vector>

namespace vx
{

class TriggerProbe;
class TriggerVolume;

class PhysicsWorld final : public IWorldService, public IWorldSystem
{
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running world's trigger system, created and added to its systems on first use.
    static PhysicsWorld& Current();
    // None when the running world has none (tear-down).
    static PhysicsWorld* CurrentOrNull();

    void AddVolume(TriggerVolume* i_Volume);
    void RemoveVolume(TriggerVolume* i_Volume);
    void AddProbe(TriggerProbe* i_Probe);
    void RemoveProbe(TriggerProbe* i_Probe);

    void OnFixedStep() override;
    // Runs one overlap pass now (tests, tools).
    void Step() { OnFixedStep(); }

    std::size_t VolumeCount() const { return m_Volumes.size(); }
    std::size_t ProbeCount() const { return m_Probes.size(); }

private:
    struct Bounds
    {
        glm::vec3 min;
        glm::vec3 max;
    };
    void StepProbe(TriggerProbe* i_Probe);

    World* m_World = nullptr;
    std::vector<TriggerVolume*> m_Volumes;
    std::vector<TriggerProbe*> m_Probes;
    // Scratch, reserved once and reused every step.
    std::vector<Bounds> m_VolumeBounds;
    std::vector<Handle<TriggerVolume>> m_StepVolumes;
    std::vector<Handle<TriggerProbe>> m_StepProbes;
    std::vector<TriggerVolume*> m_Overlaps;
};

} // namespace vx
