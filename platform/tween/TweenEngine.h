// The tween engine of a world: every running tween, sequence and delayed call, stepped once
// per frame in the world's tween phase. Storage is reserved up front (9000 tweens and 1500
// sequences unless told otherwise) and recycled, so starting, running and ending tweens
// allocates nothing once warmed up; callbacks live in InplaceFunction buffers. Ids and
// targets are indexed (hash map to intrusive lists), so controls by id or target cost the
// number of tweens they touch, not the number running. Callbacks may start, kill or complete
// any tween, themselves included: slots are only recycled once no callback is running.
// A frame steps in two passes. First the lanes: running tweens alone on their value, without
// OnUpdate or a setter, packed by writer and curve, so each lane is a tight loop with its
// curve inlined and one writer for all its tweens (a lane's storage grows to its high-water
// mark, then stays). Then every other tween in creation order, and the lane tweens whose
// last loop ends in this frame, so completions and their callbacks keep that order. Only a
// callback reading a lane tween's value could tell the passes apart: it sees this frame's
// value even if that tween was started after its own.
// Timing (which frame a tween starts and completes in) is given in Tweens.h. A world gets its
// engine on first use (Of, Current): a world service that the world runs as a system in its
// tween phase and tells about destroyed objects.
// Depends on: Tween, TweenIndex, Ease, Transform, World (frame count, services, systems).
#pragma once

#include "platform/tween/Tween.h"
#include "platform/tween/TweenIndex.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace vx
{

class Transform;
class World;

using FloatGetter = InplaceFunction<float()>;
using FloatSetter = InplaceFunction<void(float)>;
using IntGetter = InplaceFunction<int()>;
using IntSetter = InplaceFunction<void(int)>;
using Vec2Getter = InplaceFunction<glm::vec2()>;
using Vec2Setter = InplaceFunction<void(const glm::vec2&)>;
using Vec3Getter = InplaceFunction<glm::vec3()>;
using Vec3Setter = InplaceFunction<void(const glm::vec3&)>;
using Vec4Getter = InplaceFunction<glm::vec4()>;
using Vec4Setter = InplaceFunction<void(const glm::vec4&)>;

class TweenEngine
{
public:
    static constexpr int k_DefaultTweenCapacity = 9000;
    static constexpr int k_DefaultSequenceCapacity = 1500;

    TweenEngine();
    TweenEngine(int i_Tweens, int i_Sequences);
    ~TweenEngine(); // runs no callbacks
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // i_World's engine, made (and hooked into its frame) on first use.
    static TweenEngine& Of(World& i_World);
    // The running world's engine.
    static TweenEngine& Current();

    // Reserves room for this many tweens (children of sequences included) and sequences;
    // never shrinks. Going beyond still works, but allocates.
    void SetCapacity(int i_Tweens, int i_Sequences);
    int TweenCapacity() const { return m_TweenCapacity; }
    int SequenceCapacity() const { return m_SequenceCapacity; }
    // Live top-level tweens and sequences (children of sequences are not counted).
    int ActiveCount() const { return m_LiveTopLevel; }

    // The world's tween phase.
    void Update(float i_ScaledDelta, float i_UnscaledDelta);
    // Kills the tweens of a destroyed object at once, silently: no completion, no callbacks.
    // Tweens inside a sequence leave it; the sequence plays on without them.
    void OnTargetDestroyed(const void* i_Target);

    // ---- tweens (targets default to the transform or the value's address) ----------------
    Tween Move(Transform* i_Transform, const glm::vec3& i_To, float i_Duration);
    Tween LocalMove(Transform* i_Transform, const glm::vec3& i_To, float i_Duration);
    // Moves in world space to i_To while hopping i_Count arcs of height i_Power; the arcs
    // follow linear time so the landings are evenly spaced whatever the ease.
    Tween Jump(Transform* i_Transform, const glm::vec3& i_To, float i_Power, int i_Count, float i_Duration);
    Tween Scale(Transform* i_Transform, const glm::vec3& i_To, float i_Duration);
    Tween Scale(Transform* i_Transform, float i_Uniform, float i_Duration);
    // Swings the local scale by i_Punch and back to where it was: i_Vibrato swings that
    // shrink linearly; i_Elasticity (clamped to 0..1) is how far each back-swing goes past
    // the start (0: never below the start scale).
    Tween PunchScale(Transform* i_Transform, const glm::vec3& i_Punch, float i_Duration, int i_Vibrato = 10,
                     float i_Elasticity = 1.0f);
    Tween Rotate(Transform* i_Transform, const glm::quat& i_To, float i_Duration);
    Tween Rotate(Transform* i_Transform, const glm::vec3& i_EulerDegrees, float i_Duration,
                 eRotateMode i_Mode = eRotateMode::Shortest);
    Tween LocalRotate(Transform* i_Transform, const glm::quat& i_To, float i_Duration);
    Tween LocalRotate(Transform* i_Transform, const glm::vec3& i_EulerDegrees, float i_Duration,
                      eRotateMode i_Mode = eRotateMode::Shortest);
    // Turns the forward axis (+Z) towards a world point, taken when the tween starts; on
    // the horizontal plane only, the turn is about the vertical axis alone.
    Tween LookAt(Transform* i_Transform, const glm::vec3& i_WorldPoint, float i_Duration,
                 bool i_HorizontalOnly = false);

    Tween Float(float* io_Value, float i_To, float i_Duration);
    Tween Float(FloatGetter i_Get, FloatSetter i_Set, float i_To, float i_Duration);
    Tween Float(float i_From, float i_To, float i_Duration, FloatSetter i_Set);
    // Integer values are rounded to the nearest integer at every step.
    Tween Int(int* io_Value, int i_To, float i_Duration);
    Tween Int(IntGetter i_Get, IntSetter i_Set, int i_To, float i_Duration);
    Tween Int(int i_From, int i_To, float i_Duration, IntSetter i_Set);
    Tween Vector2(glm::vec2* io_Value, const glm::vec2& i_To, float i_Duration);
    Tween Vector2(Vec2Getter i_Get, Vec2Setter i_Set, const glm::vec2& i_To, float i_Duration);
    Tween Vector3(glm::vec3* io_Value, const glm::vec3& i_To, float i_Duration);
    Tween Vector3(Vec3Getter i_Get, Vec3Setter i_Set, const glm::vec3& i_To, float i_Duration);
    Tween Vector4(glm::vec4* io_Value, const glm::vec4& i_To, float i_Duration);
    Tween Vector4(Vec4Getter i_Get, Vec4Setter i_Set, const glm::vec4& i_To, float i_Duration);
    // An alpha anywhere: a transparency group's field, a material property through a setter.
    // For a field inside an object, SetTarget(the object) so its destruction ends the fade.
    Tween Fade(float* io_Alpha, float i_To, float i_Duration);
    Tween Fade(FloatGetter i_Get, FloatSetter i_Set, float i_To, float i_Duration);

    // Calls i_Fn after i_Delay seconds of game time, or of real time when i_Realtime.
    Tween DelayedCall(float i_Delay, TweenCallback i_Fn, bool i_Realtime = false);
    // An empty sequence (linear timeline unless given an ease); fill it in the frame it is made.
    Tween Sequence();

    // ---- controls by id or target (top-level tweens; each returns how many it touched) ---
    int KillById(TweenId i_Id, bool i_Complete = false);
    int KillByTarget(const void* i_Target, bool i_Complete = false);
    int CompleteById(TweenId i_Id);
    int CompleteByTarget(const void* i_Target);
    int PauseById(TweenId i_Id);
    int PauseByTarget(const void* i_Target);
    int PlayById(TweenId i_Id);
    int PlayByTarget(const void* i_Target);
    int TogglePauseById(TweenId i_Id);
    int TogglePauseByTarget(const void* i_Target);
    bool IsTweeningById(TweenId i_Id) const;
    bool IsTweeningByTarget(const void* i_Target) const;
    int KillAll(bool i_Complete = false);
    // Kills every tween whose id is not in the list (tweens without an id included).
    int KillAllExcept(std::span<const TweenId> i_KeepIds, bool i_Complete = false);
    int KillAllExcept(std::initializer_list<TweenId> i_KeepIds, bool i_Complete = false)
    {
        return KillAllExcept(std::span<const TweenId>(i_KeepIds.begin(), i_KeepIds.size()), i_Complete);
    }

    // Storage, defined in the engine's internal TweenSlot.h.
    struct Hot;
    struct Links;
    struct Cold;
    struct Chunk;
    struct SeqData;
    struct Clock;
    struct ScalarValue;
    struct LaneValue;
    struct Lane;

private:
    friend class Tween;
    friend class TweenBusyScope;
    friend class WorldTweens;

    enum class eResult : std::uint8_t
    {
        Running,
        JustCompleted,
        Gone, // killed by one of its own callbacks
    };
    enum eList : std::uint8_t
    {
        k_ListId = 0,
        k_ListTarget = 1,
        k_ListSubject = 2,
    };
    struct Entry
    {
        std::uint32_t index;
        std::uint32_t generation;
    };
    // A top-level tween in the ordered pass, with its place in creation order.
    struct Step
    {
        std::uint32_t index;
        std::uint32_t generation;
        std::uint64_t order;
    };
    // Where a tween sits in the lanes (k_None: not there).
    struct LaneRef
    {
        std::uint32_t lane;
        std::uint32_t pos;
    };

    Hot& H(std::uint32_t i_Index) const;
    Links& L(std::uint32_t i_Index) const;
    Cold& C(std::uint32_t i_Index) const;
    Hot* Resolve(std::uint32_t i_Index, std::uint32_t i_Generation) const;
    bool Alive(std::uint32_t i_Index) const;
    Tween HandleOf(std::uint32_t i_Index) const;
    std::int64_t CurrentFrame();

    // storage
    void AddChunk();
    std::uint32_t AllocSlot(std::uint8_t i_Kind, float i_Duration, void* i_Subject, const void* i_Target);
    // World and local rotations differ only in their kind.
    Tween StartRotate(std::uint8_t i_Kind, Transform* i_Transform, const glm::quat& i_To, float i_Duration);
    Tween StartRotate(std::uint8_t i_Kind, Transform* i_Transform, const glm::vec3& i_EulerDegrees,
                      float i_Duration, eRotateMode i_Mode);
    std::uint32_t AllocSeqData();
    void FreeSlot(std::uint32_t i_Index);
    void EndBusy();
    void FlushPendingFrees();
    void CompactActive();
    void CompactSlow();

    // index
    TweenIndex& IndexOf(eList i_List);
    std::uint64_t KeyOf(std::uint32_t i_Index, eList i_List) const;
    void Link(std::uint32_t i_Index, eList i_List);
    void Unlink(std::uint32_t i_Index, eList i_List);
    void UnlinkAll(std::uint32_t i_Index);
    void RelinkTarget(std::uint32_t i_Index, const void* i_Target);
    void RelinkId(std::uint32_t i_Index, TweenId i_Id);
    template <class Op>
    int ForEachIn(eList i_List, std::uint64_t i_Key, bool i_IncludeNested, Op i_Op);
    bool AnyIn(eList i_List, std::uint64_t i_Key) const;

    // lanes: running tweens without per-step callbacks, grouped by writer and curve
    void RunLanes(double i_Scaled, double i_Unscaled);
    template <EaseType E, int W>
    void RunLane(std::uint32_t i_Lane, double i_Delta);
    float CrossLoop(std::uint32_t i_Lane, std::uint32_t i_Pos, double i_Elapsed);
    bool CanLane(std::uint32_t i_Index) const;
    void Enlane(std::uint32_t i_Index);
    void Evict(std::uint32_t i_Index, bool i_Rejoin);
    void Settle(std::uint32_t i_Index); // back to the ordered pass, if in a lane
    bool InLane(std::uint32_t i_Index) const;
    double ElapsedOf(std::uint32_t i_Index) const;
    void MergeJoining();
    void PauseSlot(std::uint32_t i_Index, int i_How); // 1 pause, 0 play, -1 toggle

    // stepping
    void StepTopLevel(std::uint32_t i_Index, double i_Delta);
    eResult Goto(std::uint32_t i_Index, double i_Elapsed);
    eResult GotoTween(std::uint32_t i_Index, double i_Elapsed);
    eResult GotoSequence(std::uint32_t i_Index, double i_Elapsed);
    eResult Walk(std::uint32_t i_Seq, double i_From, double i_To);
    eResult WalkForward(std::uint32_t i_Seq, double i_From, double i_To);
    eResult WalkBackward(std::uint32_t i_Seq, double i_From, double i_To);
    void Rewind(std::uint32_t i_Seq);
    void ResetChild(std::uint32_t i_Index);
    double FullDuration(std::uint32_t i_Index) const;
    double LoopLength(std::uint32_t i_Index) const;
    void StartTween(std::uint32_t i_Index);
    void Apply(std::uint32_t i_Index, float i_Eased, float i_Linear);
    void ApplyStart(std::uint32_t i_Index);
    glm::vec4 ReadCurrent(std::uint32_t i_Index);
    bool Invoke(std::uint32_t i_Index, int i_Which); // false when the tween is gone after it

    // controls
    void KillSlot(std::uint32_t i_Index, bool i_Callbacks);
    void CompleteSlot(std::uint32_t i_Index, bool i_ThenKill);
    void FinishTopLevel(std::uint32_t i_Index);
    void Nest(std::uint32_t i_Seq, std::uint32_t i_Child, double i_Start);
    bool CanNest(std::uint32_t i_Seq, std::uint32_t i_Child) const;
    void RefreshParentDuration(std::uint32_t i_Index);

    World* m_World = nullptr; // the owning world, whose frame count dates tweens; none when stand-alone
    std::vector<std::unique_ptr<Chunk>> m_Chunks;
    std::uint32_t m_SlotCount = 0;
    std::vector<std::uint32_t> m_FreeSlots;
    std::vector<Entry> m_Active; // top-level tweens in creation order (with stale entries)
    std::vector<Step> m_Slow;    // top-level tweens stepped in order, outside the lanes
    std::vector<Step> m_Joining; // leaving the lanes: merged into m_Slow before its next pass
    std::vector<Step> m_MergeScratch;
    std::vector<Lane> m_Lanes;
    std::vector<LaneRef> m_LaneOf;  // per slot
    std::uint64_t m_Order = 0;      // creation order of top-level tweens
    std::size_t m_StaleEntries = 0; // entries of m_Active that no longer name a live top-level tween
    std::vector<SeqData> m_Seqs;
    std::vector<std::uint32_t> m_FreeSeqs;
    std::vector<std::uint32_t> m_PendingFree; // killed while callbacks ran; recycled when they return
    std::vector<Entry> m_Scratch;             // snapshots for controls by id or target
    TweenIndex m_Index[3];
    int m_Busy = 0;
    bool m_InUpdate = false;
    std::int64_t m_Serial = 0;
    std::int64_t m_UpdateFrame = -1;
    int m_LiveTopLevel = 0;
    int m_TweenCapacity = 0;
    int m_SequenceCapacity = 0;
};

} // namespace vx
