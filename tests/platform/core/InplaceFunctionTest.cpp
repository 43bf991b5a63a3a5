/*
 * Exercises a callable wrapper that keeps its capture in a fixed inline buffer, using a counter of
 * live captures to prove that copying, moving, replacing and clearing neither leak nor destroy
 * twice.
 */
#include "platform/core/InplaceFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vx;

namespace
{
// Counts live copies of itself, to check that moves, copies and resets destroy exactly once.
struct Counted
{
    int* live;
    explicit Counted(int* i_Live) : live(i_Live) { ++*live; }
    Counted(const Counted& i_Other) : live(i_Other.live) { ++*live; }
    // A move counts up as well, because the moved-from object still runs its own destructor and
    // counts down.
    Counted(Counted&& i_Other) noexcept : live(i_Other.live) { ++*live; }
    ~Counted() { --*live; }
};
} // namespace

TEST(InplaceFunction, CallsStoresCopiesAndDestroysCapturesExactlyOnce)
{
    int live = 0;
    int calls = 0;
    {
        InplaceFunction<int(int)> f = [c = Counted(&live), &calls](int i_X)
        {
            ++calls;
            return i_X * 2;
        };
        EXPECT_EQ(live, 1);
        EXPECT_EQ(f(21), 42);

        InplaceFunction<int(int)> copy = f;
        EXPECT_EQ(live, 2);
        InplaceFunction<int(int)> moved = std::move(f);
        // Still 2: the move built a new capture and destroyed the one in f, which is now empty.
        EXPECT_EQ(live, 2);
        EXPECT_FALSE(f);
        EXPECT_EQ(moved(1) + copy(2), 6);

        copy = nullptr;
        EXPECT_EQ(live, 1);
        copy = moved; // copy-assign over an empty one
        EXPECT_EQ(live, 2);
        moved = [](int)
        {
            return 0;
        }; // replacing destroys the old capture
        EXPECT_EQ(live, 1);
        EXPECT_EQ(moved(5), 0);
    }
    EXPECT_EQ(live, 0);
    // The three calls are f(21), moved(1) and copy(2); the replacement lambda does not count.
    EXPECT_EQ(calls, 3);
}

TEST(InplaceFunction, HoldsMoveOnlyCallablesAndFunctionPointers)
{
    auto owned = std::make_unique<int>(7);
    InplaceFunction<int()> f = [p = std::move(owned)]
    {
        return *p;
    };
    InplaceFunction<int()> g = std::move(f);
    EXPECT_EQ(g(), 7);

    // The unary plus turns the lambda into a plain function pointer, so the wrapper stores a
    // pointer and not a closure.
    InplaceFunction<int(int)> fp = +[](int i_X)
    {
        return -i_X;
    };
    EXPECT_EQ(fp(3), -3);
    int (*none)(int) = nullptr;
    // A null function pointer must give an empty wrapper, not one that crashes when called.
    InplaceFunction<int(int)> empty = none;
    EXPECT_FALSE(empty);
    static_assert(sizeof(InplaceFunction<void()>) <= k_InplaceFunctionCapacity + sizeof(void*));
}
