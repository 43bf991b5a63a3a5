/*
 * Writes each message to stderr as one "[level] text" line and counts it, unless the process-wide
 * switch is off, in which case it is dropped uncounted.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace vx
{
namespace
{
bool s_Enabled = true;
long s_Printed = 0;
} // namespace

void Log::SetEnabled(bool i_Enabled)
{
    s_Enabled = i_Enabled;
}
bool Log::Enabled()
{
    return s_Enabled;
}
long Log::PrintedCount()
{
    return s_Printed;
}

void Log::Write(eLogLevel i_Level, std::string_view i_Message)
{
    if (!s_Enabled)
        return;
    static const char* const k_Prefix[] = {"info", "warning", "error"};
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", k_Prefix[static_cast<int>(i_Level)],
                 static_cast<int>(i_Message.size()), i_Message.data());
    ++s_Printed;
}

} // namespace vx
