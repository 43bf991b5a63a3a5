// Stand-ins for the four outside analytics clients, offering only the calls the game makes of
// them. Each writes what it is handed to its own JSON-lines file under <data>/analytics/
// (gameanalytics.jsonl, appsflyer.jsonl, appmetrica.jsonl, facebook.jsonl) and behaves as the
// real client does where the game can tell: events before a client's start are dropped,
// GameAnalytics refuses custom-dimension values outside their lists and errors past its
// allowance, AppsFlyer answers its conversion listener from a thread of its own, and Facebook
// completes its initialisation later, on the frame thread.
// Depends on: platform/core (World services), platform/vendor/analytics (JsonLinesLog, AnalyticsRecord).
#pragma once

#include "platform/core/World.h"
#include "platform/vendor/analytics/AnalyticsRecord.h"
#include "platform/vendor/analytics/AppsFlyerConversionListener.h"
#include "platform/vendor/analytics/JsonLinesLog.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace vx
{

// Game time for the lines (the run's clock; a fixed clock keeps tests exact).
using AnalyticsClock = std::function<double()>;
using AnalyticsWallClock = std::function<std::int64_t()>; // Unix milliseconds

// The shared part: one file, one clock, the count of dropped calls.
class AnalyticsClientLog
{
public:
    AnalyticsClientLog(std::string i_Client, std::string i_FileName);
    virtual ~AnalyticsClientLog() = default;

    // Opens <i_DataDir>/analytics/<file>; a failure is reported once and lines stay in memory.
    bool Open(const std::string& i_DataDir, std::string& o_Error);
    bool Flush(std::string& o_Error);
    void SetClocks(AnalyticsClock i_GameTime, AnalyticsWallClock i_WallClock);

    const std::string& Client() const { return m_Client; }
    const JsonLinesLog& Log() const { return m_Log; }
    // Calls refused by the client's own rules (not started yet, a value outside its list...).
    int Dropped() const { return m_Dropped; }

protected:
    void Record(const std::string& i_Call, const std::string& i_Name, const AnalyticsParams& i_Params = {});
    void Drop() { ++m_Dropped; }

private:
    std::string m_Client;
    std::string m_FileName;
    JsonLinesLog m_Log;
    AnalyticsClock m_GameTime;
    AnalyticsWallClock m_WallClock;
    int m_Dropped = 0;
};

class GameAnalyticsClient final : public AnalyticsClientLog
{
public:
    enum class eProgressionStatus
    {
        Start,
        Complete,
        Fail,
    };
    enum class eErrorSeverity
    {
        Debug,
        Info,
        Warning,
        Error,
        Critical,
    };

    GameAnalyticsClient();

    // Settings, read at Initialize: the values each custom dimension (1 to 3) may take.
    void SetAvailableCustomDimensions(int i_Dimension, std::vector<std::string> i_Values);
    void Initialize();
    bool IsInitialized() const { return m_Initialized; }

    void NewDesignEvent(const std::string& i_EventId);
    void NewDesignEvent(const std::string& i_EventId, float i_Value);
    void NewProgressionEvent(eProgressionStatus i_Status, const std::string& i_Progression01);
    // Refused (and counted as dropped) for a value not in the dimension's list.
    void SetCustomDimension01(const std::string& i_Value);
    const std::string& CustomDimension01() const { return m_Dimension01; }

    // Errors handed over past the allowance are dropped.
    void SetMaxErrorCount(int i_Count) { m_ErrorAllowance = i_Count; }
    int MaxErrorCount() const { return m_ErrorAllowance; }
    void NewErrorEvent(eErrorSeverity i_Severity, const std::string& i_Message,
                       const std::string& i_StackTrace);

private:
    std::vector<std::string> m_Dimensions[3];
    std::string m_Dimension01;
    bool m_Initialized = false;
    int m_ErrorAllowance = 10;
    int m_ErrorsSent = 0;
};

class AppsFlyerClient final : public AnalyticsClientLog
{
public:
    AppsFlyerClient();
    ~AppsFlyerClient() override;

    void SetIsDebug(bool i_IsDebug);
    void InitSDK(const std::string& i_DevKey, const std::string& i_AppId,
                 IAppsFlyerConversionListener* i_Listener);
    // Starts sending; the listener hears the conversion data (or, without a developer key,
    // the failure) from the client's thread a moment later. Without a key nothing is sent.
    void StartSDK();
    bool IsStarted() const { return m_Started; }
    void SendEvent(const std::string& i_EventName, const std::map<std::string, std::string>& i_Values);
    // Waits for the listener's answer (tests, shutdown).
    void JoinListenerThread();

    static constexpr int k_ConversionLatencyMs = 30;

private:
    std::string m_DevKey;
    std::string m_AppId;
    IAppsFlyerConversionListener* m_Listener = nullptr;
    bool m_Started = false;
    std::thread m_ListenerThread;
};

class AppMetricaClient final : public AnalyticsClientLog
{
public:
    AppMetricaClient();
    // Buffered like the real client's events; SendEventsBuffer writes the buffer out now.
    void ReportEvent(const std::string& i_Message, const AnalyticsParams& i_Params);
    void SendEventsBuffer();
};

class FacebookClient final : public AnalyticsClientLog
{
public:
    FacebookClient();
    // Settings: the application identifiers the client reports under (the first two count).
    void SetAppIds(std::vector<std::string> i_AppIds) { m_AppIds = std::move(i_AppIds); }
    const std::vector<std::string>& AppIds() const { return m_AppIds; }
    bool IsInitialized() const { return m_Initialized; }
    // Completes on the next DeliverCallbacks, as the real client calls back on a later frame.
    void Init(std::function<void()> i_OnInitComplete);
    void ActivateApp();
    // Runs completions that have come in; the owner calls it once a frame.
    void DeliverCallbacks();

private:
    bool m_Initialized = false;
    bool m_InitPending = false;
    std::function<void()> m_OnInitComplete;
    std::vector<std::string> m_AppIds;
};

// The four together, opened on one data folder and flushed together at level boundaries and
// on quit.
class AnalyticsClients
{
public:
    GameAnalyticsClient gameAnalytics;
    AppsFlyerClient appsFlyer;
    AppMetricaClient appMetrica;
    FacebookClient facebook;

    // False, with one line per client that could not open, when some file cannot be opened
    // (their lines wait in memory).
    bool Open(const std::string& i_DataDir, std::string& o_Error);
    void SetClocks(const AnalyticsClock& i_GameTime, const AnalyticsWallClock& i_WallClock);
    bool FlushAll(std::string& o_Error);

private:
    std::array<AnalyticsClientLog*, 4> All();
};

// The four clients of one world, reached by whoever reports (the analytics manager) and owned
// by the world so tests get fresh clients with every world. Unopened, lines wait in memory.
class AnalyticsService : public IWorldService
{
public:
    static AnalyticsService& Of(World& io_World) { return io_World.Service<AnalyticsService>(); }
    AnalyticsClients clients;
};

} // namespace vx
