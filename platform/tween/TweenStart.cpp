// Starting tweens of every kind, delayed calls and sequences, and nesting tweens in sequences.
#include "platform/tween/TweenEngine.h"

#include "platform/core/Transform.h"
#include "platform/tween/TweenSlot.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace vx
{

using namespace tween_detail;

// ---- Tweens, delayed calls and sequences ----------------------------------------------------

Tween TweenEngine::Move(Transform* i_Transform, const glm::vec3& i_To, float i_Duration)
{
    // A null transform takes no slot and yields a default-constructed handle; the other transform
    // starters below do the same.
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
    // A count of zero or less is raised to one, so -3 is stored as a single jump.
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
    // For a punch, to holds the punch vector, while count and param carry vibrato and elasticity.
    // An elasticity of 1.5 is stored as 1.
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
    // Packed as x, y, z, w to fit the vec4. ToQuat restores it with w first, as the glm::quat
    // constructor expects, so the two must stay paired.
    H(i).to = FromQuat(i_To);
    return HandleOf(i);
}

Tween TweenEngine::StartRotate(std::uint8_t i_Kind, Transform* i_Transform, const glm::vec3& i_EulerDegrees,
                               float i_Duration, eRotateMode i_Mode)
{
    if (!i_Transform)
        return Tween{};
    // The shortest mode goes through a quaternion, which holds an orientation and no turn count:
    // 450 degrees about one axis ends facing as 90 does. glm expects radians, hence the conversion
    // first.
    if (i_Mode == eRotateMode::Shortest)
        return StartRotate(i_Kind, i_Transform, glm::quat(glm::radians(i_EulerDegrees)), i_Duration);
    const std::uint32_t i = AllocSlot(i_Kind, i_Duration, i_Transform, i_Transform);
    H(i).to = glm::vec4(i_EulerDegrees, 0.0f);
    // Here to keeps raw degrees, so 450 stays 450 and the extra turn survives. Only this flag
    // distinguishes such values from a packed quaternion.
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
    // Only the setter is required. Without a getter the tween still starts, with k_HasGetter left
    // clear.
    if (!i_Set)
        return Tween{};
    // A setter tween has no address to write to, so both pointers are null and k_UseSetter marks
    // that writes go through Cold::setter.
    const std::uint32_t i = AllocSlot(k_Float, i_Duration, nullptr, nullptr);
    Hot& h = H(i);
    h.to.x = i_To;
    // i_Get is tested before it is moved from below. The getter is emplaced even when empty, so
    // the flag, not the variant's active type, tells whether there is something to call.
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
    // Integers share the float vector with the other kinds. A float holds whole numbers exactly up
    // to 16,777,216 in magnitude.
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
    // Unused components are zero, so (3, 4) is stored as (3, 4, 0, 0).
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
    // A fade is a plain float tween on the alpha, so its kind is k_Float and the value is not
    // clamped to 0..1 here.
    return Float(io_Alpha, i_To, i_Duration);
}

Tween TweenEngine::Fade(FloatGetter i_Get, FloatSetter i_Set, float i_To, float i_Duration)
{
    return Float(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
}

Tween TweenEngine::DelayedCall(float i_Delay, TweenCallback i_Fn, bool i_Realtime)
{
    // The wait is passed as the duration, not as a delay: an i_Delay of 2 makes a tween of length
    // 2 with no subject. Its function has a callback entry of its own, apart from the completion
    // callback.
    const std::uint32_t i = AllocSlot(k_Call, i_Delay, nullptr, nullptr);
    if (i_Realtime)
        H(i).flags |= k_Realtime;
    C(i).callbacks[k_CbCall] = std::move(i_Fn);
    return HandleOf(i);
}

Tween TweenEngine::Sequence()
{
    // A sequence starts with zero length; Nest extends the length in its SeqData as tweens are
    // added.
    const std::uint32_t i = AllocSlot(k_Sequence, 0.0f, nullptr, nullptr);
    H(i).seq = AllocSeqData();
    H(i).ease = EaseType::Linear;
    return HandleOf(i);
}

// ---- Nesting in sequences -------------------------------------------------------------------

bool TweenEngine::CanNest(std::uint32_t i_Seq, std::uint32_t i_Child) const
{
    if (i_Seq == i_Child || H(i_Seq).kind != k_Sequence)
        return false;
    // The child must be alive, without a parent and not yet started. It has a single set of
    // sibling links, so it can sit in one sequence at a time.
    const Hot& c = H(i_Child);
    if (c.state != k_Active || (c.flags & (k_Nested | k_Started)))
        return false;
    // A sequence cannot hold one of its own ancestors.
    for (std::uint32_t p = i_Seq; p != k_None; p = L(p).parent)
        if (p == i_Child)
            return false;
    // Suppose A holds B. Asking to nest A in B walks from B to its parent A and is refused; that
    // link would close a loop and make parent walks such as RefreshParentDuration endless.
    return true;
}

// Appends a child to a sequence without checking anything, so the pair must satisfy CanNest first:
// a parent of another kind has no SeqData, and a child already nested would have its sibling links
// overwritten.
void TweenEngine::Nest(std::uint32_t i_Seq, std::uint32_t i_Child, double i_Start)
{
    Hot& c = H(i_Child);
    c.flags |= k_Nested;
    // A pause set before nesting is dropped, so the child does not enter the sequence paused.
    c.flags &= ~k_Paused;
    // Loop counts below one become one, which gives the child a definite end that the parent's
    // length can include.
    if (c.loops < 1)
        c.loops = 1;
    Links& l = L(i_Child);
    l.parent = i_Seq;
    l.start = std::max(0.0, i_Start);
    SeqData& sd = m_Seqs[H(i_Seq).seq];
    // sibPrev must take the old tail before it is replaced below. Siblings stay in nesting order,
    // whatever their start times.
    l.sibPrev = sd.tail;
    l.sibNext = k_None;
    if (sd.tail != k_None)
        L(sd.tail).sibNext = i_Child;
    else
        sd.head = i_Child;
    sd.tail = i_Child;
    // A nested child no longer counts as top level; running Nest twice for one child would lower
    // the counter twice.
    --m_LiveTopLevel;
    ++m_StaleEntries;
    // Comes last because the walk reads the parent and start written above.
    RefreshParentDuration(i_Child);
}

// Walks from a tween up to its outermost sequence, raising each timeline length to cover the
// child. With a length of 2, a child starting at 1.5 with a full duration of 1 gives 2.5. Inner
// levels go first, so an outer one is computed after its child has grown. Lengths are never
// lowered here.
void TweenEngine::RefreshParentDuration(std::uint32_t i_Index)
{
    for (std::uint32_t c = i_Index; L(c).parent != k_None; c = L(c).parent)
    {
        SeqData& sd = m_Seqs[H(L(c).parent).seq];
        sd.duration = std::max(sd.duration, L(c).start + FullDuration(c));
    }
}

} // namespace vx
