// Hands a URL to the desktop's opener (xdg-open), run without a shell, as the world's service.
// It launches only once the app allows it (windowed runs); otherwise, as in tests and headless
// runs, it records what it would have opened.
// Depends on: World (IWorldService).
#pragma once

#include "platform/core/World.h"

#include <string>
#include <vector>

namespace vx
{

class SystemOpener : public IWorldService
{
public:
    void SetLaunchEnabled(bool i_Enabled) { m_LaunchEnabled = i_Enabled; }
    bool LaunchEnabled() const { return m_LaunchEnabled; }

    // Accepts file://, http:// and https:// URLs without control characters; false, and
    // nothing opened or recorded, for anything else or when the opener cannot be started.
    bool Open(const std::string& i_Url);
    static bool IsAcceptable(const std::string& i_Url);

    // Every accepted URL, in order.
    const std::vector<std::string>& Requests() const { return m_Requests; }

    static SystemOpener& Current();

private:
    std::vector<std::string> m_Requests;
    bool m_LaunchEnabled = false;
};

} // namespace vx
