/*
 * Chooses between a preference store on disk and one in memory, so that callers get an open store
 * even when the file cannot be opened.
 */
#include "platform/prefs/PrefsService.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vx
{

PrefsService::PrefsService()
{
    m_Store.OpenInMemory();
}

PrefsService::PrefsService(const std::string& i_DataDir, const PrefsStoreSettings& i_Settings)
{
    std::error_code ec;
    // The error_code overload reports a failure without throwing.
    const std::filesystem::path dir = std::filesystem::absolute(i_DataDir.empty() ? "." : i_DataDir, ec);
    const std::string path = (dir / k_FileName).string();
    m_Persistent = m_Store.Open(path, &m_Error, i_Settings);
    if (m_Persistent)
        m_DataDir = dir.lexically_normal().string();
    else
    {
        std::fprintf(stderr, "%s; progress will not be saved in this run\n", m_Error.c_str());
        // m_Error survives this fallback, so the cause can still be asked for.
        m_Store.OpenInMemory();
    }
}

PrefsStore& PrefsService::Current()
{
    return World::Current().Service<PrefsService>().Store();
}

} // namespace vx
