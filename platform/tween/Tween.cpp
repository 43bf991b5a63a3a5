/*
 * Turns calls on a handle into work on an engine slot. The index and generation are resolved
 * first; a stale or empty handle yields nothing, so setters just return the handle and queries a
 * neutral value. Setters for options that a lane may hold call Settle before they write the
 * record. The From overloads convert their argument and meet in the vec4 one, and the sequence
 * builders place children on a timeline tracked by its duration and the start of the last append.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenSlot.h"

#include <algorithm>

namespace vx
{

using namespace tween_detail;

namespace
{
// Rotation kinds hold quaternions in from and to, unless k_Beyond360 is set, when they hold Euler
// degrees.
bool IsRotation(std::uint8_t i_Kind)
{
    return i_Kind == k_Rotate || i_Kind == k_LocalRotate;
}
// From() and friends make no sense for these: their start is always the current state.
bool TakesStartValue(std::uint8_t i_Kind)
{
    return i_Kind != k_Call && i_Kind != k_Sequence && i_Kind != k_PunchScale && i_Kind != k_Jump &&
           i_Kind != k_LookAt;
}
} // namespace

// ---- state ----------------------------------------------------------------------------------

bool Tween::IsActive() const
{
    return m_Engine && m_Engine->Resolve(m_Index, m_Generation);
}

bool Tween::IsPlaying() const
{
    const auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    return h && !(h->flags & k_Paused);
}

bool Tween::IsPaused() const
{
    const auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    return h && (h->flags & k_Paused);
}

bool Tween::IsNested() const
{
    const auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    return h && (h->flags & k_Nested);
}

float Tween::Elapsed() const
{
    const auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    return h ? static_cast<float>(m_Engine->ElapsedOf(m_Index)) : 0.0f;
}

float Tween::Duration() const
{
    // The index may belong to another tween by now, so it is used only after IsActive has matched
    // the generation.
    return IsActive() ? static_cast<float>(m_Engine->LoopLength(m_Index)) : 0.0f;
}

TweenId Tween::Id() const
{
    return IsActive() ? m_Engine->L(m_Index).id : k_NoTweenId;
}

// ---- options --------------------------------------------------------------------------------

Tween& Tween::SetDelay(float i_Seconds)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
    {
        m_Engine->Settle(m_Index); // a lane holds the old options
        h->delay = std::max(0.0f, i_Seconds);
        m_Engine->RefreshParentDuration(m_Index);
    }
    return *this;
}

Tween& Tween::SetEase(EaseType i_Ease, float i_Amplitude, float i_Period)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
    {
        m_Engine->Settle(m_Index); // a lane holds the old options
        h->ease = i_Ease;
        h->easeAmplitude = i_Amplitude;
        h->easePeriod = i_Period;
    }
    return *this;
}

Tween& Tween::SetLoops(int i_Count, eLoopType i_Type)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
    {
        m_Engine->Settle(m_Index); // a lane holds the old options
        // -5 becomes -1 (endless) and 0 becomes 1. The next test then turns endless into one loop
        // for a nested tween, whose sequence needs a finite length.
        h->loops = i_Count < 0 ? -1 : std::max(1, i_Count);
        if ((h->flags & k_Nested) && h->loops < 1)
            h->loops = 1;
        h->loopType = i_Type;
        m_Engine->RefreshParentDuration(m_Index);
    }
    return *this;
}

Tween& Tween::SetRelative(bool i_Relative)
{
    // From() reads this flag and clears it, so to make From() treat the end value as an offset,
    // set it before that call.
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
        h->flags = i_Relative ? (h->flags | k_Relative) : (h->flags & ~k_Relative);
    return *this;
}

Tween& Tween::SetRealtime(bool i_Realtime)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
    {
        m_Engine->Settle(m_Index);
        h->flags = i_Realtime ? (h->flags | k_Realtime) : (h->flags & ~k_Realtime);
    }
    return *this;
}

Tween& Tween::SetId(TweenId i_Id)
{
    if (IsActive())
        m_Engine->RelinkId(m_Index, i_Id);
    return *this;
}

Tween& Tween::SetTarget(const void* i_Target)
{
    if (IsActive())
        m_Engine->RelinkTarget(m_Index, i_Target);
    return *this;
}

Tween& Tween::SetAxisMask(std::uint8_t i_Mask)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
    {
        m_Engine->Settle(m_Index); // a lane holds the old options
        // Bits outside the three axes are dropped, and an empty mask means every axis: 10 becomes
        // 2 (Y), while 8 becomes 0 and then 7.
        i_Mask &= k_AxisAll;
        h->axisMask = i_Mask ? i_Mask : static_cast<std::uint8_t>(k_AxisAll);
    }
    return *this;
}

// Swaps the ends: with a current value of 2 and an end value of 5 the tween runs from 5 to 2, or
// from 7 to 2 if relative. Once the tween has started, the call does nothing.
Tween& Tween::From()
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (!h || (h->flags & k_Started) || !TakesStartValue(h->kind))
        return *this;
    TweenBusyScope busy(*m_Engine);
    const glm::vec4 current = m_Engine->ReadCurrent(m_Index);
    glm::vec4 start = h->to;
    if (h->flags & k_Relative)
    {
        if (IsRotation(h->kind) && !(h->flags & k_Beyond360))
        {
            const glm::quat from = ToQuat(current);
            const glm::quat by = ToQuat(h->to);
            // by * from turns about the fixed axes, from * by about the axes already turned.
            // Adding the components, as below, would not combine two quaternion rotations.
            start = FromQuat(h->kind == k_Rotate ? by * from : from * by);
        }
        else
        {
            start = current + h->to;
        }
    }
    h->from = start;
    h->to = current;
    // Both ends are absolute now; with k_Relative left set, the end value would be read as an
    // offset.
    h->flags = (h->flags | k_HasFrom) & ~k_Relative;
    m_Engine->ApplyStart(m_Index);
    return *this;
}

Tween& Tween::From(float i_Start)
{
    return From(glm::vec4(i_Start, i_Start, i_Start, 0.0f));
}

Tween& Tween::From(int i_Start)
{
    return From(static_cast<float>(i_Start));
}

Tween& Tween::From(const glm::vec2& i_Start)
{
    return From(glm::vec4(i_Start, 0.0f, 0.0f));
}

Tween& Tween::From(const glm::vec3& i_Start)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (h && IsRotation(h->kind) && !(h->flags & k_Beyond360))
        return From(glm::quat(glm::radians(i_Start))); // Euler degrees for a quaternion rotation
    return From(glm::vec4(i_Start, 0.0f));
}

Tween& Tween::From(const glm::quat& i_Start)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    // A Beyond360 rotation works on Euler degrees. A quaternion holds no whole turns, so a start
    // of 720 degrees has to be given as a vec3.
    if (h && IsRotation(h->kind) && (h->flags & k_Beyond360))
        return From(glm::vec4(glm::degrees(glm::eulerAngles(i_Start)), 0.0f));
    return From(FromQuat(i_Start));
}

Tween& Tween::From(const glm::vec4& i_Start)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (!h || (h->flags & k_Started) || !TakesStartValue(h->kind))
        return *this;
    TweenBusyScope busy(*m_Engine);
    // The end value and k_Relative stay as they are, unlike in From(), so a relative end is still
    // an offset from this start.
    h->from = i_Start;
    h->flags |= k_HasFrom;
    m_Engine->ApplyStart(m_Index);
    return *this;
}

namespace
{
// Keeps the flag in the record in step with the function in the cold data. An empty function
// clears the flag and replaces the stored one, which removes the callback.
Tween& SetCallback(Tween& io_Tween, TweenEngine::Cold& io_Cold, std::uint32_t& io_Flags, int i_Which,
                   std::uint32_t i_Flag, TweenCallback&& i_Fn)
{
    // The test must come before the move, which can leave i_Fn empty.
    io_Flags = i_Fn ? (io_Flags | i_Flag) : (io_Flags & ~i_Flag);
    io_Cold.callbacks[i_Which] = std::move(i_Fn);
    return io_Tween;
}
} // namespace

Tween& Tween::OnStart(TweenCallback i_Fn)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
        SetCallback(*this, m_Engine->C(m_Index), h->flags, k_CbStart, k_HasOnStart, std::move(i_Fn));
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback i_Fn)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
    {
        m_Engine->Settle(m_Index); // a tween with a per-step callback steps in order
        SetCallback(*this, m_Engine->C(m_Index), h->flags, k_CbUpdate, k_HasOnUpdate, std::move(i_Fn));
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback i_Fn)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
        SetCallback(*this, m_Engine->C(m_Index), h->flags, k_CbComplete, k_HasOnComplete, std::move(i_Fn));
    return *this;
}

Tween& Tween::OnKill(TweenCallback i_Fn)
{
    if (auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr)
        SetCallback(*this, m_Engine->C(m_Index), h->flags, k_CbKill, k_HasOnKill, std::move(i_Fn));
    return *this;
}

// ---- controls -------------------------------------------------------------------------------

void Tween::Kill(bool i_Complete)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (!h || (h->flags & k_Nested))
        return;
    if (i_Complete)
        m_Engine->CompleteSlot(m_Index, true);
    else
        m_Engine->KillSlot(m_Index, true);
}

void Tween::Complete()
{
    if (IsActive())
        m_Engine->CompleteSlot(m_Index, false);
}

void Tween::Pause()
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    // The second argument selects the action: 1 pauses, 0 resumes in Play and -1 toggles in
    // TogglePause.
    if (h && !(h->flags & k_Nested))
        m_Engine->PauseSlot(m_Index, 1);
}

void Tween::Play()
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (h && !(h->flags & k_Nested))
        m_Engine->PauseSlot(m_Index, 0);
}

void Tween::TogglePause()
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (h && !(h->flags & k_Nested))
        m_Engine->PauseSlot(m_Index, -1);
}

// ---- sequences ------------------------------------------------------------------------------

Tween& Tween::Append(Tween i_Tween)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    // The engines must match before the other tween's index is used, as an index means nothing in
    // another engine. A refused tween is not touched and stays outside the sequence.
    if (!h || h->kind != k_Sequence || i_Tween.m_Engine != m_Engine || !i_Tween.IsActive() ||
        !m_Engine->CanNest(m_Index, i_Tween.m_Index))
        return *this;
    TweenEngine::SeqData& sd = m_Engine->m_Seqs[h->seq];
    // Taken before Nest, which may lengthen the sequence: with a duration of 2, the tween is
    // placed at 2 and a following Join is placed there too.
    sd.lastAppend = sd.duration;
    m_Engine->Nest(m_Index, i_Tween.m_Index, sd.lastAppend);
    return *this;
}

Tween& Tween::Join(Tween i_Tween)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (!h || h->kind != k_Sequence || i_Tween.m_Engine != m_Engine || !i_Tween.IsActive() ||
        !m_Engine->CanNest(m_Index, i_Tween.m_Index))
        return *this;
    // lastAppend is not changed, so several joins in a row share one start. An interval appended
    // in between does not move it either.
    m_Engine->Nest(m_Index, i_Tween.m_Index, m_Engine->m_Seqs[h->seq].lastAppend);
    return *this;
}

Tween& Tween::Insert(float i_Time, Tween i_Tween)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (!h || h->kind != k_Sequence || i_Tween.m_Engine != m_Engine || !i_Tween.IsActive() ||
        !m_Engine->CanNest(m_Index, i_Tween.m_Index))
        return *this;
    // Negative times become 0, and lastAppend stays, so a later Join still pairs with the last
    // appended tween.
    m_Engine->Nest(m_Index, i_Tween.m_Index, std::max(0.0f, i_Time));
    return *this;
}

Tween& Tween::AppendInterval(float i_Seconds)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (!h || h->kind != k_Sequence)
        return *this;
    m_Engine->m_Seqs[h->seq].duration += std::max(0.0f, i_Seconds);
    m_Engine->RefreshParentDuration(m_Index);
    return *this;
}

Tween& Tween::PrependInterval(float i_Seconds)
{
    auto* h = m_Engine ? m_Engine->Resolve(m_Index, m_Generation) : nullptr;
    if (!h || h->kind != k_Sequence)
        return *this;
    const double shift = std::max(0.0f, i_Seconds);
    TweenEngine::SeqData& sd = m_Engine->m_Seqs[h->seq];
    // Children, duration and lastAppend all move by the same amount, or later additions would land
    // too early. With starts 0 and 1, duration 2 and a shift of 0.5 they become 0.5, 1.5 and 2.5.
    for (std::uint32_t c = sd.head; c != k_None; c = m_Engine->L(c).sibNext)
        m_Engine->L(c).start += shift;
    sd.duration += shift;
    sd.lastAppend += shift;
    m_Engine->RefreshParentDuration(m_Index);
    return *this;
}

Tween& Tween::AppendCallback(TweenCallback i_Fn)
{
    // Checked before DelayedCall makes a tween, since one that Append refused would be left
    // outside any sequence. Append also moves lastAppend, so a Join after this is placed at the
    // callback's time.
    if (IsActive() && m_Engine->H(m_Index).kind == k_Sequence)
        Append(m_Engine->DelayedCall(0.0f, std::move(i_Fn)));
    return *this;
}

Tween& Tween::InsertCallback(float i_Time, TweenCallback i_Fn)
{
    // The same check comes first for the same reason, but Insert leaves lastAppend alone, so a
    // later Join is unaffected.
    if (IsActive() && m_Engine->H(m_Index).kind == k_Sequence)
        Insert(i_Time, m_Engine->DelayedCall(0.0f, std::move(i_Fn)));
    return *this;
}

} // namespace vx
