#include "platform/prefs/PrefsService.h"

#include <cstdio>

namespace vx
{

PrefsService::PrefsService()
{
    m_Store.OpenInMemory();
}

PrefsService::PrefsService(const std::string& i_DataDir, const PrefsStoreSettings& i_Settings)
{
    const std::string path = i_DataDir.empty() ? std::string(k_FileName) : i_DataDir + "/" + k_FileName;
    m_Persistent = m_Store.Open(path, &m_Error, i_Settings);
    if (!m_Persistent)
    {
        std::fprintf(stderr, "%s; progress will not be saved in this run\n", m_Error.c_str());
        m_Store.OpenInMemory();
    }
}

PrefsStore& PrefsService::Current()
{
    return World::Current().Service<PrefsService>().Store();
}

} // namespace vx
