// Controls of running tweens by id or target (kill, complete, pause, play, toggle, query) and
// the silent kill of a destroyed object's tweens.
#include "platform/tween/TweenEngine.h"

#include "platform/tween/TweenSlot.h"

#include <algorithm>

namespace vx
{

using namespace tween_detail;

// ---- Walking the index ----------------------------------------------------------------------

template <class Op>
int TweenEngine::ForEachIn(eList i_List, std::uint64_t i_Key, bool i_IncludeNested, Op i_Op)
{
    // Unlink erases a list once its last tween leaves, so a missing list means that no tween has
    // this key.
    TweenIndex::List* list = IndexOf(i_List).Find(i_Key);
    if (!list)
        return 0;
    // While the engine is busy, killed slots wait in m_PendingFree, so the indices in the snapshot
    // cannot be reused during the walk.
    TweenBusyScope busy(*this);
    // Snapshot first: the operations run callbacks that may change these very lists.
    const std::size_t base = m_Scratch.size();
    // A callback may start another walk inside this one, so snapshots stack: with 3 outer entries,
    // the inner walk uses positions 3 and up and cuts back to 3 when done.
    for (std::uint32_t i = list->head; i != k_None; i = L(i).next[i_List])
        if (i_IncludeNested || !(H(i).flags & k_Nested))
            m_Scratch.push_back(Entry{i, H(i).generation});
    int touched = 0;
    for (std::size_t k = base; k < m_Scratch.size(); ++k)
    {
        // Copied, not referenced, because a nested walk may grow m_Scratch and move its storage.
        const Entry e = m_Scratch[k];
        if (Resolve(e.index, e.generation))
        {
            i_Op(e.index);
            // Counts the tweens the operation ran on, even if it changed nothing, such as pausing
            // one already paused.
            ++touched;
        }
    }
    m_Scratch.resize(base);
    return touched;
}

// No callback runs here, so the live list is walked without a snapshot. A paused tween still
// counts, since only its state is tested.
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

// ---- Controls -------------------------------------------------------------------------------

void TweenEngine::KillSlot(std::uint32_t i_Index, bool i_Callbacks)
{
    Hot& h = H(i_Index);
    // A second kill must stop here, or the live count would drop twice and the slot would be
    // queued for recycling twice.
    if (h.state != k_Active)
        return;
    TweenBusyScope busy(*this);
    // Marked dead before any callback, so an OnKill that kills its own tween returns at the check
    // above.
    h.state = k_Dead;
    UnlinkAll(i_Index);
    // A child killed on its own stays in its sequence's sibling chain as a dead slot; FreeSlot
    // recycles it with the sequence.
    const bool nested = (h.flags & k_Nested) != 0;
    if (!nested)
    {
        --m_LiveTopLevel;
        // The entry in m_Active stays behind and is only counted here; CompactActive removes it
        // later.
        ++m_StaleEntries;
        m_PendingFree.push_back(i_Index);
    }
    // Children go with their sequence (and are recycled with it).
    if (h.kind == k_Sequence)
        for (std::uint32_t c = m_Seqs[h.seq].head; c != k_None; c = L(c).sibNext)
            KillSlot(c, i_Callbacks);
    // Children were killed first, so their OnKill callbacks run before that of the sequence.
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
    // Does nothing if OnComplete has already killed the tween; otherwise OnKill follows
    // OnComplete.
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
        // With delay 1, loop length 2 and elapsed 6, p is 5 and n is floor(2.5) = 2, so loops
        // becomes 3 and the end is 1 + 2 * 3 = 7. A zero loop length gives one loop.
        const double n = d > 0.0 ? std::floor(p / d + k_TimeEpsilon) : 0.0;
        // The cap keeps the value within int range, as casting a larger double would be undefined.
        h.loops = static_cast<int>(std::min(n + 1.0, 2.0e9));
    }
    const double end = static_cast<double>(h.delay) + d * std::max(1, h.loops);
    // Taking the larger time keeps a tween already past its end from being moved backwards.
    const eResult r = Goto(i_Index, std::max(end, h.elapsed));
    if (r == eResult::Gone || !Alive(i_Index))
        return;
    // A tween that completes here is killed whatever i_ThenKill says; the flag matters only for
    // one that had completed before.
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
    // RelinkTarget fills this list only with tweens whose subject differs from their target, so
    // this pass finds those that write the object but are aimed elsewhere.
    ForEachIn(k_ListSubject, key, true, [this](std::uint32_t i) { KillSlot(i, false); });
}

int TweenEngine::KillById(TweenId i_Id, bool i_Complete)
{
    if (i_Id == k_NoTweenId)
        return 0;
    // The cast must match KeyOf, which keys the id list by the same 32-bit value.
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
    // Searches by target only: a tween that writes this object but is aimed at another is not
    // found.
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
    // Called from a tween's own OnComplete, this leaves that tween alive, and FinishTopLevel kills
    // it afterwards.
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
    // Each tween flips its own flag, so in a mixed group the paused ones play and the playing ones
    // pause.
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
    // Also holds off CompactActive, so entries keep their positions while the loop counts through
    // them.
    TweenBusyScope busy(*this);
    // Tweens started by the callbacks of this very call survive it.
    const std::size_t count = m_Active.size();
    int touched = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        // Copied because a callback that starts a tween appends to m_Active and may move its
        // storage.
        const Entry e = m_Active[k];
        const Hot* h = Resolve(e.index, e.generation);
        // AllocSlot lists every new tween, so one nested since then still has an entry here and is
        // left to its sequence.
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
