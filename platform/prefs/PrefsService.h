// The world's preference store, held as a world service so that each world (each test) has a
// store of its own. A world that was given none gets an in-memory store that persists nothing;
// the app installs one opened on the data folder.
// Depends on: World (IWorldService), PrefsStore.
#pragma once

#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <string>

namespace vx
{

class PrefsService : public IWorldService
{
public:
    static constexpr const char* k_FileName = "prefs.db";

    // An in-memory store.
    PrefsService();
    // Opens "<i_DataDir>/prefs.db"; check IsPersistent/Error. When the file cannot be had at
    // all the service falls back to an in-memory store, so the game still runs.
    explicit PrefsService(const std::string& i_DataDir, const PrefsStoreSettings& i_Settings = {});

    PrefsStore& Store() { return m_Store; }
    const PrefsStore& Store() const { return m_Store; }
    bool IsPersistent() const { return m_Persistent; }
    // The absolute folder of the store file; empty for a store in memory.
    const std::string& DataDir() const { return m_DataDir; }
    // Why the file could not be opened; empty when it was.
    const std::string& Error() const { return m_Error; }

    // The store of the current world (created in memory on first use).
    static PrefsStore& Current();

private:
    PrefsStore m_Store;
    std::string m_Error;
    std::string m_DataDir;
    bool m_Persistent = false;
};

} // namespace vx
