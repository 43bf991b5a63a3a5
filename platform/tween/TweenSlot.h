// Storage of the tween engine (internal to platform/tween): one slot per tween, split into
// what a step in order reads (Hot), the index and sequence links (Links) and the callbacks
// (Cold), each kept in fixed chunks so addresses never move while a callback runs. Running
// tweens without per-step callbacks are stepped from lanes instead: one lane per writer
// and curve, holding only the clock and the end values each step reads, packed together.
// Depends on: TweenEngine, EaseCurves.
#pragma once

#include "platform/tween/EaseCurves.h"
#include "platform/tween/TweenEngine.h"

#include <new>
#include <variant>

namespace vx
{

namespace tween_detail
{
inline constexpr std::uint32_t k_None = TweenIndex::k_None;
inline constexpr std::uint32_t k_ChunkShift = 10;
inline constexpr std::uint32_t k_ChunkSize = 1u << k_ChunkShift;
inline constexpr std::uint32_t k_ChunkMask = k_ChunkSize - 1;
// Accumulated frame deltas that meant to reach a duration do, despite float rounding.
inline constexpr double k_TimeEpsilon = 1e-5;

enum eKind : std::uint8_t
{
    k_Move,
    k_LocalMove,
    k_Jump,
    k_Scale,
    k_PunchScale,
    k_Rotate,
    k_LocalRotate,
    k_LookAt,
    k_Float,
    k_Int,
    k_Vec2,
    k_Vec3,
    k_Vec4,
    k_Call,
    k_Sequence,
};

enum eState : std::uint8_t
{
    k_Free,
    k_Active,
    k_Dead, // killed; recycled once no callback runs
};

enum eFlag : std::uint32_t
{
    k_Started = 1u << 0,
    k_Completed = 1u << 1,
    k_Paused = 1u << 2,
    k_Relative = 1u << 3,
    k_Realtime = 1u << 4,
    k_HasFrom = 1u << 5,
    k_Nested = 1u << 6,
    k_HasOnStart = 1u << 7,
    k_HasOnUpdate = 1u << 8,
    k_HasOnComplete = 1u << 9,
    k_HasOnKill = 1u << 10,
    k_UseSetter = 1u << 11, // value written through Cold::setter instead of the subject pointer
    k_HasGetter = 1u << 12,
    k_Beyond360 = 1u << 13, // rotation values are Euler degrees, not quaternions
    k_Horizontal = 1u << 14,
    k_InLane = 1u << 15, // stepped from a lane (m_LaneOf says where)
};

enum eCallback : int
{
    k_CbStart,
    k_CbUpdate,
    k_CbComplete,
    k_CbKill,
    k_CbCall, // the delayed call's own function
};

// How a lane writes its values; one writer per lane, so the step never branches per tween on
// the kind.
enum eWriter : std::uint8_t
{
    k_WriteFloat,
    k_WriteInt,
    k_WriteVec2,
    k_WriteVec3,
    k_WriteVec4,
    k_WriteMove,
    k_WriteLocalMove,
    k_WriteJump,
    k_WriteScale,
    k_WritePunch,
    k_WriteRotate,
    k_WriteLocalRotate,
    k_WriteEuler,
    k_WriteLocalEuler,
    k_WriteAny, // for RunLane: the writer is read from the lane
};

inline bool IsTransformKind(std::uint8_t i_Kind)
{
    return i_Kind <= k_LookAt;
}

inline glm::quat ToQuat(const glm::vec4& i_V)
{
    return glm::quat(i_V.w, i_V.x, i_V.y, i_V.z);
}
inline glm::vec4 FromQuat(const glm::quat& i_Q)
{
    return glm::vec4(i_Q.x, i_Q.y, i_Q.z, i_Q.w);
}
} // namespace tween_detail

struct TweenEngine::Hot
{
    double elapsed = 0.0; // time since creation, the delay included
    float delay = 0.0f;
    float duration = 0.0f;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    void* subject = nullptr; // Transform* or the value's address
    float easeAmplitude = 0.0f;
    float easePeriod = 0.0f;
    float param = 0.0f;     // jump height, punch elasticity
    std::int32_t count = 0; // jump count, punch vibrato
    std::int32_t loops = 1;
    std::uint32_t generation = 1;
    std::int64_t birth = 0; // frame of creation: that frame's tween phase steps it by 0
    std::uint32_t flags = 0;
    std::uint8_t kind = 0;
    EaseType ease = EaseType::Unset;
    eLoopType loopType = eLoopType::Restart;
    std::uint8_t axisMask = k_AxisAll;
    std::uint8_t state = tween_detail::k_Free;
    std::uint32_t seq = tween_detail::k_None; // SeqData index of a sequence
};

struct TweenEngine::Links
{
    const void* target = nullptr;
    TweenId id = k_NoTweenId;
    std::uint8_t linked = 0; // bit per eList
    std::uint32_t prev[3] = {tween_detail::k_None, tween_detail::k_None, tween_detail::k_None};
    std::uint32_t next[3] = {tween_detail::k_None, tween_detail::k_None, tween_detail::k_None};
    std::uint32_t parent = tween_detail::k_None;
    std::uint32_t sibPrev = tween_detail::k_None;
    std::uint32_t sibNext = tween_detail::k_None;
    double start = 0.0;      // place on the parent's timeline
    std::uint64_t order = 0; // creation order, for the ordered pass
};

struct TweenEngine::Cold
{
    using Setter = std::variant<std::monostate, FloatSetter, IntSetter, Vec2Setter, Vec3Setter, Vec4Setter>;
    using Getter = std::variant<std::monostate, FloatGetter, IntGetter, Vec2Getter, Vec3Getter, Vec4Getter>;
    TweenCallback callbacks[5];
    Setter setter;
    Getter getter;
};

// A lane tween's clock. The elapsed time is summed exactly as the ordered step sums it; the
// exact loop arithmetic runs only once it reaches edge (a loop end or the completion), and in
// between linear progress is offset + (t - base) * scale.
struct TweenEngine::Clock
{
    double t = 0.0;      // time since creation, the delay included
    double edge = 0.0;   // from here the exact arithmetic decides (wrap, or hand over to complete)
    double base = 0.0;   // t at the start of the current loop
    float scale = 0.0f;  // 1 / duration, negative while a yoyo runs backwards
    float offset = 0.0f; // 0, or 1 while a yoyo runs backwards
};

struct TweenEngine::ScalarValue
{
    void* subject = nullptr;
    float from = 0.0f;
    float delta = 0.0f; // end - start
};

struct TweenEngine::LaneValue
{
    void* subject = nullptr;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    float param = 0.0f;
    std::int32_t count = 0;
};

// Tweens of one writer, curve, curve parameters and clock (game or real time). Scalar
// writers use scalars, the others values; slots name the tween of each position.
struct TweenEngine::Lane
{
    std::uint8_t writer = 0;
    EaseType ease = EaseType::Linear;
    bool realtime = false;
    float amplitude = 0.0f;
    float period = 0.0f;
    ease_detail::CurveParams curve;
    std::vector<Clock> clocks;
    std::vector<ScalarValue> scalars;
    std::vector<LaneValue> values;
    std::vector<std::uint32_t> slots;
};

// Cold parts are constructed when a slot is taken and destroyed when it is recycled, so
// reserving thousands of slots costs little more than the memory.
struct TweenEngine::Chunk
{
    Hot hot[tween_detail::k_ChunkSize];
    Links links[tween_detail::k_ChunkSize];
    alignas(Cold) unsigned char cold[tween_detail::k_ChunkSize * sizeof(Cold)];

    void* ColdStorage(std::uint32_t i_Slot)
    {
        return cold + (i_Slot & tween_detail::k_ChunkMask) * sizeof(Cold);
    }
};

struct TweenEngine::SeqData
{
    std::uint32_t head = tween_detail::k_None;
    std::uint32_t tail = tween_detail::k_None;
    double duration = 0.0;   // timeline length of one loop
    double lastAppend = 0.0; // where Join places a tween
    double position = -1.0;  // timeline position reached (-1: before the start)
    std::int64_t loop = 0;   // loop that position belongs to
};

inline TweenEngine::Hot& TweenEngine::H(std::uint32_t i_Index) const
{
    return m_Chunks[i_Index >> tween_detail::k_ChunkShift]->hot[i_Index & tween_detail::k_ChunkMask];
}
inline TweenEngine::Links& TweenEngine::L(std::uint32_t i_Index) const
{
    return m_Chunks[i_Index >> tween_detail::k_ChunkShift]->links[i_Index & tween_detail::k_ChunkMask];
}
inline TweenEngine::Cold& TweenEngine::C(std::uint32_t i_Index) const
{
    return *std::launder(
        static_cast<Cold*>(m_Chunks[i_Index >> tween_detail::k_ChunkShift]->ColdStorage(i_Index)));
}
inline TweenEngine::Hot* TweenEngine::Resolve(std::uint32_t i_Index, std::uint32_t i_Generation) const
{
    if (i_Index >= m_SlotCount || i_Generation == 0)
        return nullptr;
    Hot& h = H(i_Index);
    return (h.generation == i_Generation && h.state == tween_detail::k_Active) ? &h : nullptr;
}
inline bool TweenEngine::Alive(std::uint32_t i_Index) const
{
    return H(i_Index).state == tween_detail::k_Active;
}

inline bool TweenEngine::InLane(std::uint32_t i_Index) const
{
    return (H(i_Index).flags & tween_detail::k_InLane) != 0;
}
inline void TweenEngine::Settle(std::uint32_t i_Index)
{
    if (InLane(i_Index))
        Evict(i_Index, true);
}

inline void TweenEngine::PauseSlot(std::uint32_t i_Index, int i_How)
{
    Hot& h = H(i_Index);
    const std::uint32_t flags = h.flags;
    const bool pause = i_How > 0 || (i_How < 0 && !(flags & tween_detail::k_Paused));
    if (pause && (flags & tween_detail::k_InLane)) [[unlikely]]
        Evict(i_Index, true); // a paused tween waits in the ordered pass
    h.flags = pause ? (h.flags | tween_detail::k_Paused) : (h.flags & ~tween_detail::k_Paused);
}

// Marks the engine busy while callbacks may run, so no slot is recycled under them; the
// outermost scope recycles what was killed meanwhile.
class TweenBusyScope
{
public:
    explicit TweenBusyScope(TweenEngine& i_Engine) : m_Engine(i_Engine) { ++m_Engine.m_Busy; }
    ~TweenBusyScope() { m_Engine.EndBusy(); }
    TweenBusyScope(const TweenBusyScope&) = delete;
    TweenBusyScope& operator=(const TweenBusyScope&) = delete;

private:
    TweenEngine& m_Engine;
};

} // namespace vx
