// A handle to one tween (or sequence) of the tween engine, and the chainable builder that
// sets its options. The handle is generational: once its tween has completed or been
// killed, every call through it does nothing and the queries answer "not active", even
// after the engine has reused the slot for another tween. A handle belongs to its world's
// engine and must not be used after that world is gone.
// Depends on: EaseType, InplaceFunction, glm.
#pragma once

#include "platform/core/InplaceFunction.h"
#include "platform/tween/EaseType.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <climits>
#include <cstdint>

namespace vx
{

class TweenEngine;

using TweenId = int;
// Tweens without an id are never found by id.
inline constexpr TweenId k_NoTweenId = INT_MIN;

using TweenCallback = InplaceFunction<void()>;

enum class eLoopType : std::uint8_t
{
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // loops alternate forward and backward
};

enum class eRotateMode : std::uint8_t
{
    Shortest,  // the shortest way to the end orientation (quaternion slerp)
    Beyond360, // Euler angles interpolated as numbers, so 0 -> 720 turns twice
};

// Which components a move writes; the others keep whatever they are at each step.
enum eAxisMask : std::uint8_t
{
    k_AxisX = 1,
    k_AxisY = 2,
    k_AxisZ = 4,
    k_AxisAll = 7,
};

class Tween
{
public:
    Tween() = default;

    // ---- state -----------------------------------------------------------------------
    // Alive: neither completed nor killed (a paused tween is active).
    bool IsActive() const;
    bool IsPlaying() const; // active and not paused
    bool IsPaused() const;
    // Alive inside a sequence: controlled through its sequence only.
    bool IsNested() const;
    explicit operator bool() const { return IsActive(); }
    // Time since creation, the delay included (0 once gone).
    float Elapsed() const;
    // One loop, without the delay; a sequence's timeline length.
    float Duration() const;
    TweenId Id() const;

    // ---- options (chainable; set them before adding a tween to a sequence) -------------
    Tween& SetDelay(float i_Seconds);
    Tween& SetEase(EaseType i_Ease, float i_Amplitude = 0.0f, float i_Period = 0.0f);
    // i_Count -1 loops forever (0 counts as 1); inside a sequence a tween never loops forever.
    Tween& SetLoops(int i_Count, eLoopType i_Type = eLoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool i_Relative = true);
    // Counts unscaled time, so the time scale (0 during a rewarded video) does not stop it.
    Tween& SetRealtime(bool i_Realtime = true);
    Tween& SetId(TweenId i_Id);
    // Any address: kills, pauses and queries by target find the tween through it, and the
    // tween dies silently when the world destroys an object at that address.
    Tween& SetTarget(const void* i_Target);
    // Moves only: which axes are written (eAxisMask bits).
    Tween& SetAxisMask(std::uint8_t i_Mask);
    // Runs from the given end value back to the current value; the target jumps now.
    Tween& From();
    // Runs from this start value instead of the current one; the target jumps now.
    Tween& From(float i_Start);
    Tween& From(int i_Start);
    Tween& From(const glm::vec2& i_Start);
    Tween& From(const glm::vec3& i_Start);
    Tween& From(const glm::vec4& i_Start);
    Tween& From(const glm::quat& i_Start);

    Tween& OnStart(TweenCallback i_Fn);    // when the delay is over and start values are taken
    Tween& OnUpdate(TweenCallback i_Fn);   // after every applied step
    Tween& OnComplete(TweenCallback i_Fn); // when the last loop ends, or on Complete()
    Tween& OnKill(TweenCallback i_Fn);     // when it goes, completed or killed (not on target destruction)

    // ---- controls (no-ops on a gone or nested tween) ---------------------------------------
    void Kill(bool i_Complete = false);
    // Jumps to the end and completes; an endlessly looping tween ends at the end of its
    // current loop. A tween still in its delay takes its start values first.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();

    // ---- sequences (only on a tween made by Sequence()) ------------------------------------
    // A tween added to a sequence must not have started (add it in the frame it is made);
    // it is then driven by the sequence and controlled only through it.
    Tween& Append(Tween i_Tween);               // after everything so far
    Tween& Join(Tween i_Tween);                 // together with the last appended one
    Tween& Insert(float i_Time, Tween i_Tween); // at a time of the sequence's timeline
    Tween& AppendInterval(float i_Seconds);     // a pause at the end
    Tween& PrependInterval(float i_Seconds);    // a pause at the start, pushing everything back
    Tween& AppendCallback(TweenCallback i_Fn);  // a call at the end
    Tween& InsertCallback(float i_Time, TweenCallback i_Fn);

    TweenEngine* Engine() const { return m_Engine; }
    bool operator==(const Tween& i_Other) const = default;

private:
    friend class TweenEngine;
    Tween(TweenEngine* i_Engine, std::uint32_t i_Index, std::uint32_t i_Generation)
        : m_Engine(i_Engine), m_Index(i_Index), m_Generation(i_Generation)
    {
    }

    TweenEngine* m_Engine = nullptr;
    std::uint32_t m_Index = 0;
    std::uint32_t m_Generation = 0;
};

} // namespace vx
