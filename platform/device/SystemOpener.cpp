#include "platform/device/SystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace vx
{

namespace
{
constexpr std::size_t k_MaxUrlLength = 4096;

bool StartsWith(const std::string& i_Text, const char* i_Prefix)
{
    return i_Text.rfind(i_Prefix, 0) == 0;
}
} // namespace

bool SystemOpener::IsAcceptable(const std::string& i_Url)
{
    if (i_Url.size() > k_MaxUrlLength)
        return false;
    if (!StartsWith(i_Url, "file://") && !StartsWith(i_Url, "http://") && !StartsWith(i_Url, "https://"))
        return false;
    for (unsigned char c : i_Url)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

std::string SystemOpener::DesktopAddress(const std::string& i_Url)
{
    if (!StartsWith(i_Url, "market://"))
        return i_Url;
    constexpr const char* k_Details = "market://details?id=";
    if (!StartsWith(i_Url, k_Details))
        return {};
    const std::string id = i_Url.substr(std::char_traits<char>::length(k_Details));
    // The id lands in a web address: only what an application id may hold gets through, so it
    // can neither add query parts nor leave the store's site.
    bool wordStart = true;
    for (char c : id)
    {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (c == '.' ? wordStart : !word)
            return {};
        wordStart = c == '.';
    }
    if (id.empty() || wordStart)
        return {};
    return "https://play.google.com/store/apps/details?id=" + id;
}

bool SystemOpener::Open(const std::string& i_Url)
{
    const std::string url = DesktopAddress(i_Url);
    if (!IsAcceptable(url))
        return false;
    if (m_LaunchEnabled)
    {
        // The URL is one argument of its own: no shell ever sees it.
        std::string program = "xdg-open";
        std::string argument = url;
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
            return false;
        // Reaped off the caller's thread: the opener may run for as long as the viewer does.
        std::thread(
            [pid]
            {
                int status = 0;
                waitpid(pid, &status, 0);
            })
            .detach();
    }
    m_Requests.push_back(url);
    return true;
}

SystemOpener& SystemOpener::Current()
{
    return World::Current().Service<SystemOpener>();
}

} // namespace vx
