/*
 * Plays an ad network against a clock that the frame thread publishes. A load, show or banner
 * request draws its whole outcome at once from a seeded generator, then hands Schedule a closure
 * with the time it falls due. Advance moves due closures from m_Queues to m_Released, wakes the
 * workers and blocks until they have run them. m_Mutex guards the queues, the clock and the ad
 * unit tables, and is let go before a callback is raised, since listeners may call back into the
 * SDK. m_Showing has no lock and belongs to the frame thread, so closures carry copies of what
 * they need from it.
 */
#include "platform/vendor/mediation/MediationSdk.h"

#include "platform/core/Random.h"
#include "platform/render/OverlayList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Sections:
//   Threads and clock   scheduling, release at Advance, the callback threads
//   Start-up            key, initialisation, consent, debugger
//   Banners
//   Full-screen ads     load, show, the viewer, close
//   Window              overlay and the player's presses

namespace vx
{

namespace
{
// One pointer per thread, so workers delivering at the same moment each see their own event.
thread_local const MediationDelivery* t_Delivery = nullptr;

// A show while nothing is ready, as the network reports it.
constexpr int k_NotReadyCode = -24;

// Written out rather than taken from std::hash, whose values may differ between standard
// libraries; both the thread choice and the random draws rest on this result.
std::uint64_t Fnv(const std::string& i_Text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : i_Text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Each step can be undone (a shift-xor or a multiplication by an odd number), so two different
// inputs never give the same output. Zero stays zero.
std::uint64_t Mix(std::uint64_t i_X)
{
    i_X ^= i_X >> 33;
    i_X *= 0xff51afd7ed558ccdull;
    i_X ^= i_X >> 33;
    i_X *= 0xc4ceb9fe1a85ec53ull;
    return i_X ^ (i_X >> 33);
}

// The salts keep draws apart that share an ad unit and serial: a show reuses the serial of its
// load. Renumbering them changes what a given seed produces.
enum : std::uint32_t
{
    k_SaltInterstitialLoad = 1,
    k_SaltRewardedLoad = 2,
    k_SaltInterstitialShow = 3,
    k_SaltRewardedShow = 4,
    k_SaltBanner = 5,
};
} // namespace

MediationSdk::MediationSdk(std::uint64_t i_Seed) : m_Seed(i_Seed) {}

// Stopping drops events that are not yet due. The flag is set under the lock so that a worker
// about to wait cannot miss it, and the threads are joined before the members they use are
// destroyed.
MediationSdk::~MediationSdk()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_WorkCv.notify_all();
    for (std::thread& t : m_Threads)
        t.join();
    if (m_World)
        m_World->RemoveSystem(this);
}

MediationSdk& MediationSdk::Of(World& io_World)
{
    if (MediationSdk* existing = io_World.FindService<MediationSdk>())
        return *existing;
    // The reference is taken before ownership moves to the world; moving the unique_ptr leaves the
    // object where it is. m_World is set before AddSystem because OnInputPhase reads it without a
    // check.
    auto made = std::make_unique<MediationSdk>();
    MediationSdk& sdk = *made;
    sdk.m_World = &io_World;
    io_World.SetService(std::move(made));
    io_World.AddSystem(&sdk);
    return sdk;
}

void MediationSdk::SetBehaviour(const MediationBehaviour& i_Behaviour)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The threads are fixed once running; a later behaviour changes only the ads.
    const int threads = m_Threads.empty() ? std::max(2, i_Behaviour.threads) : m_Behaviour.threads;
    m_Behaviour = i_Behaviour;
    m_Behaviour.threads = threads;
}

// ---- Threads and clock ----

const MediationDelivery* MediationSdk::CurrentDelivery()
{
    return t_Delivery;
}

double MediationSdk::Now() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Now;
}

// Both queue tables get their final size before the first thread starts and are not resized later,
// so a worker's index stays valid. A second call finds the threads and returns.
void MediationSdk::EnsureThreads()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Threads.empty())
        return;
    const std::size_t n = static_cast<std::size_t>(std::max(2, m_Behaviour.threads));
    m_Queues.resize(n);
    m_Released.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_Threads.emplace_back([this, i] { WorkerLoop(i); });
}

void MediationSdk::Schedule(int i_Lane, const std::string& i_AdUnit, double i_Due,
                            std::function<void()> i_Deliver)
{
    // Called before the lock is taken, because EnsureThreads locks the same non-recursive mutex.
    EnsureThreads();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The first half of the threads carry the network's outcomes, the rest the ads' activity;
    // an ad unit always goes to the same thread of its lane.
    const std::size_t n = m_Threads.size();
    // With 2 threads, network is 1: lane 0 gets thread 0 and lane 1 gets thread 1. With 5, lane 0
    // uses threads 0 and 1, lane 1 uses 2 to 4. At least two threads are needed, or the modulo
    // would divide by zero.
    const std::size_t network = n / 2;
    const std::size_t h = static_cast<std::size_t>(Fnv(i_AdUnit));
    const std::size_t thread = i_Lane == 0 ? h % network : network + h % (n - network);
    // A time already past is raised to the current clock. The sequence number settles ties, so
    // events of one thread with equal times run in the order they were scheduled. One scheduled
    // from inside a callback waits in the queue until the next Advance.
    m_Queues[thread].push_back(Pending{std::max(i_Due, m_Now), m_NextSeq++, std::move(i_Deliver)});
}

void MediationSdk::Advance(double i_Now)
{
    // The frame thread's own bookkeeping of the ad on screen first, so what it schedules for
    // this moment is delivered in this frame.
    if (m_Showing.active)
    {
        // The small tolerance absorbs rounding when frame times are summed. endsAt is -1 for an ad
        // the player must close, so the test leaves such an ad alone.
        if (!m_Interactive && m_Showing.endsAt >= 0.0 && i_Now + 1e-9 >= m_Showing.endsAt)
            m_Showing.active = false;
        else if (m_Interactive && m_Showing.rewarded && !m_Showing.rewardScheduled &&
                 i_Now + 1e-9 >= m_Showing.shownAt + m_Showing.duration)
        {
            // Watched to its end: the reward is granted; the player still closes it.
            m_Showing.rewardScheduled = true;
            // Copied because the closure runs on a worker, while m_Showing belongs to the frame
            // thread and may describe another ad later.
            const std::string unit = m_Showing.adUnit;
            Schedule(1, unit, m_Showing.shownAt + m_Showing.duration,
                     [this, unit] { OnRewardedAdReceivedReward.Raise(unit, MediationReward{}); });
        }
    }
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The clock never runs backwards: Advance(3.0) followed by Advance(2.0) leaves it at 3.0.
    m_Now = std::max(m_Now, i_Now);
    const auto earlier = [](const Pending& a, const Pending& b)
    {
        return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    };
    bool any = false;
    for (std::size_t i = 0; i < m_Queues.size(); ++i)
    {
        std::vector<Pending>& q = m_Queues[i];
        // Events still in the future move to the front and stay in the queue; from the returned
        // position on, all are due. An event due exactly at m_Now counts as due.
        auto due = std::stable_partition(q.begin(), q.end(), [&](const Pending& p) { return p.due > m_Now; });
        if (due == q.end())
            continue;
        std::vector<Pending>& out = m_Released[i];
        for (auto it = due; it != q.end(); ++it)
            out.push_back(std::move(*it));
        q.erase(due, q.end());
        // Delivered from the back: latest first in the vector.
        std::sort(out.begin(), out.end(), [&](const Pending& a, const Pending& b) { return earlier(b, a); });
        // Counted while the lock is still held, so no worker can finish an event before it is in
        // the total. Queues releasing 2 and 1 events make it 3.
        m_Outstanding += out.size();
        any = true;
    }
    if (!any)
        return;
    m_WorkCv.notify_all();
    // Waiting gives up the mutex, which the workers need to fetch events and the callbacks need to
    // call the SDK. A callback must not call Advance itself: its own event is still counted, so
    // the wait could not end.
    m_DoneCv.wait(lock, [this] { return m_Outstanding == 0; });
}

// Runs one thread's released events in order of due time and sequence. That order holds within a
// thread only; events on different threads may overlap, which is why receivers can ask for
// CurrentDelivery.
void MediationSdk::WorkerLoop(std::size_t i_Index)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_WorkCv.wait(lock, [&] { return m_Stop || !m_Released[i_Index].empty(); });
        // An empty list after the wait means m_Stop is set. Events already released are delivered
        // before the thread ends.
        if (m_Released[i_Index].empty())
            return;
        Pending p = std::move(m_Released[i_Index].back());
        m_Released[i_Index].pop_back();
        // Listeners run without the lock, so they can call methods that take it, such as
        // LoadInterstitial.
        lock.unlock();
        // Lives on this stack for one delivery; a receiver that wants the values later must copy
        // them, not keep the pointer.
        const MediationDelivery delivery{p.due, p.seq};
        t_Delivery = &delivery;
        p.deliver();
        t_Delivery = nullptr;
        // Frees the closure and its captures before the event is counted as done, so nothing of it
        // is left on this thread when Advance returns.
        p.deliver = nullptr;
        lock.lock();
        if (--m_Outstanding == 0)
            m_DoneCv.notify_all();
    }
}

// The result depends only on the seed, ad unit, serial and salt, not on thread timing or on what
// other ad units did. The inner Mix calls spread serial and salt before they meet the name's hash,
// so nearby requests start from unrelated seeds.
Random MediationSdk::DrawFor(const std::string& i_AdUnit, std::uint64_t i_Serial, std::uint32_t i_Salt) const
{
    return Random(Mix(m_Seed ^ Mix(Fnv(i_AdUnit) ^ Mix(i_Serial * 0x9e3779b97f4a7c15ull + i_Salt))));
}

void MediationSdk::OnInputPhase()
{
    Advance(m_World->time().unscaledTime);
}

// ---- Start-up ----

void MediationSdk::SetSdkKey(const std::string& i_Key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SdkKey = i_Key;
}

void MediationSdk::InitializeSdk()
{
    double due = 0.0;
    MediationSdkConfiguration config;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Neither flag is cleared again, so a second call, before or after the outcome arrives,
        // does nothing and OnSdkInitialized is raised once.
        if (m_Initializing || m_Initialized)
            return;
        m_Initializing = true;
        due = m_Now + m_Behaviour.initLatencySeconds;
        // Taken now and carried in the closure, so a SetBehaviour before the due time does not
        // change what listeners receive. Parse has limited the number to the enum's values.
        config.ConsentDialogState = static_cast<eConsentDialogState>(m_Behaviour.consentDialogState);
    }
    Schedule(0, "sdk", due,
             [this, config]
             {
                 {
                     // The flag is set before the callback so that a listener already sees
                     // IsInitialized() as true, and the inner scope frees the mutex before
                     // listeners run.
                     std::lock_guard<std::mutex> lock(m_Mutex);
                     m_Initialized = true;
                 }
                 OnSdkInitialized.Raise(config);
             });
}

bool MediationSdk::IsInitialized() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Initialized;
}

void MediationSdk::SetHasUserConsent(bool i_Consent)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_HasUserConsent = i_Consent;
}

bool MediationSdk::HasUserConsent() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_HasUserConsent;
}

void MediationSdk::ShowMediationDebugger()
{
    // The network's own diagnostics page: what it knows of each ad unit, on standard error.
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_DebuggerShown;
    std::fprintf(stderr, "mediation debugger: initialised %s, consent %s\n", m_Initialized ? "yes" : "no",
                 m_HasUserConsent ? "yes" : "no");
    for (const auto& [unit, u] : m_Interstitials)
        std::fprintf(stderr, "  interstitial %s: %s\n", unit.c_str(),
                     u.ready ? "ready" : (u.loading ? "loading" : "empty"));
    for (const auto& [unit, u] : m_Rewarded)
        std::fprintf(stderr, "  rewarded %s: %s\n", unit.c_str(),
                     u.ready ? "ready" : (u.loading ? "loading" : "empty"));
}

// ---- Banners ----

void MediationSdk::CreateBanner(const std::string& i_AdUnit, eBannerPosition i_Position)
{
    (void)i_Position; // the overlay draws banners at the bottom centre only
    std::uint64_t serial = 0;
    AdFormatBehaviour f;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        Banner& b = m_Banners[i_AdUnit];
        b.created = true;
        b.loaded = false;
        // The new serial makes the outcome of an earlier request for this ad unit stale. The
        // visible flag is left alone, so a banner made again while shown reappears once it loads.
        serial = ++b.serial;
        f = m_Behaviour.banner;
    }
    Random r = DrawFor(i_AdUnit, serial, k_SaltBanner);
    // A draw of 0.4 over the default range 0.5 to 2.0 gives 0.5 + 1.5 * 0.4 = 1.1 seconds.
    const double latency = f.loadLatencyMin + (f.loadLatencyMax - f.loadLatencyMin) * r.Value();
    const bool failed = r.Value() < f.loadFailureChance;
    // The fill draw is made only for a load that did not fail, so the chances multiply: with a
    // failure chance of 0.1 and a fill rate of 0.9, 0.9 * 0.9 = 0.81 of loads find an ad.
    const bool filled = !failed && r.Value() < f.fillRate;
    const int code = failed ? f.loadFailureCode : f.noFillCode;
    Schedule(0, i_AdUnit, Now() + latency,
             [this, unit = i_AdUnit, serial, filled, code]
             {
                 {
                     std::lock_guard<std::mutex> lock(m_Mutex);
                     Banner& b = m_Banners[unit];
                     if (b.serial != serial || !b.created)
                         return; // destroyed or made again since
                     b.loaded = filled;
                 }
                 // Only a failure is reported. A filled banner raises nothing and simply starts to
                 // appear if it is visible.
                 if (!filled)
                     OnBannerAdLoadFailed.Raise(unit, code);
             });
}

// The entry stays in the map so its serial keeps counting. If it were erased, a new banner would
// start again at 1 and could accept the outcome of an old request.
void MediationSdk::DestroyBanner(const std::string& i_AdUnit)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    Banner& b = m_Banners[i_AdUnit];
    b.created = false;
    b.visible = false;
    b.loaded = false;
    ++b.serial;
}

void MediationSdk::SetBannerBackgroundColor(const std::string& i_AdUnit, std::uint32_t i_Rgba)
{
    (void)i_AdUnit;
    (void)i_Rgba; // drawn white whatever is asked
}

void MediationSdk::SetBannerPlacement(const std::string& i_AdUnit, const std::string& i_Placement)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Banners[i_AdUnit].placement = i_Placement;
}

void MediationSdk::ShowBanner(const std::string& i_AdUnit)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    Banner& b = m_Banners[i_AdUnit];
    // Has no effect before CreateBanner. It may come before the load ends: the banner is then
    // drawn as soon as loaded turns true.
    b.visible = b.created;
}

void MediationSdk::HideBanner(const std::string& i_AdUnit)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Banners[i_AdUnit].visible = false;
}

bool MediationSdk::IsBannerVisible(const std::string& i_AdUnit) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Looked up with find, since the map's index operator would add an entry for an unknown ad
    // unit and cannot be used on a const map.
    auto it = m_Banners.find(i_AdUnit);
    return it != m_Banners.end() && it->second.visible && it->second.loaded;
}

// ---- Full-screen ads ----

void MediationSdk::LoadInterstitial(const std::string& i_AdUnit)
{
    Load(false, i_AdUnit);
}
void MediationSdk::LoadRewardedAd(const std::string& i_AdUnit)
{
    Load(true, i_AdUnit);
}

bool MediationSdk::IsInterstitialReady(const std::string& i_AdUnit) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Interstitials.find(i_AdUnit);
    return it != m_Interstitials.end() && it->second.ready;
}

bool MediationSdk::IsRewardedAdReady(const std::string& i_AdUnit) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Rewarded.find(i_AdUnit);
    return it != m_Rewarded.end() && it->second.ready;
}

void MediationSdk::ShowInterstitial(const std::string& i_AdUnit, const std::string& i_Placement,
                                    const std::string& i_CustomData)
{
    (void)i_CustomData;
    Show(false, i_AdUnit, i_Placement);
}

void MediationSdk::ShowRewardedAd(const std::string& i_AdUnit, const std::string& i_Placement,
                                  const std::string& i_CustomData)
{
    (void)i_CustomData;
    Show(true, i_AdUnit, i_Placement);
}

// Decides latency, failure and fill at the request, in that order; changing the order of the draws
// changes the results for a seed. The closure only publishes them when due.
void MediationSdk::Load(bool i_Rewarded, const std::string& i_AdUnit)
{
    std::uint64_t serial = 0;
    AdFormatBehaviour f;
    double now = 0.0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        Unit& u = (i_Rewarded ? m_Rewarded : m_Interstitials)[i_AdUnit];
        // One load at a time per ad unit; a ready ad stays until it is shown.
        if (u.loading || u.ready)
            return;
        u.loading = true;
        serial = ++u.serial;
        f = i_Rewarded ? m_Behaviour.rewarded : m_Behaviour.interstitial;
        now = m_Now;
    }
    Random r = DrawFor(i_AdUnit, serial, i_Rewarded ? k_SaltRewardedLoad : k_SaltInterstitialLoad);
    const double latency = f.loadLatencyMin + (f.loadLatencyMax - f.loadLatencyMin) * r.Value();
    const bool failed = r.Value() < f.loadFailureChance;
    const bool filled = !failed && r.Value() < f.fillRate;
    const int code = failed ? f.loadFailureCode : f.noFillCode;
    Schedule(0, i_AdUnit, now + latency,
             [this, i_Rewarded, unit = i_AdUnit, filled, code]
             {
                 {
                     std::lock_guard<std::mutex> lock(m_Mutex);
                     Unit& u = (i_Rewarded ? m_Rewarded : m_Interstitials)[unit];
                     // No serial check is needed here, unlike for banners: loading stays true
                     // until this runs, so no second load of the ad unit can have begun. The flags
                     // are set before the callbacks, so a listener sees the ad as ready, or can
                     // ask for a new load after a failure.
                     u.loading = false;
                     u.ready = filled;
                 }
                 if (i_Rewarded)
                 {
                     if (filled)
                         OnRewardedAdLoaded.Raise(unit);
                     else
                         OnRewardedAdLoadFailed.Raise(unit, code);
                     return;
                 }
                 if (filled)
                 {
                     // A filled interstitial raises two callbacks, the plain one first and then
                     // the one with the ad info, whose placement is still empty. Code listening to
                     // both hears of the same load twice.
                     OnInterstitialLoaded.Raise(unit);
                     MediationAdInfo info;
                     info.AdUnitIdentifier = unit;
                     OnInterstitialAdLoaded.Raise(unit, info);
                 }
                 else
                 {
                     OnInterstitialLoadFailed.Raise(unit, code);
                 }
             });
}

void MediationSdk::Show(bool i_Rewarded, const std::string& i_AdUnit, const std::string& i_Placement)
{
    bool ready = false;
    std::uint64_t serial = 0;
    AdFormatBehaviour f;
    double now = 0.0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        Unit& u = (i_Rewarded ? m_Rewarded : m_Interstitials)[i_AdUnit];
        // A show while another ad is up counts as not ready, but leaves this ad unit's ready flag
        // set, so its ad can still be shown later.
        ready = u.ready && !m_Showing.active;
        // The ad is used up here, even if the display then fails; the ad unit has to load again.
        if (ready)
            u.ready = false;
        serial = u.serial;
        f = i_Rewarded ? m_Behaviour.rewarded : m_Behaviour.interstitial;
        now = m_Now;
    }
    // Builds the closure for a failure code, shared by the two ways a show can fail. The ad unit
    // is copied because the caller's string may be gone by delivery.
    auto failToDisplay = [this, i_Rewarded, unit = i_AdUnit](int i_Code)
    {
        return [this, i_Rewarded, unit, i_Code]
        {
            if (i_Rewarded)
                OnRewardedAdFailedToDisplay.Raise(unit, i_Code);
            else
                OnInterstitialAdFailedToDisplay.Raise(unit, i_Code);
        };
    };
    if (!ready)
    {
        // Scheduled rather than raised here, so the caller hears of this failure from the activity
        // lane at the next Advance, as with other outcomes, and not from inside its own call.
        Schedule(1, i_AdUnit, now, failToDisplay(k_NotReadyCode));
        return;
    }
    Random r = DrawFor(i_AdUnit, serial, i_Rewarded ? k_SaltRewardedShow : k_SaltInterstitialShow);
    const double shownAt = now + f.displayLatency;
    // Decided before m_Showing is touched, so a failed display never counts as an ad on screen.
    if (r.Value() < f.displayFailureChance)
    {
        Schedule(1, i_AdUnit, shownAt, failToDisplay(f.displayFailureCode));
        return;
    }
    // Starting afresh clears endsAt and rewardScheduled from the last ad. active turns true at
    // once, before shownAt, which keeps a second show out during the display latency.
    m_Showing = Showing{};
    m_Showing.active = true;
    m_Showing.rewarded = i_Rewarded;
    m_Showing.adUnit = i_AdUnit;
    m_Showing.placement = i_Placement;
    m_Showing.shownAt = shownAt;
    m_Showing.duration = f.durationSeconds;
    // An ad shorter than its close delay can be closed at its end: with a delay of 3 seconds and a
    // length of 2, the button appears at 2.
    m_Showing.closeAfter = std::min(f.closeAfterSeconds, f.durationSeconds);
    Schedule(1, i_AdUnit, shownAt,
             [this, i_Rewarded, unit = i_AdUnit]
             {
                 if (i_Rewarded)
                     OnRewardedAdDisplayed.Raise(unit);
                 else
                     OnInterstitialDisplayed.Raise(unit);
             });
    // With a player, the reward comes from Advance or Close and the hide from Close, so nothing
    // more is scheduled here.
    if (m_Interactive)
        return;
    // The simulated viewer: closes an interstitial at once when it may, watches a video to its
    // end unless it skips at the skip button.
    double hideAt = shownAt + m_Showing.closeAfter;
    if (i_Rewarded)
    {
        // A viewer who skips leaves at the close time and gets no reward.
        const bool skips = r.Value() < f.viewerSkipChance;
        if (!skips)
        {
            hideAt = shownAt + f.durationSeconds;
            // Shown at 10.1 for 5 seconds with a lead of 0.02, the reward is due at 15.08 and the
            // hide at 15.1; a lead of -1 puts the reward at 16.1. A lead longer than the ad is
            // held at shownAt, where the displayed event still goes first by its lower sequence.
            const double rewardAt = std::max(shownAt, hideAt - f.rewardBeforeHideSeconds);
            Schedule(1, i_AdUnit, rewardAt,
                     [this, unit = i_AdUnit] { OnRewardedAdReceivedReward.Raise(unit, MediationReward{}); });
        }
    }
    m_Showing.endsAt = hideAt;
    Schedule(1, i_AdUnit, hideAt,
             [this, i_Rewarded, unit = i_AdUnit]
             {
                 if (i_Rewarded)
                     OnRewardedAdHidden.Raise(unit);
                 else
                     OnInterstitialHidden.Raise(unit);
             });
}

double MediationSdk::SecondsUntilClose() const
{
    if (!m_Showing.active)
        return 0.0;
    // Counted from shownAt, so it includes the display latency: right after a show with 0.1
    // seconds of latency and a close delay of 3, it gives 3.1.
    return std::max(0.0, m_Showing.shownAt + m_Showing.closeAfter - Now());
}

bool MediationSdk::PressClose()
{
    if (!m_Showing.active || !m_Interactive || SecondsUntilClose() > 0.0)
        return false;
    // Leaving a rewarded video early passes false here, so Close hides it without a reward.
    const bool watched = Now() + 1e-9 >= m_Showing.shownAt + m_Showing.duration;
    Close(watched);
    return true;
}

// The reward is scheduled before the hide. Both have the same time and ad unit, hence the same
// thread, so the lower sequence delivers the reward first. rewardScheduled prevents a second
// reward when Advance has already granted it.
void MediationSdk::Close(bool i_Watched)
{
    const bool rewarded = m_Showing.rewarded;
    const std::string unit = m_Showing.adUnit;
    // Closed right at the end, before the frame that grants the reward: it is still earned.
    if (rewarded && i_Watched && !m_Showing.rewardScheduled)
        Schedule(1, unit, Now(), [this, unit] { OnRewardedAdReceivedReward.Raise(unit, MediationReward{}); });
    m_Showing.active = false;
    Schedule(1, unit, Now(),
             [this, rewarded, unit]
             {
                 if (rewarded)
                     OnRewardedAdHidden.Raise(unit);
                 else
                     OnInterstitialHidden.Raise(unit);
             });
}

// ---- Window ----

namespace
{
// Used for both drawing and hit testing, so the two agree. In a 540 by 960 window the button is
// 57.6 pixels square, with its corner at about (447.8, 34.6).
RectF CloseButtonRect(float i_W, float i_H)
{
    const float size = i_H * 0.06f;
    return RectF{i_W - size * 1.6f, size * 0.6f, size, size};
}
} // namespace

bool MediationSdk::HandlePointer(float i_X, float i_Y, bool i_Released)
{
    if (!m_Showing.active)
        return false;
    // The press itself is swallowed and the action waits for the release, so one click acts once.
    if (!i_Released)
        return true;
    // Uses the window size from the last BuildOverlay, or the defaults of 540 by 960 before the
    // first.
    const RectF close = CloseButtonRect(m_ScreenW, m_ScreenH);
    const bool onClose =
        i_X >= close.x && i_X <= close.x + close.width && i_Y >= close.y && i_Y <= close.y + close.height;
    // A release on the button's place before it appears does nothing, as PressClose refuses it,
    // but is still kept from the game and is not counted as an ad click.
    if (onClose)
        PressClose();
    else if (m_Showing.rewarded)
    {
        const std::string unit = m_Showing.adUnit;
        Schedule(1, unit, Now(), [this, unit] { OnRewardedAdClicked.Raise(unit); });
    }
    return true;
}

void MediationSdk::BuildOverlay(OverlayList& io_Overlay, const IRenderer* i_Renderer)
{
    (void)i_Renderer;
    // Without a world the last size is kept, so a free-standing SDK lays out for the default
    // window.
    if (m_World)
    {
        m_ScreenW = static_cast<float>(m_World->screen().width);
        m_ScreenH = static_cast<float>(m_World->screen().height);
    }
    const float w = m_ScreenW;
    const float h = m_ScreenH;
    const float unit = h / 32.0f;
    const double now = Now();
    bool banner = false;
    {
        // The lock covers this loop only. Now() and SecondsUntilClose() take the same mutex, so
        // calling them inside would block forever.
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const auto& [name, b] : m_Banners)
            banner = banner || (b.visible && b.loaded && b.created);
    }
    // One strip is drawn however many banners are up, and none while a full-screen ad is active,
    // even before that ad appears.
    if (banner && !m_Showing.active)
    {
        const RectF strip{0.0f, h - unit * 2.0f, w, unit * 2.0f};
        io_Overlay.AddRect(strip, glm::vec4(1.0f));
        io_Overlay.AddText(strip, "广告 · 模拟横幅", unit * 0.7f, glm::vec4(0.3f, 0.3f, 0.3f, 1.0f),
                           eTextAlign::Center, eTextAlign::Center);
    }
    // During the display latency the ad is active but not yet drawn, so the game stays visible
    // until shownAt.
    if (!m_Showing.active || now + 1e-9 < m_Showing.shownAt)
        return;
    const glm::vec4 shade{0.05f, 0.06f, 0.09f, 1.0f};
    const glm::vec4 panel{0.16f, 0.22f, 0.36f, 1.0f};
    const glm::vec4 white{1.0f};
    const glm::vec4 grey{0.7f, 0.72f, 0.78f, 1.0f};
    io_Overlay.AddRect({0.0f, 0.0f, w, h}, shade);
    io_Overlay.AddRect({w * 0.08f, h * 0.28f, w * 0.84f, h * 0.36f}, panel, unit);
    io_Overlay.AddText({0.0f, h * 0.33f, w, unit * 2.0f}, m_Showing.rewarded ? "激励视频广告" : "插屏广告",
                       unit * 1.3f, white, eTextAlign::Center, eTextAlign::Center);
    const double left = std::max(0.0, m_Showing.shownAt + m_Showing.duration - now);
    char line[64];
    // Rounded up, so 4.2 seconds left reads 5 and the count does not show 0 before the text
    // changes to the ending message.
    if (left > 0.0)
        std::snprintf(line, sizeof line, "%d 秒", static_cast<int>(std::ceil(left)));
    else
        std::snprintf(line, sizeof line, m_Showing.rewarded ? "奖励已获得" : "广告已结束");
    io_Overlay.AddText({0.0f, h * 0.43f, w, unit * 3.0f}, line, unit * 2.2f, white, eTextAlign::Center,
                       eTextAlign::Center);
    io_Overlay.AddText({0.0f, h * 0.55f, w, unit * 1.5f}, "模拟广告网络", unit * 0.7f, grey,
                       eTextAlign::Center, eTextAlign::Center);
    const RectF close = CloseButtonRect(w, h);
    // The same value that PressClose tests, so the countdown gives way to the button when a press
    // begins to work.
    const double wait = SecondsUntilClose();
    if (wait > 0.0)
    {
        std::snprintf(line, sizeof line, "%d", static_cast<int>(std::ceil(wait)));
        io_Overlay.AddRect(close, glm::vec4(0.0f, 0.0f, 0.0f, 0.5f), close.width * 0.5f);
        io_Overlay.AddText(close, line, unit * 0.8f, grey, eTextAlign::Center, eTextAlign::Center);
    }
    else
    {
        io_Overlay.AddRect(close, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f), close.width * 0.5f);
        // A rewarded video with time left offers a skip, which forfeits the reward; otherwise the
        // button is a plain cross.
        io_Overlay.AddText(close, m_Showing.rewarded && left > 0.0 ? "跳过" : "×", unit * 0.8f, shade,
                           eTextAlign::Center, eTextAlign::Center);
    }
}

} // namespace vx
