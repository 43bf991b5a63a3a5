// Debug assertions that say what went wrong: VX_ASSERT(cond, "sentence") prints the sentence,
// the condition and the place, then aborts. Active in builds without NDEBUG; in others the
// condition is compiled but never evaluated, so it costs nothing and its names stay used.
// Depends on: nothing.
#pragma once

namespace vx
{

// Prints "<file>:<line>: <message> (<condition>)" to stderr and aborts.
[[noreturn]] void AssertFailed(const char* i_Condition, const char* i_Message, const char* i_File,
                               int i_Line);

} // namespace vx

#ifdef NDEBUG
#define VX_ASSERT(i_Condition, i_Message) ((void)sizeof(!(i_Condition)))
#else
#define VX_ASSERT(i_Condition, i_Message)                                                                    \
    ((i_Condition) ? (void)0 : ::vx::AssertFailed(#i_Condition, i_Message, __FILE__, __LINE__))
#endif
