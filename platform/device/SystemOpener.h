// Hands a URL to the desktop's opener (xdg-open), run without a shell, as the world's service.
// It launches only once the app allows it (windowed runs); otherwise, as in tests and headless
// runs, it records what it would have opened. A phone's store address (market://details?id=...)
// has no handler on a desktop, so it opens the store's web page for the same app instead.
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

    // Accepts file://, http:// and https:// URLs without control characters, and store
    // addresses as DesktopAddress turns them; false, and nothing opened or recorded, for
    // anything else or when the opener cannot be started. Requests() holds what was opened.
    bool Open(const std::string& i_Url);
    static bool IsAcceptable(const std::string& i_Url);
    // "market://details?id=<app>" -> the store's web page of <app> (an application id: dotted
    // names of letters, digits and underscores); any other market:// address -> ""; anything
    // else unchanged.
    static std::string DesktopAddress(const std::string& i_Url);

    // Every accepted URL, in order.
    const std::vector<std::string>& Requests() const { return m_Requests; }

    static SystemOpener& Current();

private:
    std::vector<std::string> m_Requests;
    bool m_LaunchEnabled = false;
};

} // namespace vx
