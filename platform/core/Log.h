// The engine logger. The SDK's registry switches it off for the whole run as it wakes;
// start-up errors that must reach the player go through Fatal, which always prints.
// Depends on: nothing.
#pragma once

#include <string_view>

namespace vx
{

enum class eLogLevel
{
    Info,
    Warning,
    Error,
};

class Log
{
public:
    static void SetEnabled(bool i_Enabled);
    static bool Enabled();
    static void Write(eLogLevel i_Level, std::string_view i_Message);
    static void Info(std::string_view i_Message) { Write(eLogLevel::Info, i_Message); }
    static void Warning(std::string_view i_Message) { Write(eLogLevel::Warning, i_Message); }
    static void Error(std::string_view i_Message) { Write(eLogLevel::Error, i_Message); }
    // Number of messages printed since start; lets tests see that logging is off.
    static long PrintedCount();
};

} // namespace vx
