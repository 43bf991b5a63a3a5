// What the stand-in analytics clients write: one call with its typed parameters, as a JSON
// object on one line (game time, UTC wall-clock time, client, call, name, parameters).
// Depends on: nothing of ours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx
{

// One parameter; the kind is kept in the line (an integer stays an integer, 2.0 stays 2.0).
struct AnalyticsParam
{
    enum class eKind : std::uint8_t
    {
        Long,
        Double,
        String,
    };
    std::string key;
    eKind kind = eKind::String;
    std::int64_t longValue = 0;
    double doubleValue = 0.0;
    std::string stringValue;

    static AnalyticsParam Long(std::string i_Key, std::int64_t i_Value);
    static AnalyticsParam Double(std::string i_Key, double i_Value);
    static AnalyticsParam String(std::string i_Key, std::string i_Value);
};

using AnalyticsParams = std::vector<AnalyticsParam>;

// "2026-12-24T23:14:05.123Z" for a time in milliseconds since 1970 (UTC).
std::string Iso8601Utc(std::int64_t i_UnixMillis);

// The line for one call, without its line break. Parameters keep their order.
std::string AnalyticsLine(double i_GameTime, std::int64_t i_UnixMillis, const std::string& i_Client,
                          const std::string& i_Call, const std::string& i_Name,
                          const AnalyticsParams& i_Params);

} // namespace vx
