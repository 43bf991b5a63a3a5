// The tween facility as the game uses it: starts tweens on the current world's engine and
// controls them by id or target. Every call returns a Tween handle whose options chain:
//
//   vx::Tweens::Move(transform, to, 0.75f).SetEase(vx::EaseType::OutQuad).SetId(3).OnComplete(fn);
//   vx::Tweens::DelayedCall(0.5f, fn, /*realtime*/ true);
//   vx::Tween seq = vx::Tweens::Sequence();
//   seq.Append(vx::Tweens::Scale(t, 1.2f, 0.2f)).Join(vx::Tweens::LocalMove(t, p, 0.2f)).AppendCallback(fn);
//
// Defaults: ease OutQuad (EaseType::Unset means the same), one loop, no delay, game time,
// no id, target = the transform or the value's address (none for setter tweens, delayed
// calls and sequences). Start values are read when the delay is over, unless From() is used.
//
// Timing, in frames of the world (frame f = the frame in which the tween is started):
//
//   started in frame f ...                 first step                completes
//   -------------------------------------  ------------------------  ----------------------------------
//   before or during f's tween phase       f's tween phase, by 0 s   tween phase of the first frame
//   (update, frame waits, tween callbacks)                           g > f with D(f+1..g) >= delay + T
//   after f's tween phase                  f+1's, by f+1's delta     the same frame g
//   (late update, end of frame)
//   duration 0, no delay                   --                        the first tween phase it sees:
//                                                                    f's, or f+1's when started after it
//
//   T = duration x loops; D(a..b) = the sum of the frame deltas of frames a..b, scaled by the
//   time scale unless the tween is realtime, and compared within 10 microseconds. Example at
//   60 fps: a 0.5 s tween started in an Update of frame 10 is at 0 in frame 10, at 1/30 of
//   the way in frame 11, and completes (value exact, OnComplete, OnKill) in frame 40.
//   Tweens step in the order they were started, so of two tweens on one value the later wins.
//
// Callbacks are InplaceFunction (48 bytes of capture, no allocation). They may start, kill
// or complete any tween, their own included; they must not replace their own tween's
// callbacks while running. Controls by id or target reach top-level tweens and sequences;
// a tween inside a sequence is driven by it (only destruction of its target removes it).
// Depends on: TweenEngine, World.
#pragma once

#include "platform/tween/TweenEngine.h"

namespace vx
{

struct Tweens
{
    // The current world's engine.
    static TweenEngine& Engine();

    static void SetCapacity(int i_Tweens, int i_Sequences) { Engine().SetCapacity(i_Tweens, i_Sequences); }

    // ---- transforms ------------------------------------------------------------------------
    static Tween Move(Transform* i_T, const glm::vec3& i_To, float i_Duration)
    {
        return Engine().Move(i_T, i_To, i_Duration);
    }
    static Tween MoveX(Transform* i_T, float i_To, float i_Duration)
    {
        return Engine().Move(i_T, glm::vec3(i_To, 0, 0), i_Duration).SetAxisMask(k_AxisX);
    }
    static Tween MoveY(Transform* i_T, float i_To, float i_Duration)
    {
        return Engine().Move(i_T, glm::vec3(0, i_To, 0), i_Duration).SetAxisMask(k_AxisY);
    }
    static Tween MoveZ(Transform* i_T, float i_To, float i_Duration)
    {
        return Engine().Move(i_T, glm::vec3(0, 0, i_To), i_Duration).SetAxisMask(k_AxisZ);
    }
    static Tween LocalMove(Transform* i_T, const glm::vec3& i_To, float i_Duration)
    {
        return Engine().LocalMove(i_T, i_To, i_Duration);
    }
    static Tween LocalMoveX(Transform* i_T, float i_To, float i_Duration)
    {
        return Engine().LocalMove(i_T, glm::vec3(i_To, 0, 0), i_Duration).SetAxisMask(k_AxisX);
    }
    static Tween LocalMoveY(Transform* i_T, float i_To, float i_Duration)
    {
        return Engine().LocalMove(i_T, glm::vec3(0, i_To, 0), i_Duration).SetAxisMask(k_AxisY);
    }
    static Tween LocalMoveZ(Transform* i_T, float i_To, float i_Duration)
    {
        return Engine().LocalMove(i_T, glm::vec3(0, 0, i_To), i_Duration).SetAxisMask(k_AxisZ);
    }
    static Tween Jump(Transform* i_T, const glm::vec3& i_To, float i_Power, int i_Count, float i_Duration)
    {
        return Engine().Jump(i_T, i_To, i_Power, i_Count, i_Duration);
    }
    static Tween Scale(Transform* i_T, const glm::vec3& i_To, float i_Duration)
    {
        return Engine().Scale(i_T, i_To, i_Duration);
    }
    static Tween Scale(Transform* i_T, float i_Uniform, float i_Duration)
    {
        return Engine().Scale(i_T, i_Uniform, i_Duration);
    }
    static Tween PunchScale(Transform* i_T, const glm::vec3& i_Punch, float i_Duration, int i_Vibrato = 10,
                            float i_Elasticity = 1.0f)
    {
        return Engine().PunchScale(i_T, i_Punch, i_Duration, i_Vibrato, i_Elasticity);
    }
    static Tween Rotate(Transform* i_T, const glm::quat& i_To, float i_Duration)
    {
        return Engine().Rotate(i_T, i_To, i_Duration);
    }
    static Tween Rotate(Transform* i_T, const glm::vec3& i_EulerDegrees, float i_Duration,
                        eRotateMode i_Mode = eRotateMode::Shortest)
    {
        return Engine().Rotate(i_T, i_EulerDegrees, i_Duration, i_Mode);
    }
    static Tween LocalRotate(Transform* i_T, const glm::quat& i_To, float i_Duration)
    {
        return Engine().LocalRotate(i_T, i_To, i_Duration);
    }
    static Tween LocalRotate(Transform* i_T, const glm::vec3& i_EulerDegrees, float i_Duration,
                             eRotateMode i_Mode = eRotateMode::Shortest)
    {
        return Engine().LocalRotate(i_T, i_EulerDegrees, i_Duration, i_Mode);
    }
    static Tween LookAt(Transform* i_T, const glm::vec3& i_WorldPoint, float i_Duration,
                        bool i_HorizontalOnly = false)
    {
        return Engine().LookAt(i_T, i_WorldPoint, i_Duration, i_HorizontalOnly);
    }

    // ---- values ----------------------------------------------------------------------------
    static Tween Float(float* io_Value, float i_To, float i_Duration)
    {
        return Engine().Float(io_Value, i_To, i_Duration);
    }
    static Tween Float(FloatGetter i_Get, FloatSetter i_Set, float i_To, float i_Duration)
    {
        return Engine().Float(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
    }
    static Tween Float(float i_From, float i_To, float i_Duration, FloatSetter i_Set)
    {
        return Engine().Float(i_From, i_To, i_Duration, std::move(i_Set));
    }
    static Tween Int(int* io_Value, int i_To, float i_Duration)
    {
        return Engine().Int(io_Value, i_To, i_Duration);
    }
    static Tween Int(IntGetter i_Get, IntSetter i_Set, int i_To, float i_Duration)
    {
        return Engine().Int(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
    }
    static Tween Int(int i_From, int i_To, float i_Duration, IntSetter i_Set)
    {
        return Engine().Int(i_From, i_To, i_Duration, std::move(i_Set));
    }
    static Tween Vector2(glm::vec2* io_Value, const glm::vec2& i_To, float i_Duration)
    {
        return Engine().Vector2(io_Value, i_To, i_Duration);
    }
    static Tween Vector2(Vec2Getter i_Get, Vec2Setter i_Set, const glm::vec2& i_To, float i_Duration)
    {
        return Engine().Vector2(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
    }
    static Tween Vector3(glm::vec3* io_Value, const glm::vec3& i_To, float i_Duration)
    {
        return Engine().Vector3(io_Value, i_To, i_Duration);
    }
    static Tween Vector3(Vec3Getter i_Get, Vec3Setter i_Set, const glm::vec3& i_To, float i_Duration)
    {
        return Engine().Vector3(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
    }
    static Tween Vector4(glm::vec4* io_Value, const glm::vec4& i_To, float i_Duration)
    {
        return Engine().Vector4(io_Value, i_To, i_Duration);
    }
    static Tween Vector4(Vec4Getter i_Get, Vec4Setter i_Set, const glm::vec4& i_To, float i_Duration)
    {
        return Engine().Vector4(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
    }
    static Tween Fade(float* io_Alpha, float i_To, float i_Duration)
    {
        return Engine().Fade(io_Alpha, i_To, i_Duration);
    }
    static Tween Fade(FloatGetter i_Get, FloatSetter i_Set, float i_To, float i_Duration)
    {
        return Engine().Fade(std::move(i_Get), std::move(i_Set), i_To, i_Duration);
    }

    // ---- calls and sequences ---------------------------------------------------------------
    static Tween DelayedCall(float i_Delay, TweenCallback i_Fn, bool i_Realtime = false)
    {
        return Engine().DelayedCall(i_Delay, std::move(i_Fn), i_Realtime);
    }
    static Tween Sequence() { return Engine().Sequence(); }

    // ---- controls --------------------------------------------------------------------------
    static int KillById(TweenId i_Id, bool i_Complete = false) { return Engine().KillById(i_Id, i_Complete); }
    static int KillByTarget(const void* i_Target, bool i_Complete = false)
    {
        return Engine().KillByTarget(i_Target, i_Complete);
    }
    static int CompleteById(TweenId i_Id) { return Engine().CompleteById(i_Id); }
    static int CompleteByTarget(const void* i_Target) { return Engine().CompleteByTarget(i_Target); }
    static int PauseById(TweenId i_Id) { return Engine().PauseById(i_Id); }
    static int PauseByTarget(const void* i_Target) { return Engine().PauseByTarget(i_Target); }
    static int PlayById(TweenId i_Id) { return Engine().PlayById(i_Id); }
    static int PlayByTarget(const void* i_Target) { return Engine().PlayByTarget(i_Target); }
    static int TogglePauseById(TweenId i_Id) { return Engine().TogglePauseById(i_Id); }
    static int TogglePauseByTarget(const void* i_Target) { return Engine().TogglePauseByTarget(i_Target); }
    static bool IsTweeningById(TweenId i_Id) { return Engine().IsTweeningById(i_Id); }
    static bool IsTweeningByTarget(const void* i_Target) { return Engine().IsTweeningByTarget(i_Target); }
    static int KillAll(bool i_Complete = false) { return Engine().KillAll(i_Complete); }
    static int KillAllExcept(std::span<const TweenId> i_KeepIds, bool i_Complete = false)
    {
        return Engine().KillAllExcept(i_KeepIds, i_Complete);
    }
    static int KillAllExcept(std::initializer_list<TweenId> i_KeepIds, bool i_Complete = false)
    {
        return Engine().KillAllExcept(i_KeepIds, i_Complete);
    }
};

} // namespace vx
