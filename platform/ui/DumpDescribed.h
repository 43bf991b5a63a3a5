// What a canvas component says about itself to tools that list the canvas (the app's UI dump),
// for what the plain button/text/image classes cannot describe: a kind and an on/off state of
// its own, or being the container whose children are the roots that paths are named from.
// Depends on: the standard library only.
#pragma once

#include <optional>

namespace vx
{

// The dump asks an object's IDumpDescribed first.
class IDumpDescribed
{
public:
    virtual ~IDumpDescribed() = default;
    // The element's kind as tools print it ("toggle"); null leaves it to the other components.
    virtual const char* DumpKind() const { return nullptr; }
    // Whether it is switched on; nothing for a component without such a state.
    virtual std::optional<bool> DumpOn() const { return std::nullopt; }
    // Whether a press would act on it, for a component that is no Button itself.
    virtual bool DumpInteractable() const { return false; }
    // True for a container of screens: each child names paths from itself
    // ("Screen_Welcome/...", not "Screens/Screen_Welcome/...").
    virtual bool IsDumpContainer() const { return false; }
};

} // namespace vx
