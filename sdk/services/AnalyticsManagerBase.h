// The analytics manager as the state machine sees it: one call per level progress step.
// The outside services (four clients writing JSON lines) plug in behind these calls.
// Depends on: sdk/core/Singleton.
#pragma once

#include "sdk/core/Singleton.h"

#include <string>
#include <vector>

namespace TavroGamesSDKSlim
{

class AnalyticsManager;

class AnalyticsManagerBase : public Singleton<AnalyticsManager>
{
public:
    virtual void LevelLoaded() { Report("LevelLoaded"); }
    virtual void LevelStarted() { Report("LevelStarted"); }
    virtual void LevelCompleted() { Report("LevelCompleted"); }
    virtual void LevelFailed() { Report("LevelFailed"); }
    virtual void LevelContinued() { Report("LevelContinued"); }

    // What was reported, in order, since the manager woke.
    const std::vector<std::string>& Reported() const { return m_Reported; }

protected:
    virtual void Report(const std::string& i_Event) { m_Reported.push_back(i_Event); }
    std::vector<std::string> m_Reported;
};

class AnalyticsManager : public AnalyticsManagerBase
{
};

} // namespace TavroGamesSDKSlim
