/*
 * Writes a failed assertion's place, message and condition to stderr, then ends the process
 * without returning.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace vx
{

void AssertFailed(const char* i_Condition, const char* i_Message, const char* i_File, int i_Line)
{
    std::fprintf(stderr, "%s:%d: %s (%s)\n", i_File, i_Line, i_Message, i_Condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace vx
