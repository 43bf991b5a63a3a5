#include "platform/tween/TweenEngine.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSlot.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace vx
{

using namespace tween_detail;

namespace
{
// Punch: vibrato + 1 equal segments between keyframes 0, +1, -e·a2, +a3, ... , 0 whose
// amplitudes shrink linearly; each segment is a half cosine so the swing is smooth.
float PunchCurve(float i_T, int i_Vibrato, float i_Elasticity)
{
    const int segments = std::max(1, i_Vibrato) + 1;
    const float x = std::clamp(i_T, 0.0f, 1.0f) * static_cast<float>(segments);
    int seg = static_cast<int>(x);
    float u = x - static_cast<float>(seg);
    if (seg >= segments)
    {
        seg = segments - 1;
        u = 1.0f;
    }
    auto key = [&](int j) -> float
    {
        if (j <= 0 || j >= segments)
            return 0.0f;
        const float amp = 1.0f - static_cast<float>(j - 1) / static_cast<float>(segments - 1);
        return (j % 2 == 1) ? amp : -i_Elasticity * amp;
    };
    const float a = key(seg);
    const float b = key(seg + 1);
    return a + (b - a) * 0.5f * (1.0f - std::cos(u * 3.14159265358979f));
}

// Height profile of i_Count parabolic hops over linear time 0..1 (0 at every landing).
float JumpArc(float i_T, int i_Count)
{
    const float k = std::clamp(i_T, 0.0f, 1.0f) * static_cast<float>(std::max(1, i_Count));
    const float u = k - std::floor(k);
    return 4.0f * u * (1.0f - u);
}

glm::vec3 Masked(const glm::vec3& i_Value, const glm::vec3& i_Current, std::uint8_t i_Mask)
{
    return glm::vec3((i_Mask & k_AxisX) ? i_Value.x : i_Current.x,
                     (i_Mask & k_AxisY) ? i_Value.y : i_Current.y,
                     (i_Mask & k_AxisZ) ? i_Value.z : i_Current.z);
}

glm::quat LookRotation(glm::vec3 i_Direction, bool i_Horizontal, const glm::quat& i_Fallback)
{
    if (i_Horizontal)
        i_Direction.y = 0.0f;
    if (glm::dot(i_Direction, i_Direction) < 1e-12f)
        return i_Fallback;
    const glm::vec3 dir = glm::normalize(i_Direction);
    // Looking straight up or down: any up vector but the world's will do.
    const glm::vec3 up = std::abs(dir.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtLH(dir, up);
}
} // namespace

// ================================================================================================
// [SECTION] Storage
// ================================================================================================

TweenEngine::TweenEngine() : TweenEngine(k_DefaultTweenCapacity, k_DefaultSequenceCapacity) {}

TweenEngine::TweenEngine(int i_Tweens, int i_Sequences)
{
    SetCapacity(i_Tweens, i_Sequences);
}

TweenEngine::~TweenEngine()
{
    for (std::uint32_t i = 0; i < m_SlotCount; ++i)
        if (H(i).state != k_Free)
            C(i).~Cold();
}

void TweenEngine::SetCapacity(int i_Tweens, int i_Sequences)
{
    m_TweenCapacity = std::max(m_TweenCapacity, std::max(0, i_Tweens));
    m_SequenceCapacity = std::max(m_SequenceCapacity, std::max(0, i_Sequences));
    const std::size_t slots =
        static_cast<std::size_t>(m_TweenCapacity) + static_cast<std::size_t>(m_SequenceCapacity);
    m_FreeSlots.reserve(slots + k_ChunkSize);
    while (m_SlotCount < slots)
        AddChunk();
    // Stale entries are compacted once they outnumber the live ones, so twice the slots
    // always suffice.
    m_Active.reserve(slots * 2 + 512);
    m_PendingFree.reserve(slots);
    m_Scratch.reserve(slots);
    m_Seqs.reserve(static_cast<std::size_t>(m_SequenceCapacity));
    m_FreeSeqs.reserve(static_cast<std::size_t>(m_SequenceCapacity));
    while (m_Seqs.size() < static_cast<std::size_t>(m_SequenceCapacity))
    {
        m_FreeSeqs.push_back(static_cast<std::uint32_t>(m_Seqs.size()));
        m_Seqs.emplace_back();
    }
    std::reverse(m_FreeSeqs.begin(), m_FreeSeqs.end());
    m_Index[k_ListId].Reserve(slots);
    m_Index[k_ListTarget].Reserve(slots);
    // Only transform tweens aimed at another target use this one.
    m_Index[k_ListSubject].Reserve(std::min<std::size_t>(slots, 1024));
}

void TweenEngine::AddChunk()
{
    const std::uint32_t first = m_SlotCount;
    m_Chunks.push_back(std::unique_ptr<Chunk>(new Chunk)); // no zero fill: every slot starts free
    m_SlotCount += k_ChunkSize;
    // The free list is a stack: the new chunk goes below the slots already free, lowest
    // slot nearest the top, so a small population stays in few chunks.
    m_FreeSlots.insert(m_FreeSlots.begin(), k_ChunkSize, 0u);
    for (std::uint32_t i = 0; i < k_ChunkSize; ++i)
        m_FreeSlots[i] = first + k_ChunkSize - 1 - i;
}

std::int64_t TweenEngine::CurrentFrame()
{
    // Inside a world the frame count tells frames apart; a stand-alone engine counts updates.
    if (m_World)
        return m_World->time().frameCount;
    return m_Serial;
}

std::uint32_t TweenEngine::AllocSlot(std::uint8_t i_Kind, float i_Duration, void* i_Subject,
                                     const void* i_Target)
{
    if (m_FreeSlots.empty())
    {
        if (m_Busy == 0)
            FlushPendingFrees();
        if (m_FreeSlots.empty())
            AddChunk();
    }
    const std::uint32_t index = m_FreeSlots.back();
    m_FreeSlots.pop_back();
    Hot& h = H(index);
    const std::uint32_t generation = h.generation;
    h = Hot{};
    h.generation = generation;
    h.state = k_Active;
    h.kind = i_Kind;
    h.duration = std::max(0.0f, i_Duration);
    h.subject = i_Subject;
    h.birth = CurrentFrame();
    L(index) = Links{};
    ::new (m_Chunks[index >> k_ChunkShift]->ColdStorage(index)) Cold();
    if (m_StaleEntries > static_cast<std::size_t>(m_LiveTopLevel) + 256 && m_Busy == 0)
        CompactActive();
    m_Active.push_back(Entry{index, generation});
    ++m_LiveTopLevel;
    if (i_Target)
        RelinkTarget(index, i_Target);
    return index;
}

std::uint32_t TweenEngine::AllocSeqData()
{
    if (m_FreeSeqs.empty())
    {
        m_FreeSeqs.push_back(static_cast<std::uint32_t>(m_Seqs.size()));
        m_Seqs.emplace_back();
    }
    const std::uint32_t s = m_FreeSeqs.back();
    m_FreeSeqs.pop_back();
    m_Seqs[s] = SeqData{};
    return s;
}

void TweenEngine::FreeSlot(std::uint32_t i_Index)
{
    Hot& h = H(i_Index);
    if (h.kind == k_Sequence && h.seq != k_None)
    {
        for (std::uint32_t c = m_Seqs[h.seq].head; c != k_None;)
        {
            const std::uint32_t next = L(c).sibNext;
            FreeSlot(c);
            c = next;
        }
        m_FreeSeqs.push_back(h.seq);
        h.seq = k_None;
    }
    C(i_Index).~Cold();
    h.state = k_Free;
    if (++h.generation == 0)
        h.generation = 1;
    m_FreeSlots.push_back(i_Index);
}

void TweenEngine::EndBusy()
{
    if (--m_Busy == 0)
    {
        FlushPendingFrees();
        if (!m_InUpdate && m_StaleEntries > static_cast<std::size_t>(m_LiveTopLevel) + 256)
            CompactActive();
    }
}

void TweenEngine::FlushPendingFrees()
{
    for (std::uint32_t index : m_PendingFree)
        FreeSlot(index);
    m_PendingFree.clear();
}

void TweenEngine::CompactActive()
{
    std::size_t write = 0;
    for (const Entry& e : m_Active)
    {
        const Hot& h = H(e.index);
        if (h.generation == e.generation && h.state == k_Active && !(h.flags & k_Nested))
            m_Active[write++] = e;
    }
    m_Active.resize(write);
    m_StaleEntries = 0;
}

Tween TweenEngine::HandleOf(std::uint32_t i_Index) const
{
    return Tween(const_cast<TweenEngine*>(this), i_Index, H(i_Index).generation);
}

// ================================================================================================
// [SECTION] Index by id, target and subject
// ================================================================================================

TweenIndex& TweenEngine::IndexOf(eList i_List)
{
    return m_Index[i_List];
}

std::uint64_t TweenEngine::KeyOf(std::uint32_t i_Index, eList i_List) const
{
    switch (i_List)
    {
    case k_ListId:
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(L(i_Index).id));
    case k_ListTarget:
        return reinterpret_cast<std::uintptr_t>(L(i_Index).target);
    case k_ListSubject:
        return reinterpret_cast<std::uintptr_t>(H(i_Index).subject);
    }
    return 0;
}

void TweenEngine::Link(std::uint32_t i_Index, eList i_List)
{
    Links& l = L(i_Index);
    if (l.linked & (1u << i_List))
        return;
    TweenIndex::List& list = IndexOf(i_List).FindOrAdd(KeyOf(i_Index, i_List));
    l.prev[i_List] = list.tail;
    l.next[i_List] = k_None;
    if (list.tail != k_None)
        L(list.tail).next[i_List] = i_Index;
    else
        list.head = i_Index;
    list.tail = i_Index;
    l.linked = static_cast<std::uint8_t>(l.linked | (1u << i_List));
}

void TweenEngine::Unlink(std::uint32_t i_Index, eList i_List)
{
    Links& l = L(i_Index);
    if (!(l.linked & (1u << i_List)))
        return;
    const std::uint64_t key = KeyOf(i_Index, i_List);
    TweenIndex::List* list = IndexOf(i_List).Find(key);
    const std::uint32_t prev = l.prev[i_List];
    const std::uint32_t next = l.next[i_List];
    if (prev != k_None)
        L(prev).next[i_List] = next;
    else if (list)
        list->head = next;
    if (next != k_None)
        L(next).prev[i_List] = prev;
    else if (list)
        list->tail = prev;
    if (list && list->head == k_None)
        IndexOf(i_List).Erase(key);
    l.prev[i_List] = l.next[i_List] = k_None;
    l.linked = static_cast<std::uint8_t>(l.linked & ~(1u << i_List));
}

void TweenEngine::UnlinkAll(std::uint32_t i_Index)
{
    Unlink(i_Index, k_ListId);
    Unlink(i_Index, k_ListTarget);
    Unlink(i_Index, k_ListSubject);
}

void TweenEngine::RelinkTarget(std::uint32_t i_Index, const void* i_Target)
{
    Unlink(i_Index, k_ListTarget);
    Unlink(i_Index, k_ListSubject);
    L(i_Index).target = i_Target;
    if (i_Target)
        Link(i_Index, k_ListTarget);
    // A transform tween aimed at another target must still die with its transform.
    const Hot& h = H(i_Index);
    if (IsTransformKind(h.kind) && h.subject && h.subject != i_Target)
        Link(i_Index, k_ListSubject);
}

void TweenEngine::RelinkId(std::uint32_t i_Index, TweenId i_Id)
{
    Unlink(i_Index, k_ListId);
    L(i_Index).id = i_Id;
    if (i_Id != k_NoTweenId)
        Link(i_Index, k_ListId);
}

template <class Op>
int TweenEngine::ForEachIn(eList i_List, std::uint64_t i_Key, bool i_IncludeNested, Op i_Op)
{
    TweenIndex::List* list = IndexOf(i_List).Find(i_Key);
    if (!list)
        return 0;
    TweenBusyScope busy(*this);
    // Snapshot first: the operations run callbacks that may change these very lists.
    const std::size_t base = m_Scratch.size();
    for (std::uint32_t i = list->head; i != k_None; i = L(i).next[i_List])
        if (i_IncludeNested || !(H(i).flags & k_Nested))
            m_Scratch.push_back(Entry{i, H(i).generation});
    int touched = 0;
    for (std::size_t k = base; k < m_Scratch.size(); ++k)
    {
        const Entry e = m_Scratch[k];
        if (Resolve(e.index, e.generation))
        {
            i_Op(e.index);
            ++touched;
        }
    }
    m_Scratch.resize(base);
    return touched;
}

bool TweenEngine::AnyIn(eList i_List, std::uint64_t i_Key) const
{
    const TweenIndex::List* list = m_Index[i_List].Find(i_Key);
    if (!list)
        return false;
    for (std::uint32_t i = list->head; i != k_None; i = L(i).next[i_List])
        if (!(H(i).flags & k_Nested) && H(i).state == k_Active)
            return true;
    return false;
}

// ================================================================================================
// [SECTION] Creation
// ================================================================================================

Tween TweenEngine::Move(Transform* i_Transform, const glm::vec3& i_To, float i_Duration)
{
    if (!i_Transform)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Move, i_Duration, i_Transform, i_Transform);
    H(i).to = glm::vec4(i_To, 0.0f);
    return HandleOf(i);
}

Tween TweenEngine::LocalMove(Transform* i_Transform, const glm::vec3& i_To, float i_Duration)
{
    if (!i_Transform)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_LocalMove, i_Duration, i_Transform, i_Transform);
    H(i).to = glm::vec4(i_To, 0.0f);
    return HandleOf(i);
}

Tween TweenEngine::Jump(Transform* i_Transform, const glm::vec3& i_To, float i_Power, int i_Count,
                        float i_Duration)
{
    if (!i_Transform)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Jump, i_Duration, i_Transform, i_Transform);
    Hot& h = H(i);
    h.to = glm::vec4(i_To, 0.0f);
    h.param = i_Power;
    h.count = std::max(1, i_Count);
    return HandleOf(i);
}

Tween TweenEngine::Scale(Transform* i_Transform, const glm::vec3& i_To, float i_Duration)
{
    if (!i_Transform)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Scale, i_Duration, i_Transform, i_Transform);
    H(i).to = glm::vec4(i_To, 0.0f);
    return HandleOf(i);
}

Tween TweenEngine::Scale(Transform* i_Transform, float i_Uniform, float i_Duration)
{
    return Scale(i_Transform, glm::vec3(i_Uniform), i_Duration);
}

Tween TweenEngine::PunchScale(Transform* i_Transform, const glm::vec3& i_Punch, float i_Duration,
                              int i_Vibrato, float i_Elasticity)
{
    if (!i_Transform)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_PunchScale, i_Duration, i_Transform, i_Transform);
    Hot& h = H(i);
    h.to = glm::vec4(i_Punch, 0.0f);
    h.count = std::max(1, i_Vibrato);
    h.param = std::clamp(i_Elasticity, 0.0f, 1.0f);
    return HandleOf(i);
}

Tween TweenEngine::StartRotate(std::uint8_t i_Kind, Transform* i_Transform, const glm::quat& i_To,
                               float i_Duration)
{
    if (!i_Transform)
        return Tween{};
    const std::uint32_t i = AllocSlot(i_Kind, i_Duration, i_Transform, i_Transform);
    H(i).to = FromQuat(i_To);
    return HandleOf(i);
}

Tween TweenEngine::StartRotate(std::uint8_t i_Kind, Transform* i_Transform, const glm::vec3& i_EulerDegrees,
                               float i_Duration, eRotateMode i_Mode)
{
    if (!i_Transform)
        return Tween{};
    if (i_Mode == eRotateMode::Shortest)
        return StartRotate(i_Kind, i_Transform, glm::quat(glm::radians(i_EulerDegrees)), i_Duration);
    const std::uint32_t i = AllocSlot(i_Kind, i_Duration, i_Transform, i_Transform);
    H(i).to = glm::vec4(i_EulerDegrees, 0.0f);
    H(i).flags |= k_Beyond360;
    return HandleOf(i);
}

Tween TweenEngine::Rotate(Transform* i_Transform, const glm::quat& i_To, float i_Duration)
{
    return StartRotate(k_Rotate, i_Transform, i_To, i_Duration);
}

Tween TweenEngine::Rotate(Transform* i_Transform, const glm::vec3& i_EulerDegrees, float i_Duration,
                          eRotateMode i_Mode)
{
    return StartRotate(k_Rotate, i_Transform, i_EulerDegrees, i_Duration, i_Mode);
}

Tween TweenEngine::LocalRotate(Transform* i_Transform, const glm::quat& i_To, float i_Duration)
{
    return StartRotate(k_LocalRotate, i_Transform, i_To, i_Duration);
}

Tween TweenEngine::LocalRotate(Transform* i_Transform, const glm::vec3& i_EulerDegrees, float i_Duration,
                               eRotateMode i_Mode)
{
    return StartRotate(k_LocalRotate, i_Transform, i_EulerDegrees, i_Duration, i_Mode);
}

Tween TweenEngine::LookAt(Transform* i_Transform, const glm::vec3& i_WorldPoint, float i_Duration,
                          bool i_HorizontalOnly)
{
    if (!i_Transform)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_LookAt, i_Duration, i_Transform, i_Transform);
    H(i).to = glm::vec4(i_WorldPoint, 0.0f); // the point until the tween starts, then the rotation
    if (i_HorizontalOnly)
        H(i).flags |= k_Horizontal;
    return HandleOf(i);
}

Tween TweenEngine::Float(float* io_Value, float i_To, float i_Duration)
{
    if (!io_Value)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Float, i_Duration, io_Value, io_Value);
    H(i).to.x = i_To;
    return HandleOf(i);
}

Tween TweenEngine::Float(FloatGetter i_Get, FloatSetter i_Set, float i_To, float i_Duration)
{
    if (!i_Set)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Float, i_Duration, nullptr, nullptr);
    Hot& h = H(i);
    h.to.x = i_To;
    h.flags |= k_UseSetter | (i_Get ? k_HasGetter : 0u);
    C(i).setter.emplace<FloatSetter>(std::move(i_Set));
    C(i).getter.emplace<FloatGetter>(std::move(i_Get));
    return HandleOf(i);
}

Tween TweenEngine::Float(float i_From, float i_To, float i_Duration, FloatSetter i_Set)
{
    if (!i_Set)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Float, i_Duration, nullptr, nullptr);
    Hot& h = H(i);
    h.from.x = i_From;
    h.to.x = i_To;
    h.flags |= k_UseSetter | k_HasFrom;
    C(i).setter.emplace<FloatSetter>(std::move(i_Set));
    return HandleOf(i);
}

Tween TweenEngine::Int(int* io_Value, int i_To, float i_Duration)
{
    if (!io_Value)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Int, i_Duration, io_Value, io_Value);
    H(i).to.x = static_cast<float>(i_To);
    return HandleOf(i);
}

Tween TweenEngine::Int(IntGetter i_Get, IntSetter i_Set, int i_To, float i_Duration)
{
    if (!i_Set)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Int, i_Duration, nullptr, nullptr);
    Hot& h = H(i);
    h.to.x = static_cast<float>(i_To);
    h.flags |= k_UseSetter | (i_Get ? k_HasGetter : 0u);
    C(i).setter.emplace<IntSetter>(std::move(i_Set));
    C(i).getter.emplace<IntGetter>(std::move(i_Get));
    return HandleOf(i);
}

Tween TweenEngine::Int(int i_From, int i_To, float i_Duration, IntSetter i_Set)
{
    if (!i_Set)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Int, i_Duration, nullptr, nullptr);
    Hot& h = H(i);
    h.from.x = static_cast<float>(i_From);
    h.to.x = static_cast<float>(i_To);
    h.flags |= k_UseSetter | k_HasFrom;
    C(i).setter.emplace<IntSetter>(std::move(i_Set));
    return HandleOf(i);
}

Tween TweenEngine::Vector2(glm::vec2* io_Value, const glm::vec2& i_To, float i_Duration)
{
    if (!io_Value)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Vec2, i_Duration, io_Value, io_Value);
    H(i).to = glm::vec4(i_To, 0.0f, 0.0f);
    return HandleOf(i);
}

Tween TweenEngine::Vector2(Vec2Getter i_Get, Vec2Setter i_Set, const glm::vec2& i_To, float i_Duration)
{
    if (!i_Set)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Vec2, i_Duration, nullptr, nullptr);
    H(i).to = glm::vec4(i_To, 0.0f, 0.0f);
    H(i).flags |= k_UseSetter | (i_Get ? k_HasGetter : 0u);
    C(i).setter.emplace<Vec2Setter>(std::move(i_Set));
    C(i).getter.emplace<Vec2Getter>(std::move(i_Get));
    return HandleOf(i);
}

Tween TweenEngine::Vector3(glm::vec3* io_Value, const glm::vec3& i_To, float i_Duration)
{
    if (!io_Value)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Vec3, i_Duration, io_Value, io_Value);
    H(i).to = glm::vec4(i_To, 0.0f);
    return HandleOf(i);
}

Tween TweenEngine::Vector3(Vec3Getter i_Get, Vec3Setter i_Set, const glm::vec3& i_To, float i_Duration)
{
    if (!i_Set)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Vec3, i_Duration, nullptr, nullptr);
    H(i).to = glm::vec4(i_To, 0.0f);
    H(i).flags |= k_UseSetter | (i_Get ? k_HasGetter : 0u);
    C(i).setter.emplace<Vec3Setter>(std::move(i_Set));
    C(i).getter.emplace<Vec3Getter>(std::move(i_Get));
    return HandleOf(i);
}

Tween TweenEngine::Vector4(glm::vec4* io_Value, const glm::vec4& i_To, float i_Duration)
{
    if (!io_Value)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Vec4, i_Duration, io_Value, io_Value);
    H(i).to = i_To;
    return HandleOf(i);
}

Tween TweenEngine::Vector4(Vec4Getter i_Get, Vec4Setter i_Set, const glm::vec4& i_To, float i_Duration)
{
    if (!i_Set)
        return Tween{};
    const std::uint32_t i = AllocSlot(k_Vec4, i_Duration, nullptr, nullptr);
    H(i).to = i_To;
    H(i).flags |= k_UseSetter | (i_Get ? k_HasGetter : 0u);
    C(i).setter.emplace<Vec4Setter>(std::move(i_Set));
    C(i).getter.emplace<Vec4Getter>(std::move(i_Get));
    return HandleOf(i);
}

Tween TweenEngine::Fade(float* io_Alpha, float i_To, float i_Duration)
{
    return Float(io_Alpha, i_To, i_Duration);
}

Tween TweenEngine::Fade(FloatGetter i_Get, FloatSetter i_Set, float i_To, float i_Duration)
{
    return Float(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
}

Tween TweenEngine::DelayedCall(float i_Delay, TweenCallback i_Fn, bool i_Realtime)
{
    const std::uint32_t i = AllocSlot(k_Call, i_Delay, nullptr, nullptr);
    if (i_Realtime)
        H(i).flags |= k_Realtime;
    C(i).callbacks[k_CbCall] = std::move(i_Fn);
    return HandleOf(i);
}

Tween TweenEngine::Sequence()
{
    const std::uint32_t i = AllocSlot(k_Sequence, 0.0f, nullptr, nullptr);
    H(i).seq = AllocSeqData();
    H(i).ease = EaseType::Linear;
    return HandleOf(i);
}

// ================================================================================================
// [SECTION] Stepping
// ================================================================================================

void TweenEngine::Update(float i_ScaledDelta, float i_UnscaledDelta)
{
    ++m_Serial;
    m_UpdateFrame = CurrentFrame();
    const double scaled = std::max(0.0f, i_ScaledDelta);
    const double unscaled = std::max(0.0f, i_UnscaledDelta);
    {
        TweenBusyScope busy(*this);
        m_InUpdate = true;
        // Tweens started by callbacks are appended and stepped (by 0) in this same pass.
        for (std::size_t k = 0; k < m_Active.size(); ++k)
        {
            const Entry e = m_Active[k];
            const Hot& h = H(e.index);
            if (h.generation != e.generation || h.state != k_Active || (h.flags & (k_Paused | k_Nested)))
                continue;
            const double dt = h.birth == m_UpdateFrame ? 0.0 : ((h.flags & k_Realtime) ? unscaled : scaled);
            StepTopLevel(e.index, dt);
        }
        m_InUpdate = false;
    }
    if (m_StaleEntries > 0)
        CompactActive();
}

void TweenEngine::StepTopLevel(std::uint32_t i_Index, double i_Delta)
{
    if (Goto(i_Index, H(i_Index).elapsed + i_Delta) == eResult::JustCompleted)
        FinishTopLevel(i_Index);
}

TweenEngine::eResult TweenEngine::Goto(std::uint32_t i_Index, double i_Elapsed)
{
    return H(i_Index).kind == k_Sequence ? GotoSequence(i_Index, i_Elapsed) : GotoTween(i_Index, i_Elapsed);
}

double TweenEngine::LoopLength(std::uint32_t i_Index) const
{
    const Hot& h = H(i_Index);
    return h.kind == k_Sequence ? m_Seqs[h.seq].duration : static_cast<double>(h.duration);
}

double TweenEngine::FullDuration(std::uint32_t i_Index) const
{
    const Hot& h = H(i_Index);
    return static_cast<double>(h.delay) + LoopLength(i_Index) * std::max(1, h.loops);
}

bool TweenEngine::Invoke(std::uint32_t i_Index, int i_Which)
{
    TweenBusyScope busy(*this);
    const TweenCallback& fn = C(i_Index).callbacks[i_Which];
    if (fn)
        fn();
    return Alive(i_Index);
}

TweenEngine::eResult TweenEngine::GotoTween(std::uint32_t i_Index, double i_Elapsed)
{
    Hot& h = H(i_Index);
    h.elapsed = i_Elapsed;
    const double p = i_Elapsed - static_cast<double>(h.delay);
    if (p < -k_TimeEpsilon)
    {
        // Before the delay is over: only a sequence playing backwards brings a started
        // tween back here, and it rests on its start value.
        if (h.flags & k_Started)
        {
            h.flags &= ~k_Completed;
            ApplyStart(i_Index);
        }
        return eResult::Running;
    }
    if (!(h.flags & k_Started))
    {
        StartTween(i_Index);
        if (!Alive(i_Index))
            return eResult::Gone;
    }
    const double d = h.duration;
    const bool yoyo = h.loopType == eLoopType::Yoyo;
    bool done = false;
    double frac = 1.0;
    if (d <= 0.0)
    {
        done = true;
        frac = (yoyo && h.loops > 0 && h.loops % 2 == 0) ? 0.0 : 1.0;
    }
    else if (h.loops > 0 && p >= d * h.loops - k_TimeEpsilon)
    {
        done = true;
        frac = (yoyo && h.loops % 2 == 0) ? 0.0 : 1.0;
    }
    else
    {
        double n = std::floor(p / d);
        double rem = p - n * d;
        if (d - rem < k_TimeEpsilon)
        {
            n += 1.0;
            rem = 0.0;
        }
        frac = std::clamp(rem / d, 0.0, 1.0);
        if (yoyo && std::fmod(n, 2.0) >= 1.0)
            frac = 1.0 - frac;
    }
    if (h.kind == k_Call)
    {
        if (done && !(h.flags & k_Completed))
        {
            h.flags |= k_Completed;
            if (!Invoke(i_Index, k_CbCall))
                return eResult::Gone;
            return eResult::JustCompleted;
        }
        return eResult::Running;
    }
    const float linear = static_cast<float>(frac);
    Apply(i_Index, EvaluateEase(h.ease, linear, h.easeAmplitude, h.easePeriod), linear);
    if (!Alive(i_Index))
        return eResult::Gone;
    if ((h.flags & k_HasOnUpdate) && !Invoke(i_Index, k_CbUpdate))
        return eResult::Gone;
    if (!done)
    {
        h.flags &= ~k_Completed;
        return eResult::Running;
    }
    if (h.flags & k_Completed)
        return eResult::Running;
    h.flags |= k_Completed;
    return eResult::JustCompleted;
}

glm::vec4 TweenEngine::ReadCurrent(std::uint32_t i_Index)
{
    Hot& h = H(i_Index);
    auto* tr = static_cast<Transform*>(h.subject);
    switch (h.kind)
    {
    case k_Move:
    case k_Jump:
        return glm::vec4(tr->Position(), 0.0f);
    case k_LocalMove:
        return glm::vec4(tr->LocalPosition(), 0.0f);
    case k_Scale:
    case k_PunchScale:
        return glm::vec4(tr->LocalScale(), 0.0f);
    case k_Rotate:
    case k_LookAt:
        return (h.flags & k_Beyond360) ? glm::vec4(tr->Euler(), 0.0f) : FromQuat(tr->Rotation());
    case k_LocalRotate:
        return (h.flags & k_Beyond360) ? glm::vec4(tr->LocalEuler(), 0.0f) : FromQuat(tr->LocalRotation());
    default:
        break;
    }
    if (h.flags & k_UseSetter)
    {
        if (!(h.flags & k_HasGetter))
            return h.from;
        TweenBusyScope busy(*this);
        Cold& c = C(i_Index);
        switch (h.kind)
        {
        case k_Float:
            return glm::vec4(std::get<FloatGetter>(c.getter)(), 0.0f, 0.0f, 0.0f);
        case k_Int:
            return glm::vec4(static_cast<float>(std::get<IntGetter>(c.getter)()), 0.0f, 0.0f, 0.0f);
        case k_Vec2:
            return glm::vec4(std::get<Vec2Getter>(c.getter)(), 0.0f, 0.0f);
        case k_Vec3:
            return glm::vec4(std::get<Vec3Getter>(c.getter)(), 0.0f);
        case k_Vec4:
            return std::get<Vec4Getter>(c.getter)();
        default:
            return h.from;
        }
    }
    switch (h.kind)
    {
    case k_Float:
        return glm::vec4(*static_cast<float*>(h.subject), 0.0f, 0.0f, 0.0f);
    case k_Int:
        return glm::vec4(static_cast<float>(*static_cast<int*>(h.subject)), 0.0f, 0.0f, 0.0f);
    case k_Vec2:
        return glm::vec4(*static_cast<glm::vec2*>(h.subject), 0.0f, 0.0f);
    case k_Vec3:
        return glm::vec4(*static_cast<glm::vec3*>(h.subject), 0.0f);
    case k_Vec4:
        return *static_cast<glm::vec4*>(h.subject);
    default:
        return h.from;
    }
}

void TweenEngine::StartTween(std::uint32_t i_Index)
{
    Hot& h = H(i_Index);
    h.flags |= k_Started;
    if (h.kind != k_Call)
    {
        const bool punch = h.kind == k_PunchScale;
        if (!(h.flags & k_HasFrom) || punch)
            h.from = ReadCurrent(i_Index);
        if (!Alive(i_Index))
            return;
        if (h.kind == k_LookAt)
        {
            const auto* tr = static_cast<const Transform*>(h.subject);
            const glm::quat current = ToQuat(h.from);
            h.to = FromQuat(LookRotation(glm::vec3(h.to) - tr->Position(), h.flags & k_Horizontal, current));
        }
        else if ((h.flags & k_Relative) && !punch)
        {
            if ((h.kind == k_Rotate || h.kind == k_LocalRotate) && !(h.flags & k_Beyond360))
            {
                // World offsets turn about world axes, local offsets about the object's own.
                const glm::quat from = ToQuat(h.from);
                const glm::quat by = ToQuat(h.to);
                h.to = FromQuat(h.kind == k_Rotate ? by * from : from * by);
            }
            else
            {
                h.to += h.from;
            }
        }
    }
    if (h.flags & k_HasOnStart)
        Invoke(i_Index, k_CbStart);
}

void TweenEngine::Apply(std::uint32_t i_Index, float i_Eased, float i_Linear)
{
    Hot& h = H(i_Index);
    auto* tr = static_cast<Transform*>(h.subject);
    switch (h.kind)
    {
    case k_Move:
    {
        const glm::vec3 v = glm::mix(glm::vec3(h.from), glm::vec3(h.to), i_Eased);
        tr->SetPosition(h.axisMask == k_AxisAll ? v : Masked(v, tr->Position(), h.axisMask));
        return;
    }
    case k_LocalMove:
    {
        const glm::vec3 v = glm::mix(glm::vec3(h.from), glm::vec3(h.to), i_Eased);
        tr->SetLocalPosition(h.axisMask == k_AxisAll ? v : Masked(v, tr->LocalPosition(), h.axisMask));
        return;
    }
    case k_Jump:
    {
        glm::vec3 v = glm::mix(glm::vec3(h.from), glm::vec3(h.to), i_Eased);
        v.y += h.param * JumpArc(i_Linear, h.count);
        tr->SetPosition(v);
        return;
    }
    case k_Scale:
        tr->SetLocalScale(glm::mix(glm::vec3(h.from), glm::vec3(h.to), i_Eased));
        return;
    case k_PunchScale:
        tr->SetLocalScale(glm::vec3(h.from) + glm::vec3(h.to) * PunchCurve(i_Eased, h.count, h.param));
        return;
    case k_Rotate:
    case k_LookAt:
        if (h.flags & k_Beyond360)
            tr->SetEuler(glm::mix(glm::vec3(h.from), glm::vec3(h.to), i_Eased));
        else
            tr->SetRotation(glm::slerp(ToQuat(h.from), ToQuat(h.to), i_Eased));
        return;
    case k_LocalRotate:
        if (h.flags & k_Beyond360)
            tr->SetLocalEuler(glm::mix(glm::vec3(h.from), glm::vec3(h.to), i_Eased));
        else
            tr->SetLocalRotation(glm::slerp(ToQuat(h.from), ToQuat(h.to), i_Eased));
        return;
    default:
        break;
    }
    const glm::vec4 v = h.from + (h.to - h.from) * i_Eased;
    if (h.flags & k_UseSetter)
    {
        TweenBusyScope busy(*this);
        Cold& c = C(i_Index);
        switch (h.kind)
        {
        case k_Float:
            std::get<FloatSetter>(c.setter)(v.x);
            return;
        case k_Int:
            std::get<IntSetter>(c.setter)(static_cast<int>(std::lround(v.x)));
            return;
        case k_Vec2:
            std::get<Vec2Setter>(c.setter)(glm::vec2(v));
            return;
        case k_Vec3:
            std::get<Vec3Setter>(c.setter)(glm::vec3(v));
            return;
        case k_Vec4:
            std::get<Vec4Setter>(c.setter)(v);
            return;
        default:
            return;
        }
    }
    switch (h.kind)
    {
    case k_Float:
        *static_cast<float*>(h.subject) = v.x;
        return;
    case k_Int:
        *static_cast<int*>(h.subject) = static_cast<int>(std::lround(v.x));
        return;
    case k_Vec2:
        *static_cast<glm::vec2*>(h.subject) = glm::vec2(v);
        return;
    case k_Vec3:
        *static_cast<glm::vec3*>(h.subject) = glm::vec3(v);
        return;
    case k_Vec4:
        *static_cast<glm::vec4*>(h.subject) = v;
        return;
    default:
        return;
    }
}

void TweenEngine::ApplyStart(std::uint32_t i_Index)
{
    const Hot& h = H(i_Index);
    switch (h.kind)
    {
    case k_Call:
    case k_Sequence:
        return;
    case k_PunchScale:
    case k_Jump:
    case k_LookAt:
        if (!(h.flags & k_Started))
            return;
        break;
    default:
        break;
    }
    // Progress 0 is the start value for every curve.
    Apply(i_Index, 0.0f, 0.0f);
}

// ---- sequences ------------------------------------------------------------------------------

TweenEngine::eResult TweenEngine::Walk(std::uint32_t i_Seq, double i_From, double i_To)
{
    return i_To >= i_From ? WalkForward(i_Seq, i_From, i_To) : WalkBackward(i_Seq, i_From, i_To);
}

TweenEngine::eResult TweenEngine::WalkForward(std::uint32_t i_Seq, double i_From, double i_To)
{
    (void)i_From;
    // Children appended by callbacks on the way are reached too: the next link is read
    // after each child has run.
    for (std::uint32_t c = m_Seqs[H(i_Seq).seq].head; c != k_None; c = L(c).sibNext)
    {
        const Hot& ch = H(c);
        if (ch.state != k_Active || (ch.flags & k_Completed))
            continue;
        const double start = L(c).start;
        if (i_To < start - k_TimeEpsilon)
            continue;
        const eResult r = Goto(c, std::max(0.0, i_To - start));
        if (r == eResult::JustCompleted && (H(c).flags & k_HasOnComplete))
            Invoke(c, k_CbComplete);
        if (!Alive(i_Seq))
            return eResult::Gone;
    }
    return eResult::Running;
}

TweenEngine::eResult TweenEngine::WalkBackward(std::uint32_t i_Seq, double i_From, double i_To)
{
    for (std::uint32_t c = m_Seqs[H(i_Seq).seq].tail; c != k_None; c = L(c).sibPrev)
    {
        const Hot& ch = H(c);
        if (ch.state != k_Active || !(ch.flags & k_Started))
            continue;
        const double start = L(c).start;
        if (i_From < start)
            continue; // already resting before its start
        if (i_To < start)
            ResetChild(c);
        else if (i_To < start + FullDuration(c))
            Goto(c, i_To - start);
        if (!Alive(i_Seq))
            return eResult::Gone;
    }
    return eResult::Running;
}

void TweenEngine::ResetChild(std::uint32_t i_Index)
{
    Hot& h = H(i_Index);
    h.flags &= ~k_Completed;
    h.elapsed = 0.0;
    if (!(h.flags & k_Started))
        return;
    if (h.kind == k_Sequence)
    {
        Rewind(i_Index);
        return;
    }
    ApplyStart(i_Index);
}

void TweenEngine::Rewind(std::uint32_t i_Seq)
{
    for (std::uint32_t c = m_Seqs[H(i_Seq).seq].tail; c != k_None; c = L(c).sibPrev)
    {
        if (H(c).state == k_Active)
            ResetChild(c);
        if (!Alive(i_Seq))
            return;
    }
    SeqData& sd = m_Seqs[H(i_Seq).seq];
    sd.loop = 0;
    sd.position = -1.0;
}

TweenEngine::eResult TweenEngine::GotoSequence(std::uint32_t i_Index, double i_Elapsed)
{
    Hot& h = H(i_Index);
    h.elapsed = i_Elapsed;
    double p = i_Elapsed - static_cast<double>(h.delay);
    if (p < -k_TimeEpsilon)
    {
        if (!(h.flags & k_Started))
            return eResult::Running;
        p = 0.0;
    }
    if (!(h.flags & k_Started))
    {
        h.flags |= k_Started;
        m_Seqs[h.seq].loop = 0;
        m_Seqs[h.seq].position = -1.0;
        if ((h.flags & k_HasOnStart) && !Invoke(i_Index, k_CbStart))
            return eResult::Gone;
    }
    const double d = m_Seqs[h.seq].duration;
    const bool yoyo = h.loopType == eLoopType::Yoyo;
    bool done = false;
    if (d <= k_TimeEpsilon)
    {
        if (WalkForward(i_Index, m_Seqs[h.seq].position, 0.0) == eResult::Gone)
            return eResult::Gone;
        m_Seqs[h.seq].position = 0.0;
        done = true;
    }
    else
    {
        std::int64_t loop;
        double lin;
        if (h.loops > 0 && p >= d * h.loops - k_TimeEpsilon)
        {
            done = true;
            loop = h.loops - 1;
            lin = d;
        }
        else
        {
            loop = static_cast<std::int64_t>(std::floor(p / d));
            lin = p - static_cast<double>(loop) * d;
            if (d - lin < k_TimeEpsilon)
            {
                ++loop;
                lin = 0.0;
            }
        }
        // Timeline position of a linear position within a loop: yoyo runs odd loops
        // backwards, and the sequence's own ease warps its timeline.
        auto position = [&](std::int64_t i_Loop, double i_Lin)
        {
            double x = (yoyo && (i_Loop % 2) != 0) ? d - i_Lin : i_Lin;
            if (h.ease != EaseType::Linear)
                x = std::clamp(static_cast<double>(EvaluateEase(h.ease, static_cast<float>(x / d),
                                                                h.easeAmplitude, h.easePeriod)) *
                                   d,
                               0.0, d);
            return x;
        };
        const double target = position(loop, lin);
        std::int64_t current = m_Seqs[h.seq].loop;
        if (loop < current)
        {
            Rewind(i_Index);
            if (!Alive(i_Index))
                return eResult::Gone;
            current = 0;
        }
        if (loop == current)
        {
            if (Walk(i_Index, m_Seqs[h.seq].position, target) == eResult::Gone)
                return eResult::Gone;
        }
        else
        {
            if (Walk(i_Index, m_Seqs[h.seq].position, position(current, d)) == eResult::Gone)
                return eResult::Gone;
            std::int64_t k = current + 1;
            // Loops wholly skipped in one step are not replayed; an even number is skipped
            // so a yoyo keeps its direction.
            if (loop - k >= 2)
                k += ((loop - k) / 2) * 2;
            for (; k <= loop; ++k)
            {
                double from;
                if (yoyo)
                {
                    from = position(k - 1, d);
                }
                else
                {
                    Rewind(i_Index);
                    if (!Alive(i_Index))
                        return eResult::Gone;
                    from = -1.0;
                }
                const double to = (k == loop) ? target : position(k, d);
                if (Walk(i_Index, from, to) == eResult::Gone)
                    return eResult::Gone;
            }
        }
        m_Seqs[h.seq].loop = loop;
        m_Seqs[h.seq].position = target;
    }
    if ((h.flags & k_HasOnUpdate) && !Invoke(i_Index, k_CbUpdate))
        return eResult::Gone;
    if (!done)
    {
        h.flags &= ~k_Completed;
        return eResult::Running;
    }
    if (h.flags & k_Completed)
        return eResult::Running;
    h.flags |= k_Completed;
    return eResult::JustCompleted;
}

bool TweenEngine::CanNest(std::uint32_t i_Seq, std::uint32_t i_Child) const
{
    if (i_Seq == i_Child || H(i_Seq).kind != k_Sequence)
        return false;
    const Hot& c = H(i_Child);
    if (c.state != k_Active || (c.flags & (k_Nested | k_Started)))
        return false;
    // A sequence cannot hold one of its own ancestors.
    for (std::uint32_t p = i_Seq; p != k_None; p = L(p).parent)
        if (p == i_Child)
            return false;
    return true;
}

void TweenEngine::Nest(std::uint32_t i_Seq, std::uint32_t i_Child, double i_Start)
{
    Hot& c = H(i_Child);
    c.flags |= k_Nested;
    c.flags &= ~k_Paused;
    if (c.loops < 1)
        c.loops = 1;
    Links& l = L(i_Child);
    l.parent = i_Seq;
    l.start = std::max(0.0, i_Start);
    SeqData& sd = m_Seqs[H(i_Seq).seq];
    l.sibPrev = sd.tail;
    l.sibNext = k_None;
    if (sd.tail != k_None)
        L(sd.tail).sibNext = i_Child;
    else
        sd.head = i_Child;
    sd.tail = i_Child;
    --m_LiveTopLevel;
    ++m_StaleEntries;
    RefreshParentDuration(i_Child);
}

void TweenEngine::RefreshParentDuration(std::uint32_t i_Index)
{
    for (std::uint32_t c = i_Index; L(c).parent != k_None; c = L(c).parent)
    {
        SeqData& sd = m_Seqs[H(L(c).parent).seq];
        sd.duration = std::max(sd.duration, L(c).start + FullDuration(c));
    }
}

// ================================================================================================
// [SECTION] Controls
// ================================================================================================

void TweenEngine::KillSlot(std::uint32_t i_Index, bool i_Callbacks)
{
    Hot& h = H(i_Index);
    if (h.state != k_Active)
        return;
    TweenBusyScope busy(*this);
    h.state = k_Dead;
    UnlinkAll(i_Index);
    const bool nested = (h.flags & k_Nested) != 0;
    if (!nested)
    {
        --m_LiveTopLevel;
        ++m_StaleEntries;
        m_PendingFree.push_back(i_Index);
    }
    // Children go with their sequence (and are recycled with it).
    if (h.kind == k_Sequence)
        for (std::uint32_t c = m_Seqs[h.seq].head; c != k_None; c = L(c).sibNext)
            KillSlot(c, i_Callbacks);
    if (i_Callbacks && (h.flags & k_HasOnKill))
    {
        const TweenCallback& fn = C(i_Index).callbacks[k_CbKill];
        if (fn)
            fn();
    }
}

void TweenEngine::FinishTopLevel(std::uint32_t i_Index)
{
    if (!Alive(i_Index))
        return;
    TweenBusyScope busy(*this);
    if (H(i_Index).flags & k_HasOnComplete)
        Invoke(i_Index, k_CbComplete);
    KillSlot(i_Index, true);
}

void TweenEngine::CompleteSlot(std::uint32_t i_Index, bool i_ThenKill)
{
    Hot& h = H(i_Index);
    if (h.state != k_Active || (h.flags & k_Nested))
        return;
    TweenBusyScope busy(*this);
    const double d = LoopLength(i_Index);
    if (h.loops < 0)
    {
        // An endless tween completes at the end of the loop it is in.
        const double p = std::max(0.0, h.elapsed - static_cast<double>(h.delay));
        const double n = d > 0.0 ? std::floor(p / d + k_TimeEpsilon) : 0.0;
        h.loops = static_cast<int>(std::min(n + 1.0, 2.0e9));
    }
    const double end = static_cast<double>(h.delay) + d * std::max(1, h.loops);
    const eResult r = Goto(i_Index, std::max(end, h.elapsed));
    if (r == eResult::Gone || !Alive(i_Index))
        return;
    if (r == eResult::JustCompleted)
        FinishTopLevel(i_Index);
    else if (i_ThenKill)
        KillSlot(i_Index, true); // completed already (from inside its own OnComplete)
}

void TweenEngine::OnTargetDestroyed(const void* i_Target)
{
    if (!i_Target)
        return;
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(i_Target);
    ForEachIn(k_ListTarget, key, true, [this](std::uint32_t i) { KillSlot(i, false); });
    ForEachIn(k_ListSubject, key, true, [this](std::uint32_t i) { KillSlot(i, false); });
}

int TweenEngine::KillById(TweenId i_Id, bool i_Complete)
{
    if (i_Id == k_NoTweenId)
        return 0;
    return ForEachIn(k_ListId, static_cast<std::uint32_t>(i_Id), false,
                     [&](std::uint32_t i)
                     {
                         if (i_Complete)
                             CompleteSlot(i, true);
                         else
                             KillSlot(i, true);
                     });
}

int TweenEngine::KillByTarget(const void* i_Target, bool i_Complete)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i)
                     {
                         if (i_Complete)
                             CompleteSlot(i, true);
                         else
                             KillSlot(i, true);
                     });
}

int TweenEngine::CompleteById(TweenId i_Id)
{
    if (i_Id == k_NoTweenId)
        return 0;
    return ForEachIn(k_ListId, static_cast<std::uint32_t>(i_Id), false,
                     [&](std::uint32_t i) { CompleteSlot(i, false); });
}

int TweenEngine::CompleteByTarget(const void* i_Target)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i) { CompleteSlot(i, false); });
}

int TweenEngine::PauseById(TweenId i_Id)
{
    if (i_Id == k_NoTweenId)
        return 0;
    return ForEachIn(k_ListId, static_cast<std::uint32_t>(i_Id), false,
                     [&](std::uint32_t i) { H(i).flags |= k_Paused; });
}

int TweenEngine::PauseByTarget(const void* i_Target)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i) { H(i).flags |= k_Paused; });
}

int TweenEngine::PlayById(TweenId i_Id)
{
    if (i_Id == k_NoTweenId)
        return 0;
    return ForEachIn(k_ListId, static_cast<std::uint32_t>(i_Id), false,
                     [&](std::uint32_t i) { H(i).flags &= ~k_Paused; });
}

int TweenEngine::PlayByTarget(const void* i_Target)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i) { H(i).flags &= ~k_Paused; });
}

int TweenEngine::TogglePauseById(TweenId i_Id)
{
    if (i_Id == k_NoTweenId)
        return 0;
    return ForEachIn(k_ListId, static_cast<std::uint32_t>(i_Id), false,
                     [&](std::uint32_t i) { H(i).flags ^= k_Paused; });
}

int TweenEngine::TogglePauseByTarget(const void* i_Target)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i) { H(i).flags ^= k_Paused; });
}

bool TweenEngine::IsTweeningById(TweenId i_Id) const
{
    return i_Id != k_NoTweenId && AnyIn(k_ListId, static_cast<std::uint32_t>(i_Id));
}

bool TweenEngine::IsTweeningByTarget(const void* i_Target) const
{
    return i_Target && AnyIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target));
}

int TweenEngine::KillAll(bool i_Complete)
{
    return KillAllExcept(std::span<const TweenId>(), i_Complete);
}

int TweenEngine::KillAllExcept(std::span<const TweenId> i_KeepIds, bool i_Complete)
{
    TweenBusyScope busy(*this);
    // Tweens started by the callbacks of this very call survive it.
    const std::size_t count = m_Active.size();
    int touched = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        const Entry e = m_Active[k];
        const Hot* h = Resolve(e.index, e.generation);
        if (!h || (h->flags & k_Nested))
            continue;
        const TweenId id = L(e.index).id;
        if (id != k_NoTweenId && std::find(i_KeepIds.begin(), i_KeepIds.end(), id) != i_KeepIds.end())
            continue;
        if (i_Complete)
            CompleteSlot(e.index, true);
        else
            KillSlot(e.index, true);
        ++touched;
    }
    return touched;
}

} // namespace vx
