// The tween phase: stepping every top-level tween and sequence once per frame. Kept in one
// file so the compiler sees the whole step.
//
// Sections:
//   Curves           punch, jump arcs, axis masks, look rotations
//   Frame step       Update, top-level steps, loop lengths, callbacks
//   Tweens           one tween at a time: start values, progress, applying values
//   Sequences        walking a sequence's children forwards and backwards, rewinds, loops
#include "platform/tween/TweenEngine.h"

#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSlot.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <iterator>

namespace vx
{

using namespace tween_detail;

// ---- Curves ---------------------------------------------------------------------------------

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

// Where time p (delay excluded) falls in loops of length d: the loop and the linear progress
// in it, turned around on the odd loops of a yoyo. A loop end within k_TimeEpsilon counts as
// the next loop's start, so summed frame deltas that meant to reach it do.
struct LoopPlace
{
    double loop;
    double frac;
    bool backwards;
};
LoopPlace PlaceInLoop(double p, double d, bool i_Yoyo)
{
    double n = std::floor(p / d);
    double rem = p - n * d;
    if (d - rem < k_TimeEpsilon)
    {
        n += 1.0;
        rem = 0.0;
    }
    double frac = std::clamp(rem / d, 0.0, 1.0);
    const bool backwards = i_Yoyo && std::fmod(n, 2.0) >= 1.0;
    if (backwards)
        frac = 1.0 - frac;
    return LoopPlace{n, frac, backwards};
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

// ---- Frame step -----------------------------------------------------------------------------

void TweenEngine::Update(float i_ScaledDelta, float i_UnscaledDelta)
{
    ++m_Serial;
    m_UpdateFrame = CurrentFrame();
    const double scaled = std::max(0.0f, i_ScaledDelta);
    const double unscaled = std::max(0.0f, i_UnscaledDelta);
    {
        TweenBusyScope busy(*this);
        m_InUpdate = true;
        // The lanes first: they run no callbacks, and the only tween on a value is the one
        // that writes it, so their order is not seen. Tweens reaching their completion there
        // join the ordered pass, which completes them in their creation order.
        RunLanes(scaled, unscaled);
        MergeJoining();
        // Then the rest in creation order. Tweens started by callbacks are appended and
        // stepped (by 0) in this same pass; entries of tweens gone, nested or moved to a lane
        // are dropped on the way.
        std::size_t keep = 0;
        for (std::size_t k = 0; k < m_Slow.size(); ++k)
        {
            const Step e = m_Slow[k];
            const Hot& h = H(e.index);
            if (h.generation != e.generation || h.state != k_Active || (h.flags & k_Nested) ||
                InLane(e.index))
                continue;
            if (!(h.flags & k_Paused))
            {
                const double dt =
                    h.birth == m_UpdateFrame ? 0.0 : ((h.flags & k_Realtime) ? unscaled : scaled);
                StepTopLevel(e.index, dt);
                if (!Resolve(e.index, e.generation) || (H(e.index).flags & k_Nested))
                    continue;
                if (CanLane(e.index))
                {
                    Enlane(e.index);
                    continue;
                }
            }
            m_Slow[keep++] = e;
        }
        m_Slow.resize(keep);
        m_InUpdate = false;
    }
    if (m_StaleEntries > static_cast<std::size_t>(m_LiveTopLevel) + 256)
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

// ---- Tweens ---------------------------------------------------------------------------------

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
        frac = PlaceInLoop(p, d, yoyo).frac;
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

// ---- Sequences ------------------------------------------------------------------------------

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

// ---- Lanes ----------------------------------------------------------------------------------

namespace
{
// The writer of a running tween, or k_WriteAny when a lane cannot write it.
std::uint8_t WriterOf(const TweenEngine::Hot& i_H)
{
    const bool euler = (i_H.flags & k_Beyond360) != 0;
    switch (i_H.kind)
    {
    case k_Move:
        return i_H.axisMask == k_AxisAll ? k_WriteMove : k_WriteAny;
    case k_LocalMove:
        return i_H.axisMask == k_AxisAll ? k_WriteLocalMove : k_WriteAny;
    case k_Jump:
        return k_WriteJump;
    case k_Scale:
        return k_WriteScale;
    case k_PunchScale:
        return k_WritePunch;
    case k_Rotate:
    case k_LookAt:
        return euler ? k_WriteEuler : k_WriteRotate;
    case k_LocalRotate:
        return euler ? k_WriteLocalEuler : k_WriteLocalRotate;
    case k_Float:
        return k_WriteFloat;
    case k_Int:
        return k_WriteInt;
    case k_Vec2:
        return k_WriteVec2;
    case k_Vec3:
        return k_WriteVec3;
    case k_Vec4:
        return k_WriteVec4;
    default:
        return k_WriteAny;
    }
}

bool IsScalarWriter(std::uint8_t i_Writer)
{
    return i_Writer == k_WriteFloat || i_Writer == k_WriteInt;
}

// The same values Apply writes for these kinds.
inline void WriteLaneValue(std::uint8_t i_Writer, const TweenEngine::LaneValue& v, float i_Eased,
                           float i_Linear)
{
    auto* tr = static_cast<Transform*>(v.subject);
    const glm::vec3 a(v.from);
    const glm::vec3 b(v.to);
    switch (i_Writer)
    {
    case k_WriteVec2:
        *static_cast<glm::vec2*>(v.subject) = glm::vec2(v.from + (v.to - v.from) * i_Eased);
        return;
    case k_WriteVec3:
        *static_cast<glm::vec3*>(v.subject) = glm::vec3(v.from + (v.to - v.from) * i_Eased);
        return;
    case k_WriteVec4:
        *static_cast<glm::vec4*>(v.subject) = v.from + (v.to - v.from) * i_Eased;
        return;
    case k_WriteMove:
        tr->SetPosition(glm::mix(a, b, i_Eased));
        return;
    case k_WriteLocalMove:
        tr->SetLocalPosition(glm::mix(a, b, i_Eased));
        return;
    case k_WriteJump:
    {
        glm::vec3 p = glm::mix(a, b, i_Eased);
        p.y += v.param * JumpArc(i_Linear, v.count);
        tr->SetPosition(p);
        return;
    }
    case k_WriteScale:
        tr->SetLocalScale(glm::mix(a, b, i_Eased));
        return;
    case k_WritePunch:
        tr->SetLocalScale(a + b * PunchCurve(i_Eased, v.count, v.param));
        return;
    case k_WriteRotate:
        tr->SetRotation(glm::slerp(ToQuat(v.from), ToQuat(v.to), i_Eased));
        return;
    case k_WriteLocalRotate:
        tr->SetLocalRotation(glm::slerp(ToQuat(v.from), ToQuat(v.to), i_Eased));
        return;
    case k_WriteEuler:
        tr->SetEuler(glm::mix(a, b, i_Eased));
        return;
    case k_WriteLocalEuler:
        tr->SetLocalEuler(glm::mix(a, b, i_Eased));
        return;
    default:
        return;
    }
}

// Sets a clock to loop i_Place of a tween, at time i_T.
void SetClock(TweenEngine::Clock& o_Clock, const TweenEngine::Hot& i_H, const LoopPlace& i_Place, double i_T)
{
    const double d = i_H.duration;
    const double delay = i_H.delay;
    o_Clock.t = i_T;
    o_Clock.base = delay + i_Place.loop * d;
    // Within twice the snapping distance of the loop end the exact arithmetic takes over, so
    // the end is judged exactly as the ordered step judges it.
    o_Clock.edge = delay + (i_Place.loop + 1.0) * d - 2.0 * k_TimeEpsilon;
    const float inverse = static_cast<float>(1.0 / d);
    o_Clock.scale = i_Place.backwards ? -inverse : inverse;
    o_Clock.offset = i_Place.backwards ? 1.0f : 0.0f;
}
} // namespace

double TweenEngine::ElapsedOf(std::uint32_t i_Index) const
{
    if (!InLane(i_Index))
        return H(i_Index).elapsed;
    const LaneRef& r = m_LaneOf[i_Index];
    return m_Lanes[r.lane].clocks[r.pos].t;
}

bool TweenEngine::CanLane(std::uint32_t i_Index) const
{
    const Hot& h = H(i_Index);
    constexpr std::uint32_t k_Ordered = k_Paused | k_Nested | k_Completed | k_HasOnUpdate | k_UseSetter;
    if (h.state != k_Active || (h.flags & k_Ordered) || !(h.flags & k_Started) || h.birth == m_UpdateFrame)
        return false;
    // Very short loops cross an edge every step: they gain nothing from a lane.
    if (!(h.duration > 1e-3f) || WriterOf(h) == k_WriteAny)
        return false;
    // Only a tween alone on its value may step out of order: of two tweens on one value the
    // later must write last. Lanes step before the ordered pass, so a tween started later on
    // the same value (which stays in order) still writes after it. Tweens are indexed by their
    // value either as their target or, when aimed elsewhere, as their subject.
    if (!h.subject)
        return false;
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(h.subject);
    auto aloneIn = [&](eList i_List)
    {
        const TweenIndex::List* list = m_Index[i_List].Find(key);
        return !list || (list->head == i_Index && list->tail == i_Index);
    };
    return aloneIn(k_ListTarget) && aloneIn(k_ListSubject);
}

void TweenEngine::Enlane(std::uint32_t i_Index)
{
    const Hot& h = H(i_Index);
    const std::uint8_t writer = WriterOf(h);
    const EaseType ease = ease_detail::Resolve(h.ease, k_DefaultEase);
    const bool realtime = (h.flags & k_Realtime) != 0;
    // The lane of this writer and curve, else an empty one (curve parameters may take many
    // values over a session, so lanes are reused rather than piled up), else a new one.
    std::uint32_t lane = 0;
    std::uint32_t empty = k_None;
    while (lane < m_Lanes.size())
    {
        const Lane& l = m_Lanes[lane];
        if (l.writer == writer && l.ease == ease && l.realtime == realtime &&
            l.amplitude == h.easeAmplitude && l.period == h.easePeriod)
            break;
        if (empty == k_None && l.slots.empty())
            empty = lane;
        ++lane;
    }
    if (lane == m_Lanes.size())
    {
        if (empty != k_None)
            lane = empty;
        else
            m_Lanes.emplace_back();
        Lane& l = m_Lanes[lane];
        l.writer = writer;
        l.ease = ease;
        l.realtime = realtime;
        l.amplitude = h.easeAmplitude;
        l.period = h.easePeriod;
        l.curve = ease_detail::MakeCurveParams(ease, h.easeAmplitude, h.easePeriod);
    }
    Lane& l = m_Lanes[lane];
    Clock& c = l.clocks.emplace_back();
    SetClock(c, h,
             PlaceInLoop(h.elapsed - static_cast<double>(h.delay), h.duration, h.loopType == eLoopType::Yoyo),
             h.elapsed);
    if (IsScalarWriter(writer))
        l.scalars.push_back(ScalarValue{h.subject, h.from.x, h.to.x - h.from.x});
    else
        l.values.push_back(LaneValue{h.subject, h.from, h.to, h.param, h.count});
    l.slots.push_back(i_Index);
    m_LaneOf[i_Index] = LaneRef{lane, static_cast<std::uint32_t>(l.slots.size() - 1)};
    H(i_Index).flags |= k_InLane;
}

void TweenEngine::Evict(std::uint32_t i_Index, bool i_Rejoin)
{
    const LaneRef r = m_LaneOf[i_Index];
    Lane& l = m_Lanes[r.lane];
    H(i_Index).elapsed = l.clocks[r.pos].t;
    const std::uint32_t last = static_cast<std::uint32_t>(l.slots.size() - 1);
    if (r.pos != last)
    {
        l.clocks[r.pos] = l.clocks[last];
        if (IsScalarWriter(l.writer))
            l.scalars[r.pos] = l.scalars[last];
        else
            l.values[r.pos] = l.values[last];
        l.slots[r.pos] = l.slots[last];
        m_LaneOf[l.slots[r.pos]].pos = r.pos;
    }
    l.clocks.pop_back();
    if (IsScalarWriter(l.writer))
        l.scalars.pop_back();
    else
        l.values.pop_back();
    l.slots.pop_back();
    m_LaneOf[i_Index] = LaneRef{k_None, 0};
    H(i_Index).flags &= ~k_InLane;
    if (i_Rejoin)
        m_Joining.push_back(Step{i_Index, H(i_Index).generation, L(i_Index).order});
}

void TweenEngine::MergeJoining()
{
    if (m_Joining.empty())
        return;
    auto byOrder = [](const Step& a, const Step& b)
    {
        return a.order < b.order;
    };
    std::sort(m_Joining.begin(), m_Joining.end(), byOrder);
    m_MergeScratch.clear();
    std::merge(m_Slow.begin(), m_Slow.end(), m_Joining.begin(), m_Joining.end(),
               std::back_inserter(m_MergeScratch), byOrder);
    m_Slow.swap(m_MergeScratch);
    m_Joining.clear();
}

// A clock reached its edge: the exact arithmetic wraps it into its next loop, or hands the
// tween over to the ordered pass to complete. Returns the linear progress, or -1 when handed
// over (the clock keeps its time before this step, which the ordered pass then takes).
float TweenEngine::CrossLoop(std::uint32_t i_Lane, std::uint32_t i_Pos, double i_Elapsed)
{
    Lane& l = m_Lanes[i_Lane];
    const std::uint32_t index = l.slots[i_Pos];
    const Hot& h = H(index);
    const double p = i_Elapsed - static_cast<double>(h.delay);
    const double d = h.duration;
    if (h.loops > 0 && p >= d * h.loops - k_TimeEpsilon)
    {
        Evict(index, true);
        return -1.0f;
    }
    const LoopPlace place = PlaceInLoop(p, d, h.loopType == eLoopType::Yoyo);
    SetClock(l.clocks[i_Pos], h, place, i_Elapsed);
    return static_cast<float>(place.frac);
}

// One lane's step. Positions run backwards so a tween handed over (swapped out for the last
// one, already stepped) does not disturb the walk.
template <EaseType E, int W>
void TweenEngine::RunLane(std::uint32_t i_Lane, double i_Delta)
{
    Lane& l = m_Lanes[i_Lane];
    const ease_detail::CurveParams curve = l.curve;
    const std::uint8_t writer = l.writer;
    for (std::uint32_t k = static_cast<std::uint32_t>(l.clocks.size()); k-- > 0;)
    {
        Clock& c = l.clocks[k];
        const double t = c.t + i_Delta;
        float linear;
        if (t < c.edge) [[likely]]
        {
            c.t = t;
            linear = std::clamp(c.offset + static_cast<float>(t - c.base) * c.scale, 0.0f, 1.0f);
        }
        else
        {
            linear = CrossLoop(i_Lane, k, t);
            if (linear < 0.0f)
                continue;
        }
        const float eased = ease_detail::Curve<E>(linear, curve);
        if constexpr (W == k_WriteFloat)
        {
            const ScalarValue& v = l.scalars[k];
            *static_cast<float*>(v.subject) = v.from + v.delta * eased;
        }
        else if (writer == k_WriteFloat || writer == k_WriteInt)
        {
            const ScalarValue& v = l.scalars[k];
            const float x = v.from + v.delta * eased;
            if (writer == k_WriteFloat)
                *static_cast<float*>(v.subject) = x;
            else
                *static_cast<int*>(v.subject) = static_cast<int>(std::lround(x));
        }
        else
        {
            WriteLaneValue(writer, l.values[k], eased, linear);
        }
    }
}

void TweenEngine::RunLanes(double i_Scaled, double i_Unscaled)
{
    for (std::uint32_t i = 0; i < m_Lanes.size(); ++i)
    {
        const Lane& l = m_Lanes[i];
        if (l.clocks.empty())
            continue;
        const double dt = l.realtime ? i_Unscaled : i_Scaled;
        const bool floats = l.writer == k_WriteFloat;
        ease_detail::WithCurve(l.ease,
                               [&](auto i_Curve)
                               {
                                   constexpr EaseType e = decltype(i_Curve)::value;
                                   if (floats)
                                       RunLane<e, k_WriteFloat>(i, dt);
                                   else
                                       RunLane<e, k_WriteAny>(i, dt);
                               });
    }
}

} // namespace vx
