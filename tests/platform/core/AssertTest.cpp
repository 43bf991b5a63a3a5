/*
 * Checks assertion reports with gtest death tests, which run the failing statement in a child
 * process, and shows that NDEBUG builds drop a VX_ASSERT condition along with its side effects.
 */
#include "platform/core/Assert.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace
{

TEST(Assert, AFailureSaysTheSentenceTheConditionAndThePlace)
{
    EXPECT_DEATH(vx::AssertFailed("i_Count > 0", "a batch needs an instance", "Batch.cpp", 12),
                 "Batch.cpp:12: a batch needs an instance \\(i_Count > 0\\)");
}

TEST(Assert, TheConditionIsEvaluatedOnlyInDebugBuilds)
{
    int evaluated = 0;
    VX_ASSERT(++evaluated > 0, "never fails");
#ifdef NDEBUG
    EXPECT_EQ(evaluated, 0);
#else
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH((void)vx::World::Current(), "World::Current\\(\\) needs a live vx::World");
#endif
}

} // namespace
