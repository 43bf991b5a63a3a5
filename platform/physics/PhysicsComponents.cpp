/*
 * Builds trigger components from template fields. RegisterPhysicsComponents files two reader
 * functions under their component names; each reader adds its component to the object, reads the
 * fields over defaults, checks their ranges and passes the result to the component's setters.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"

#include <array>

namespace vx
{

namespace
{

void ReadTriggerVolume(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* volume = io_Object.AddComponent<TriggerVolume>();
    // The order matters: AsEnumIndex returns the position in this list, and the test below takes 0
    // for the box.
    static constexpr std::array<const char*, 2> k_Shapes = {"Box", "Sphere"};
    const JsonValue shape = io_Fields.Optional("shape");
    // Without a "shape" field the volume is a box. Numbers are refused, as AsEnumIndex accepts
    // names alone by default.
    const int kind = shape ? shape.AsEnumIndex(k_Shapes) : 0;
    glm::vec3 center(0.0f);
    io_Fields.Get("center", center);
    if (kind == 0)
    {
        glm::vec3 size(1.0f);
        io_Fields.Get("size", size);
        // Zero is allowed, so a box may be flat along an axis. "radius" is not read for a box, nor
        // "size" for a sphere.
        if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
            io_Fields.Value().Child("size").Fail("edge lengths of at least 0");
        volume->SetBox(center, size);
    }
    else
    {
        float radius = 0.5f;
        io_Fields.Get("radius", radius);
        if (radius < 0.0f)
            io_Fields.Value().Child("radius").Fail("a radius of at least 0");
        volume->SetSphere(center, radius);
    }
}

void ReadTriggerProbe(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* probe = io_Object.AddComponent<TriggerProbe>();
    glm::vec3 center(0.0f);
    io_Fields.Get("center", center);
    probe->SetCenter(center);
    // The default comes from the new component, so it is kept in one place and an absent field
    // leaves it unchanged.
    float radius = probe->Radius();
    io_Fields.Get("radius", radius);
    if (radius < 0.0f)
        io_Fields.Value().Child("radius").Fail("a radius of at least 0");
    probe->SetRadius(radius);
}

} // namespace

void RegisterPhysicsComponents()
{
    ComponentRegistry::Register("TriggerVolume", &ReadTriggerVolume);
    ComponentRegistry::Register("TriggerProbe", &ReadTriggerProbe);
}

} // namespace vx
