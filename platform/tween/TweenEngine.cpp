// The tween engine's storage, its index by id, target and subject, and the controls that go
// through them. Kept together so that killing a tween (index, free lists) is one file's work.
// Starting tweens: TweenStart.cpp; stepping them: TweenStep.cpp; a world's own engine:
// WorldTweens.cpp.
//
// Sections:
//   Storage                          construction, capacity, slots in chunks, free lists, frames
//   Index by id, target and subject  linking and unlinking the three index lists
//   Walking the index                snapshots of one index list for the controls
//   Controls                         kill, complete, pause, play, toggle, queries, destroyed targets
#include "platform/tween/TweenEngine.h"

#include "platform/core/World.h"
#include "platform/tween/TweenSlot.h"

#include <algorithm>

namespace vx
{

using namespace tween_detail;

// ---- Storage --------------------------------------------------------------------------------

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
    // Merging swaps these two, so they hold the same.
    m_Slow.reserve(slots * 2 + 512);
    m_MergeScratch.reserve(slots * 2 + 512);
    m_Joining.reserve(slots);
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
    // Only tweens aimed at something other than what they write use this one.
    m_Index[k_ListSubject].Reserve(std::min<std::size_t>(slots, 2048));
}

void TweenEngine::AddChunk()
{
    const std::uint32_t first = m_SlotCount;
    m_Chunks.push_back(std::unique_ptr<Chunk>(new Chunk)); // no zero fill: every slot starts free
    m_SlotCount += k_ChunkSize;
    m_LaneOf.resize(m_SlotCount, LaneRef{k_None, 0});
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
    L(index).order = ++m_Order;
    ::new (m_Chunks[index >> k_ChunkShift]->ColdStorage(index)) Cold();
    if (m_StaleEntries > static_cast<std::size_t>(m_LiveTopLevel) + 256 && m_Busy == 0)
        CompactActive();
    m_Active.push_back(Entry{index, generation});
    if (m_Slow.size() == m_Slow.capacity() && m_Busy == 0)
        CompactSlow();
    m_Slow.push_back(Step{index, generation, m_Order});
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
    CompactSlow();
}

void TweenEngine::CompactSlow()
{
    // The ordered pass drops its own stale entries as it goes; tweens started and ended
    // between frames leave theirs here until then.
    std::size_t write = 0;
    for (const Step& e : m_Slow)
    {
        const Hot& h = H(e.index);
        if (h.generation == e.generation && h.state == k_Active && !(h.flags & k_Nested) && !InLane(e.index))
            m_Slow[write++] = e;
    }
    m_Slow.resize(write);
}

Tween TweenEngine::HandleOf(std::uint32_t i_Index) const
{
    return Tween(const_cast<TweenEngine*>(this), i_Index, H(i_Index).generation);
}

// ---- Index by id, target and subject --------------------------------------------------------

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
    // Tweens aimed at another target are found by what they write too: a transform tween
    // must still die with its transform, and no other tween on that value may leave the
    // creation order.
    const Hot& h = H(i_Index);
    if (h.subject && h.subject != i_Target)
        Link(i_Index, k_ListSubject);
}

void TweenEngine::RelinkId(std::uint32_t i_Index, TweenId i_Id)
{
    Unlink(i_Index, k_ListId);
    L(i_Index).id = i_Id;
    if (i_Id != k_NoTweenId)
        Link(i_Index, k_ListId);
}

// ---- Walking the index ----------------------------------------------------------------------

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

// ---- Controls -------------------------------------------------------------------------------

void TweenEngine::KillSlot(std::uint32_t i_Index, bool i_Callbacks)
{
    Hot& h = H(i_Index);
    if (h.state != k_Active)
        return;
    // Nothing walks the lists when no callback or pass runs, so a tween started and ended
    // between frames (the last entry of both) leaves them at once instead of going stale.
    const bool idle = m_Busy == 0;
    TweenBusyScope busy(*this);
    if (InLane(i_Index))
        Evict(i_Index, false);
    h.state = k_Dead;
    UnlinkAll(i_Index);
    const bool nested = (h.flags & k_Nested) != 0;
    if (!nested)
    {
        --m_LiveTopLevel;
        auto isLast = [&](const auto& i_List)
        {
            return idle && !i_List.empty() && i_List.back().index == i_Index &&
                   i_List.back().generation == h.generation;
        };
        if (isLast(m_Active))
            m_Active.pop_back();
        else
            ++m_StaleEntries;
        if (isLast(m_Slow))
            m_Slow.pop_back();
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
    Settle(i_Index);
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
    ForEachIn(k_ListSubject, key, true,
              [this](std::uint32_t i)
              {
                  if (IsTransformKind(H(i).kind))
                      KillSlot(i, false);
              });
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
                     [&](std::uint32_t i) { PauseSlot(i, 1); });
}

int TweenEngine::PauseByTarget(const void* i_Target)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i) { PauseSlot(i, 1); });
}

int TweenEngine::PlayById(TweenId i_Id)
{
    if (i_Id == k_NoTweenId)
        return 0;
    return ForEachIn(k_ListId, static_cast<std::uint32_t>(i_Id), false,
                     [&](std::uint32_t i) { PauseSlot(i, 0); });
}

int TweenEngine::PlayByTarget(const void* i_Target)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i) { PauseSlot(i, 0); });
}

int TweenEngine::TogglePauseById(TweenId i_Id)
{
    if (i_Id == k_NoTweenId)
        return 0;
    return ForEachIn(k_ListId, static_cast<std::uint32_t>(i_Id), false,
                     [&](std::uint32_t i) { PauseSlot(i, -1); });
}

int TweenEngine::TogglePauseByTarget(const void* i_Target)
{
    if (!i_Target)
        return 0;
    return ForEachIn(k_ListTarget, reinterpret_cast<std::uintptr_t>(i_Target), false,
                     [&](std::uint32_t i) { PauseSlot(i, -1); });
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
