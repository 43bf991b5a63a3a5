// The application's data folder: where the preference store and the event logs live.
// Resolves the default ($XDG_DATA_HOME/voxloop, else ~/.local/share/voxloop) and creates it.
// Depends on: the standard library only.
#pragma once

#include <string>

namespace vx
{

class DataDir
{
public:
    // The default folder from the environment; empty when neither variable gives one.
    static std::string Default();
    // The same rule over given values (null or empty = unset). A relative XDG_DATA_HOME is
    // ignored, as the XDG base-directory rules ask.
    static std::string Resolve(const char* i_XdgDataHome, const char* i_Home);
    // Creates the folder and its parents when missing. False, with a message naming the
    // folder, when it cannot be made or is not a folder.
    static bool Ensure(const std::string& i_Dir, std::string* o_Error = nullptr);
};

} // namespace vx
