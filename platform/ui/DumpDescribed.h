// What a canvas component says about itself to tools that list the canvas (the app's UI dump):
// a kind of its own ("toggle", "switch") and an on/off state, for components the plain
// button/text/image classes cannot describe. The dump asks an object's IDumpDescribed first.
// Depends on: the standard library only.
#pragma once

#include <optional>

namespace vx
{

class IDumpDescribed
{
public:
    virtual ~IDumpDescribed() = default;
    // The element's kind as tools print it; null leaves it to the object's other components.
    virtual const char* DumpKind() const = 0;
    // Whether it is switched on; nothing for a component without such a state.
    virtual std::optional<bool> DumpOn() const { return std::nullopt; }
    // Whether a press would act on it, for a component that is no Button itself.
    virtual bool DumpInteractable() const { return false; }
};

} // namespace vx
