// Templates ("prefabs") as data: a JSON file under assets/ describing an object hierarchy
// with its components, loaded by resource name into a world template (never woken) that is
// kept per world and copied by World::Instantiate. Format (assets/README-templates.md):
//
//   {
//     "name": "Turret",                 root: optional, default the last part of the resource
//     "active": true,                   optional, default true
//     "position": [0, 0, 0],            local, optional
//     "rotation": [0, 90, 0],           local Euler angles in degrees, optional
//     "scale": [1, 1, 1],               or one number, optional
//     "components": [ {"type": "SplineFollower", "speed": 2, "spline": {"ref": "Path"}} ],
//     "children": [ {"name": "Body", ...}, {"prefab": "templates/Wheel", "name": "WheelL"} ]
//   }
//
// Component fields are read by the reader registered for "type" (ComponentRegistry); a
// reference {"ref": "Body/Muzzle"} is a path from this file's root. A child with "prefab" is
// a copy of that template, then given this entry's name, pose, components and children.
// Every mistake throws AssetError "<file>: <json pointer>: expected ..., found ...".
// Depends on: platform/core/World, platform/assets (AssetStore, ComponentRegistry, PrefabFields).
#pragma once

#include "platform/core/Object.h"
#include "platform/core/World.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx
{

class GameObject;
class JsonDocument;
class JsonValue;
class PrefabReferences;
class Transform;

class PrefabLibrary : public IWorldService
{
public:
    // The library of the running world.
    static PrefabLibrary& Current();

    // The template for a resource name ("templates/figures/Burger" for
    // assets/templates/figures/Burger.json), read through the world's asset store and built
    // on first use. Throws AssetError.
    GameObject* Template(std::string_view i_ResourceName);
    // Builds the template of an already parsed document and keeps it under i_ResourceName
    // (replacing an earlier one). Tools and tests; Template() uses it on a cache miss.
    GameObject* Build(std::string_view i_ResourceName, const JsonDocument& i_Document);
    bool IsLoaded(std::string_view i_ResourceName) const;

    // A live copy of the template (woken and enabled as World::Instantiate does).
    GameObject* Instantiate(std::string_view i_ResourceName, Transform* i_Parent = nullptr);

private:
    void ReadNode(const JsonValue& i_Node, GameObject& io_Object, bool i_IsRoot, PrefabReferences& io_Refs);
    GameObject* ReadChild(const JsonValue& i_Node, GameObject& io_Parent, PrefabReferences& io_Refs);
    void ReadComponent(const JsonValue& i_Entry, GameObject& io_Object, PrefabReferences& io_Refs);

    std::unordered_map<std::string, Handle<GameObject>> m_Templates;
    // Templates being built, innermost last: a template that includes itself is an error.
    std::vector<std::string> m_Building;
};

} // namespace vx
