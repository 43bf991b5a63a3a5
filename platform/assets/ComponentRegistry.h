// The component types that template files may name: "type" -> a reader that adds the
// component to an object and sets it from the JSON fields. Engine components register
// themselves on first use (RegisterPlatformComponents); the game registers its own at start.
// Registering is code, not state: the table is process-wide and registering twice replaces.
// Depends on: platform/assets/PrefabFields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx
{

class GameObject;
class PrefabFields;

// Adds one component of its type to io_Object and reads its fields from io_Fields. Every
// field it does not ask for is reported as unknown after it returns.
using ComponentReader = void (*)(GameObject& io_Object, PrefabFields& io_Fields);

class ComponentRegistry
{
public:
    static void Register(std::string_view i_TypeName, ComponentReader i_Reader);
    // nullptr when nothing is registered under that name.
    static ComponentReader Find(std::string_view i_TypeName);
    // Registered names, sorted (for messages and tools).
    static std::vector<std::string> Names();
};

} // namespace vx
