/*
 * Chooses the data folder from environment values and prepares it on disk. Default feeds the
 * environment to Resolve, which only builds a path; Ensure does the disk work and reports failure
 * through its result and an optional message.
 */
#include "platform/device/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vx
{

namespace
{
const char k_AppFolder[] = "voxloop";
}

std::string DataDir::Resolve(const char* i_XdgDataHome, const char* i_Home)
{
    // A relative value such as "data" falls through to the home folder.
    if (i_XdgDataHome && i_XdgDataHome[0] == '/')
        return (std::filesystem::path(i_XdgDataHome) / k_AppFolder).string();
    if (i_Home && i_Home[0] != '\0')
        return (std::filesystem::path(i_Home) / ".local" / "share" / k_AppFolder).string();
    return {};
}

std::string DataDir::Default()
{
    return Resolve(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool DataDir::Ensure(const std::string& i_Dir, std::string* o_Error)
{
    auto fail = [&](const std::string& i_Why)
    {
        if (o_Error)
            *o_Error = "data folder \"" + i_Dir + "\": " + i_Why;
        return false;
    };
    if (i_Dir.empty())
        return fail("no folder given (set --data-dir, XDG_DATA_HOME or HOME)");
    // With an error code passed in, these filesystem calls report failures here instead of
    // throwing. A folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(i_Dir, ec);
    if (ec)
        return fail("cannot be created: " + ec.message());
    if (!std::filesystem::is_directory(i_Dir, ec))
        return fail("exists but is not a folder");
    return true;
}

} // namespace vx
