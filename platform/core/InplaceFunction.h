// A callable stored inside the object itself (a fixed small buffer, 48 bytes by default),
// so storing, moving and calling it never touches the heap. Callables that do not fit are
// rejected at compile time: capture a pointer to your state instead of the state.
// Depends on: the standard library only.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace vx
{

// On a 64-bit target 48 bytes hold six captured pointers, and the single ops pointer brings the
// whole object to 56 bytes.
inline constexpr std::size_t k_InplaceFunctionCapacity = 48;

template <class Signature, std::size_t Capacity = k_InplaceFunctionCapacity>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity>
{
    // Pointer-sized alignment keeps the object at buffer + one pointer; over-aligned
    // captures are refused below.
    static constexpr std::size_t k_Align = alignof(void*);

    // The holder keeps one pointer to such a table, and that is all that remembers the stored type
    // after construction. A null pointer means empty, and then the buffer holds no live object.
    struct Ops
    {
        R (*invoke)(void* i_Buffer, Args&&... i_Args);
        void (*move)(void* o_To, void* io_From) noexcept; // move-constructs, then destroys the source
        void (*copy)(void* o_To, const void* i_From);     // null when the callable is move-only
        void (*destroy)(void* io_Buffer) noexcept;
    };

    template <class F>
    struct OpsFor
    {
        static R Invoke(void* i_Buffer, Args&&... i_Args)
        {
            return (*static_cast<F*>(i_Buffer))(std::forward<Args>(i_Args)...);
        }
        static void Move(void* o_To, void* io_From) noexcept
        {
            F* from = static_cast<F*>(io_From);
            ::new (o_To) F(std::move(*from));
            from->~F();
        }
        // The test inside lets this compile for a move-only F; the table then stores null instead,
        // and CopyFrom checks for that before it calls.
        static void Copy(void* o_To, const void* i_From)
        {
            if constexpr (std::is_copy_constructible_v<F>)
                ::new (o_To) F(*static_cast<const F*>(i_From));
        }
        static void Destroy(void* io_Buffer) noexcept { static_cast<F*>(io_Buffer)->~F(); }
        static constexpr Ops k_Ops{&Invoke, &Move, std::is_copy_constructible_v<F> ? &Copy : nullptr,
                                   &Destroy};
    };

    // Ruling out InplaceFunction itself leaves copies and moves to the real copy and move
    // constructors. The call is tested on an lvalue because Invoke calls the stored object as one.
    template <class F>
    static constexpr bool k_Accepts = !std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                      std::is_invocable_r_v<R, std::decay_t<F>&, Args...>;

public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F, class = std::enable_if_t<k_Accepts<F>>>
    InplaceFunction(F&& i_Callable)
    {
        using D = std::decay_t<F>;
        static_assert(sizeof(D) <= Capacity, "callable too large for InplaceFunction: capture less "
                                             "(a pointer to the state) or raise the capacity");
        static_assert(alignof(D) <= k_Align, "callable over-aligned for InplaceFunction");
        // Move assignment destroys the old callable before it moves the new one in, and Move is
        // noexcept, so a throwing move would have no way back.
        static_assert(std::is_nothrow_move_constructible_v<D>, "InplaceFunction needs a noexcept move");
        // A null function or member pointer leaves the object empty, so it tests as false instead
        // of passing for something callable.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>)
            if (i_Callable == nullptr)
                return;
        ::new (static_cast<void*>(m_Buffer)) D(std::forward<F>(i_Callable));
        m_Ops = &OpsFor<D>::k_Ops;
    }

    InplaceFunction(const InplaceFunction& i_Other) { CopyFrom(i_Other); }
    InplaceFunction(InplaceFunction&& io_Other) noexcept { MoveFrom(io_Other); }
    InplaceFunction& operator=(const InplaceFunction& i_Other)
    {
        // Without this test, assigning an object to itself would destroy the callable it is about
        // to copy.
        if (this != &i_Other)
        {
            Reset();
            CopyFrom(i_Other);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& io_Other) noexcept
    {
        if (this != &io_Other)
        {
            Reset();
            MoveFrom(io_Other);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }
    template <class F, class = std::enable_if_t<k_Accepts<F>>>
    InplaceFunction& operator=(F&& i_Callable)
    {
        // The old callable must be destroyed by hand, since building a new object over this one
        // does not run its destructor.
        Reset();
        ::new (this) InplaceFunction(std::forward<F>(i_Callable));
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const noexcept { return m_Ops != nullptr; }

    // Calling an empty function is a programming error, as with std::function.
    R operator()(Args... i_Args) const
    {
        if (!m_Ops)
            Fail("called an empty InplaceFunction");
        // The call is const but the stored callable need not be: a mutable lambda may change its
        // captures here, as with std::function.
        return m_Ops->invoke(const_cast<unsigned char*>(m_Buffer), std::forward<Args>(i_Args)...);
    }

    void Reset() noexcept
    {
        if (m_Ops)
        {
            m_Ops->destroy(m_Buffer);
            m_Ops = nullptr;
        }
    }

private:
    [[noreturn]] static void Fail(const char* i_What)
    {
        std::fputs(i_What, stderr);
        std::fputc('\n', stderr);
        std::abort();
    }
    // Expects this object to be empty, since a callable still in the buffer would be overwritten
    // without being destroyed. Whether the callable can be copied is known only at run time, so a
    // move-only one aborts here.
    void CopyFrom(const InplaceFunction& i_Other)
    {
        if (!i_Other.m_Ops)
            return;
        if (!i_Other.m_Ops->copy)
            Fail("copied an InplaceFunction holding a move-only callable");
        i_Other.m_Ops->copy(m_Buffer, i_Other.m_Buffer);
        // Set only after the copy has succeeded: if the callable's copy constructor throws, the
        // object stays empty.
        m_Ops = i_Other.m_Ops;
    }
    void MoveFrom(InplaceFunction& io_Other) noexcept
    {
        if (!io_Other.m_Ops)
            return;
        io_Other.m_Ops->move(m_Buffer, io_Other.m_Buffer);
        m_Ops = io_Other.m_Ops;
        // The move has already destroyed the source's callable, so the source must become empty or
        // its destructor would destroy it twice.
        io_Other.m_Ops = nullptr;
    }

    alignas(k_Align) unsigned char m_Buffer[Capacity];
    const Ops* m_Ops = nullptr;
};

} // namespace vx
