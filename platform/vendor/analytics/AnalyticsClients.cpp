/*
 * Turns analytics calls into timestamped JSON lines, one log per client. Each client checks its
 * own state first, then either hands the call to the shared Record, which stamps it with both
 * clocks and appends it, or counts it through Drop. Lines reach the file by Flush, singly or for
 * all four clients together. GameAnalytics, AppsFlyer and Facebook each need their start call
 * before events count, and Facebook's start completes only in DeliverCallbacks. AppsFlyer alone
 * uses a second thread, which talks to the listener and never touches the log.
 */
#include "platform/vendor/analytics/AnalyticsClients.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>

namespace vx
{

namespace
{
std::int64_t SystemMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const char* StatusName(GameAnalyticsClient::eProgressionStatus i_Status)
{
    switch (i_Status)
    {
    case GameAnalyticsClient::eProgressionStatus::Start:
        return "Start";
    case GameAnalyticsClient::eProgressionStatus::Complete:
        return "Complete";
    case GameAnalyticsClient::eProgressionStatus::Fail:
        return "Fail";
    }
    // Reached only by a value outside the enumerators; each case above returns by itself.
    return "Start";
}

const char* SeverityName(GameAnalyticsClient::eErrorSeverity i_Severity)
{
    // Indexed by the enumerator's value, so the order must match eErrorSeverity: Debug is 0,
    // Critical is 4. A new severity needs its name here at the same position.
    static constexpr const char* k_Names[] = {"Debug", "Info", "Warning", "Error", "Critical"};
    return k_Names[static_cast<int>(i_Severity)];
}
} // namespace

// ---- shared log ------------------------------------------------------------------------------

AnalyticsClientLog::AnalyticsClientLog(std::string i_Client, std::string i_FileName)
    : m_Client(std::move(i_Client)), m_FileName(std::move(i_FileName)), m_GameTime([] { return 0.0; }),
      m_WallClock(&SystemMillis)
{
}

bool AnalyticsClientLog::Open(const std::string& i_DataDir, std::string& o_Error)
{
    return m_Log.Open((std::filesystem::path(i_DataDir) / "analytics" / m_FileName).string(), o_Error);
}

bool AnalyticsClientLog::Flush(std::string& o_Error)
{
    return m_Log.Flush(o_Error);
}

void AnalyticsClientLog::SetClocks(AnalyticsClock i_GameTime, AnalyticsWallClock i_WallClock)
{
    // An empty function leaves the current clock in place, so Record can call both without
    // checking; calling an empty std::function would throw.
    if (i_GameTime)
        m_GameTime = std::move(i_GameTime);
    if (i_WallClock)
        m_WallClock = std::move(i_WallClock);
}

void AnalyticsClientLog::Record(const std::string& i_Call, const std::string& i_Name,
                                const AnalyticsParams& i_Params)
{
    // Both clocks are read here, so a line carries the time of the call and not that of the later
    // flush.
    m_Log.Append(AnalyticsLine(m_GameTime(), m_WallClock(), m_Client, i_Call, i_Name, i_Params));
}

// ---- GameAnalytics ---------------------------------------------------------------------------

GameAnalyticsClient::GameAnalyticsClient() : AnalyticsClientLog("GameAnalytics", "gameanalytics.jsonl") {}

void GameAnalyticsClient::SetAvailableCustomDimensions(int i_Dimension, std::vector<std::string> i_Values)
{
    // Dimensions count from 1 but are stored from 0, so dimension 3 lands in slot 2. Other
    // numbers, and lists set after Initialize, are ignored without counting as dropped.
    if (i_Dimension >= 1 && i_Dimension <= 3 && !m_Initialized)
        m_Dimensions[i_Dimension - 1] = std::move(i_Values);
}

void GameAnalyticsClient::Initialize()
{
    if (m_Initialized)
        return;
    // Set once and never cleared, which makes a repeated Initialize do nothing and freezes the
    // dimension lists that are logged below.
    m_Initialized = true;
    AnalyticsParams params;
    for (int d = 0; d < 3; ++d)
    {
        std::string joined;
        // Joins the values with commas: "a" and "b" give "a,b", and an empty list gives an empty
        // string.
        for (const std::string& v : m_Dimensions[d])
            joined += (joined.empty() ? "" : ",") + v;
        params.push_back(AnalyticsParam::String("customDimensions0" + std::to_string(d + 1), joined));
    }
    Record("Initialize", "", params);
}

void GameAnalyticsClient::NewDesignEvent(const std::string& i_EventId)
{
    if (!m_Initialized)
        return Drop();
    Record("NewDesignEvent", i_EventId);
}

void GameAnalyticsClient::NewDesignEvent(const std::string& i_EventId, float i_Value)
{
    if (!m_Initialized)
        return Drop();
    Record("NewDesignEvent", i_EventId, {AnalyticsParam::Double("value", i_Value)});
}

void GameAnalyticsClient::NewProgressionEvent(eProgressionStatus i_Status, const std::string& i_Progression01)
{
    if (!m_Initialized)
        return Drop();
    Record("NewProgressionEvent", i_Progression01, {AnalyticsParam::String("status", StatusName(i_Status))});
}

void GameAnalyticsClient::SetCustomDimension01(const std::string& i_Value)
{
    // Only the list of dimension 1 decides here, not whether Initialize has run. With no list set
    // every value is refused, and a refused value leaves the previous one standing.
    const std::vector<std::string>& allowed = m_Dimensions[0];
    if (std::find(allowed.begin(), allowed.end(), i_Value) == allowed.end())
        return Drop();
    m_Dimension01 = i_Value;
    Record("SetCustomDimension01", i_Value);
}

void GameAnalyticsClient::NewErrorEvent(eErrorSeverity i_Severity, const std::string& i_Message,
                                        const std::string& i_StackTrace)
{
    // With the default allowance of 10, the tenth error is recorded and the eleventh dropped.
    // Dropped errors don't raise m_ErrorsSent, so raising the allowance later lets further ones
    // through.
    if (!m_Initialized || m_ErrorsSent >= m_ErrorAllowance)
        return Drop();
    ++m_ErrorsSent;
    Record("NewErrorEvent", i_Message,
           {AnalyticsParam::String("severity", SeverityName(i_Severity)),
            AnalyticsParam::String("stackTrace", i_StackTrace)});
}

// ---- AppsFlyer -------------------------------------------------------------------------------

AppsFlyerClient::AppsFlyerClient() : AnalyticsClientLog("AppsFlyer", "appsflyer.jsonl") {}

AppsFlyerClient::~AppsFlyerClient()
{
    // A std::thread destroyed while still joinable ends the program, so the destructor waits for
    // the listener's answer first.
    JoinListenerThread();
}

void AppsFlyerClient::SetIsDebug(bool i_IsDebug)
{
    Record("SetIsDebug", "", {AnalyticsParam::String("isDebug", i_IsDebug ? "true" : "false")});
}

void AppsFlyerClient::InitSDK(const std::string& i_DevKey, const std::string& i_AppId,
                              IAppsFlyerConversionListener* i_Listener)
{
    // Only stores the values; StartSDK reads them. The listener is kept as a plain pointer and not
    // owned, so it must outlive the answer given on the thread.
    m_DevKey = i_DevKey;
    m_AppId = i_AppId;
    m_Listener = i_Listener;
    // The key is a secret of the account: it is never written out, only whether there is one.
    Record("InitSDK", i_AppId, {AnalyticsParam::String("devKey", i_DevKey.empty() ? "" : "set")});
}

void AppsFlyerClient::StartSDK()
{
    // After a start without a key m_Started stays false, so the joinable test is what stops a
    // second call from assigning over a live thread, which would terminate the program. Once
    // JoinListenerThread has run, such a start can be tried again.
    if (m_Started || m_ListenerThread.joinable())
        return;
    const bool ok = !m_DevKey.empty();
    m_Started = ok;
    Record("StartSDK", m_AppId, {AnalyticsParam::String("result", ok ? "started" : "no developer key")});
    if (!m_Listener)
        return;
    // The thread gets copies of the pointer and the result rather than this, so it shares no
    // member with the frame thread. The listener's methods therefore run on that other thread.
    IAppsFlyerConversionListener* listener = m_Listener;
    m_ListenerThread = std::thread(
        [listener, ok]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(k_ConversionLatencyMs));
            if (ok)
                listener->onConversionDataSuccess(R"({"af_status":"Organic","is_first_launch":"true"})");
            else
                listener->onConversionDataFail("the developer key is empty");
        });
}

void AppsFlyerClient::SendEvent(const std::string& i_EventName,
                                const std::map<std::string, std::string>& i_Values)
{
    if (!m_Started)
        return Drop();
    // The map iterates in key order, so the parameters are logged sorted by key, whatever order
    // the caller added them in.
    AnalyticsParams params;
    for (const auto& [key, value] : i_Values)
        params.push_back(AnalyticsParam::String(key, value));
    Record("SendEvent", i_EventName, params);
}

void AppsFlyerClient::JoinListenerThread()
{
    // Joining leaves the thread non-joinable, so repeated calls, or a call when no thread was
    // started, return at once.
    if (m_ListenerThread.joinable())
        m_ListenerThread.join();
}

// ---- AppMetrica ------------------------------------------------------------------------------

AppMetricaClient::AppMetricaClient() : AnalyticsClientLog("AppMetrica", "appmetrica.jsonl") {}

void AppMetricaClient::ReportEvent(const std::string& i_Message, const AnalyticsParams& i_Params)
{
    Record("ReportEvent", i_Message, i_Params);
}

void AppMetricaClient::SendEventsBuffer()
{
    Record("SendEventsBuffer", "");
    std::string ignored; // a failed write keeps the lines for the next flush
    Flush(ignored);
}

// ---- Facebook --------------------------------------------------------------------------------

FacebookClient::FacebookClient() : AnalyticsClientLog("Facebook", "facebook.jsonl") {}

void FacebookClient::Init(std::function<void()> i_OnInitComplete)
{
    // A second Init, whether the first is pending or complete, is ignored together with its
    // callback, which will not be called.
    if (m_Initialized || m_InitPending)
        return;
    m_InitPending = true;
    m_OnInitComplete = std::move(i_OnInitComplete);
    Record("Init", "");
}

void FacebookClient::ActivateApp()
{
    if (!m_Initialized)
        return Drop();
    Record("ActivateApp", "");
}

void FacebookClient::DeliverCallbacks()
{
    if (!m_InitPending)
        return;
    // Both flags change before the callback runs, so the callback can already call ActivateApp
    // without it being dropped.
    m_InitPending = false;
    m_Initialized = true;
    // The callback is moved out before it is called, so it runs at most once; an empty one is
    // skipped.
    if (auto done = std::move(m_OnInitComplete))
        done();
}

// ---- all four --------------------------------------------------------------------------------

std::array<AnalyticsClientLog*, 4> AnalyticsClients::All()
{
    return {&gameAnalytics, &appsFlyer, &appMetrica, &facebook};
}

// Runs i_Step on every client; false with one line per client that failed.
template <class F>
static bool EveryClient(const std::array<AnalyticsClientLog*, 4>& i_Clients, F i_Step, std::string& o_Error)
{
    // A failure doesn't end the loop: the remaining clients still get their step. If two fail with
    // "a" and "b", o_Error holds both on separate lines; if none fail it is left empty.
    bool ok = true;
    o_Error.clear();
    for (AnalyticsClientLog* client : i_Clients)
    {
        std::string error;
        if (!i_Step(*client, error))
        {
            o_Error += (o_Error.empty() ? "" : "\n") + error;
            ok = false;
        }
    }
    return ok;
}

bool AnalyticsClients::Open(const std::string& i_DataDir, std::string& o_Error)
{
    return EveryClient(
        All(), [&](AnalyticsClientLog& c, std::string& e) { return c.Open(i_DataDir, e); }, o_Error);
}

void AnalyticsClients::SetClocks(const AnalyticsClock& i_GameTime, const AnalyticsWallClock& i_WallClock)
{
    // The clocks are passed as const references and copied for each client, since one moved
    // function could serve only the first.
    for (AnalyticsClientLog* client : All())
        client->SetClocks(i_GameTime, i_WallClock);
}

bool AnalyticsClients::FlushAll(std::string& o_Error)
{
    return EveryClient(
        All(), [](AnalyticsClientLog& c, std::string& e) { return c.Flush(e); }, o_Error);
}

} // namespace vx
