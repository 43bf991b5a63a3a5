#include "platform/vendor/analytics/AnalyticsRecord.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ctime>

namespace vx
{

AnalyticsParam AnalyticsParam::Long(std::string i_Key, std::int64_t i_Value)
{
    AnalyticsParam p;
    p.key = std::move(i_Key);
    p.kind = eKind::Long;
    p.longValue = i_Value;
    return p;
}

AnalyticsParam AnalyticsParam::Double(std::string i_Key, double i_Value)
{
    AnalyticsParam p;
    p.key = std::move(i_Key);
    p.kind = eKind::Double;
    p.doubleValue = i_Value;
    return p;
}

AnalyticsParam AnalyticsParam::String(std::string i_Key, std::string i_Value)
{
    AnalyticsParam p;
    p.key = std::move(i_Key);
    p.kind = eKind::String;
    p.stringValue = std::move(i_Value);
    return p;
}

std::string Iso8601Utc(std::int64_t i_UnixMillis)
{
    std::int64_t seconds = i_UnixMillis / 1000;
    std::int64_t millis = i_UnixMillis % 1000;
    if (millis < 0)
    {
        millis += 1000;
        --seconds;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[96]; // room for any year the formatter can print
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

std::string AnalyticsLine(double i_GameTime, std::int64_t i_UnixMillis, const std::string& i_Client,
                          const std::string& i_Call, const std::string& i_Name,
                          const AnalyticsParams& i_Params)
{
    // Parameters as an array of [key, value] pairs: the order is kept, and the value's JSON
    // type is its kind (a double is always written with a decimal point or exponent).
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParam& p : i_Params)
    {
        nlohmann::ordered_json pair = nlohmann::ordered_json::array();
        pair.push_back(p.key);
        switch (p.kind)
        {
        case AnalyticsParam::eKind::Long:
            pair.push_back(p.longValue);
            break;
        case AnalyticsParam::eKind::Double:
            pair.push_back(p.doubleValue);
            break;
        case AnalyticsParam::eKind::String:
            pair.push_back(p.stringValue);
            break;
        }
        params.push_back(std::move(pair));
    }
    nlohmann::ordered_json line;
    line["game_time"] = i_GameTime;
    line["utc"] = Iso8601Utc(i_UnixMillis);
    line["client"] = i_Client;
    line["call"] = i_Call;
    line["name"] = i_Name;
    line["params"] = std::move(params);
    // Invalid UTF-8 from a caller is replaced rather than thrown on: a log line is never lost.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace vx
