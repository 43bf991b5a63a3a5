/*
 * Keeps the player's progress, settings and balances in the preference store, and session values
 * such as the current level and score in members. Waking counts the launch, makes an installation
 * identifier if none is stored, and pays out money the last run left in flight. Money sent to a
 * counter is added to an in-flight key and moves to the balance when it lands, so an interrupted
 * run still owes it. Sums on stored counters and balances are made in 64 bits and clamped, so they
 * stop at the limits of int instead of wrapping.
 */
#include "sdk/core/StorageManagerBase.h"

#include "platform/core/Time.h"
#include "platform/device/DeviceId.h"
#include "platform/device/SystemOpener.h"
#include "platform/prefs/PrefsService.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageKeys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <random>

namespace TavroGamesSDKSlim
{

namespace
{

vx::PrefsStore& Store()
{
    return vx::PrefsService::Current();
}

// Narrows by pinning at the limits: 2147483648, one past the largest int, comes back as
// 2147483647.
int Clamped(std::int64_t i_Value)
{
    if (i_Value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (i_Value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(i_Value);
}

// Only a stored 1 reads as true; any other number, such as 2 or -1, reads as false.
bool IsOne(const char* i_Key, int i_Default)
{
    return Store().GetInt(i_Key, i_Default) == 1;
}
void SetFlag(const char* i_Key, bool i_Value)
{
    Store().SetInt(i_Key, i_Value ? 1 : 0);
}

} // namespace

// ---- lifecycle ----------------------------------------------------------------------------

void StorageManagerBase::OnAwakeEvent()
{
    Singleton<StorageManager>::OnAwakeEvent();
    // The first launch reads the default 0 and stores 1.
    SetGameLaunchCount(SaturatingAdd(GameLaunchCount(), 1));
    // An identifier already stored is kept, so it stays the same from one launch to the next.
    if (InstallationID().empty())
        SetInstallationID(NewInstallationID());
    // Paying a debt raises the balance events during wake-up, so a listener that subscribes later
    // must read the balance itself.
    SettleMoneyInFlight();
}

void StorageManagerBase::Update()
{
    // Time is gathered only while the counter is above 0, so the countdown stops there and does
    // not go negative.
    if (InterstitialCoolDownCounter <= 0)
        return;
    m_Timer += vx::Time::DeltaTime();
    // Strictly more than a second, and the remainder dropped: the counter falls by one per
    // slightly more than a second of play.
    if (m_Timer > 1.0f)
    {
        // With frames of 0.3 s the sum reaches 1.2 on the fourth, the counter drops by one and the
        // extra 0.2 is lost. A single frame of 5 s also takes off only one.
        m_Timer = 0.0f;
        --InterstitialCoolDownCounter;
    }
}

int StorageManagerBase::SaturatingAdd(int i_Value, int i_Delta)
{
    // The first operand is widened before the addition, so the sum cannot overflow ahead of the
    // clamp.
    return Clamped(std::int64_t{i_Value} + i_Delta);
}

std::string StorageManagerBase::NewInstallationID()
{
    // Not gameplay: an installation must differ from every other, so it draws from the
    // operating system, never from the world's seeded generator.
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4)
    {
        // Each 32-bit draw fills four bytes, lowest first, so four draws cover all 16.
        const std::uint32_t r = device();
        for (std::size_t k = 0; k < 4; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // Marked as a random (version 4, RFC 4122 variant) identifier.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    // The low six bits stay and the top two become 10, so this byte's first hex digit is 8, 9, a
    // or b: 0xff turns into 0xbf.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    static const char k_Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits; the 32
        // digits and 4 dashes fill the 36 characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        text.push_back(k_Hex[bytes[i] >> 4]);
        text.push_back(k_Hex[bytes[i] & 0x0f]);
    }
    return text;
}

// ---- level and counters -----------------------------------------------------------------------

void StorageManagerBase::SetCurrentLevel(int i_Value)
{
    // Worked out before the member is overwritten. Setting the same level again keeps its attempt
    // count.
    const bool changed = i_Value != m_CurrentLevel;
    if (changed)
        SetCurrentLevelAttempts(0);
    m_CurrentLevel = i_Value;
    // The stored best only rises here: with 7 recorded, going back to level 3 leaves 7.
    if (HighScoreLevel() < i_Value)
        SetHighScoreLevel(i_Value);
    // A level boundary: writes the store held after a fault (a full disk) are tried again.
    if (changed)
        Store().RetryWrites();
}

void StorageManagerBase::SetCurrentScore(int i_Value)
{
    m_CurrentScore = i_Value;
    // A tie leaves the record unwritten.
    if (HighScore() < i_Value)
        SetHighScore(i_Value);
}

void StorageManagerBase::SetGameOverSessionAttempts(int i_Value)
{
    // Only a rise counts as a new attempt, and it counts once: going from 1 to 3 adds one to each
    // counter. An equal or lower value, such as a reset to 0, changes the member alone.
    if (i_Value > m_GameOverSessionAttempts)
    {
        SetCurrentLevelAttempts(Clamped(std::int64_t{CurrentLevelAttempts()} + 1));
        SetTotalAttempts(Clamped(std::int64_t{TotalAttempts()} + 1));
        m_IsFirstAttempt = false;
        Store().RetryWrites(); // the failed level starts again: a level boundary too
    }
    m_GameOverSessionAttempts = i_Value;
}

void StorageManagerBase::SetGameWonSessionAttempts(int i_Value)
{
    // The same rule for wins: 0 to 1 adds one win, while an equal or lower value adds none.
    if (i_Value > m_GameWonSessionAttempts)
    {
        m_IsFirstAttempt = false;
        SetTotalGameWins(Clamped(std::int64_t{TotalGameWins()} + 1));
    }
    m_GameWonSessionAttempts = i_Value;
}

// ---- coins and collectables ----------------------------------------------------------------

int StorageManagerBase::CoinsAmount() const
{
    // The configuration chooses between two separate keys for the coins. Nothing here carries a
    // balance from one to the other when the setting changes.
    if (GameConfig::Instance()->HUD.IsUseCollectables)
        return GetCollectable(eCollectableType::Coin);
    return Store().GetInt(StorageKeys::k_CoinsAmount, 0);
}

void StorageManagerBase::SetCoinsAmount(int i_Value)
{
    if (GameConfig::Instance()->HUD.IsUseCollectables)
    {
        // The virtual call reaches StorageManager's override, which raises its own coin event;
        // returning afterwards keeps the base coin event for the plain key alone.
        SetCollectable(eCollectableType::Coin, i_Value);
        return;
    }
    Store().SetInt(StorageKeys::k_CoinsAmount, i_Value);
    RaiseOnCoinsAmountChanged(i_Value);
}

int StorageManagerBase::GetCollectable(eCollectableType i_Type) const
{
    const auto* data = GameConfig::Instance()->HUD.CollectableData.Find(i_Type);
    // Until a first write, the configured InitialValue answers, or -1 for a type the configuration
    // does not list.
    return Store().GetInt(ToString(i_Type), data ? data->InitialValue : -1);
}

void StorageManagerBase::SetCollectable(eCollectableType i_Type, int i_Amount)
{
    // Read before the write, because the event carries the change beside the new amount: going
    // from 30 to 45 raises 15 and 45. Writing an equal amount still raises the event, with a
    // change of 0.
    const int old = GetCollectable(i_Type);
    Store().SetInt(ToString(i_Type), i_Amount);
    RaiseOnCollectableAmountChanged(i_Type, Clamped(std::int64_t{i_Amount} - old), i_Amount);
}

void StorageManagerBase::AddCollectable(eCollectableType i_Type, int i_Add)
{
    // Goes through the virtual setter, so an addition raises the same events as a direct write.
    SetCollectable(i_Type, Clamped(std::int64_t{GetCollectable(i_Type)} + i_Add));
}

void StorageManagerBase::SubtractCollectable(eCollectableType i_Type, int i_Subtract)
{
    // There is no floor at 0: taking 25 from a balance of 10 stores -15, so checking the balance
    // is left to the caller.
    SetCollectable(i_Type, Clamped(std::int64_t{GetCollectable(i_Type)} - i_Subtract));
}

// ---- money in flight ----------------------------------------------------------------------

namespace
{

// A type beyond the table gets null, which the callers take as nothing in flight. A new
// collectable needs its own entry in the table, or its money is not tracked in the air.
const char* InFlightKey(eCollectableType i_Type)
{
    const auto i = static_cast<std::size_t>(i_Type);
    return i < StorageKeys::k_CollectableInFlight.size() ? StorageKeys::k_CollectableInFlight[i] : nullptr;
}

// What is left in the air after a landing of i_Value; never below 0, so a landing that was
// not announced (a send of a caller of its own) leaves nothing owed.
int AfterLanding(int i_InFlight, int i_Value)
{
    // With 40 in the air, a landing of 15 leaves 25; a landing of 50 would give -10 and so leaves
    // 0.
    return std::max(0, Clamped(std::int64_t{i_InFlight} - i_Value));
}

} // namespace

int StorageManagerBase::CollectableInFlight(eCollectableType i_Type) const
{
    const char* key = InFlightKey(i_Type);
    return key ? Store().GetInt(key, 0) : 0;
}

void StorageManagerBase::AddCollectableInFlight(eCollectableType i_Type, int i_Amount)
{
    // Zero and negative amounts are ignored, so announcing money cannot lower what is owed.
    if (const char* key = InFlightKey(i_Type); key && i_Amount > 0)
        Store().SetInt(key, Clamped(std::int64_t{CollectableInFlight(i_Type)} + i_Amount));
}

void StorageManagerBase::LandCollectable(eCollectableType i_Type, int i_Value)
{
    // The debt is lowered before the balance is raised. These are two writes, and should only the
    // first take effect, the next launch does not pay the amount twice.
    if (const char* key = InFlightKey(i_Type))
        Store().SetInt(key, AfterLanding(CollectableInFlight(i_Type), i_Value));
    // Outside the key test, so a type without an in-flight key is still paid.
    AddCollectable(i_Type, i_Value);
}

int StorageManagerBase::CoinsInFlight() const
{
    return Store().GetInt(StorageKeys::k_CoinsAmountInFlight, 0);
}

void StorageManagerBase::AddCoinsInFlight(int i_Amount)
{
    if (i_Amount > 0)
        Store().SetInt(StorageKeys::k_CoinsAmountInFlight, Clamped(std::int64_t{CoinsInFlight()} + i_Amount));
}

void StorageManagerBase::LandCoins(int i_Value)
{
    Store().SetInt(StorageKeys::k_CoinsAmountInFlight, AfterLanding(CoinsInFlight(), i_Value));
    // SetCoinsAmount picks the key, so with collectables in use a landing here is paid into the
    // Coin balance.
    SetCoinsAmount(SaturatingAdd(CoinsAmount(), i_Value));
}

void StorageManagerBase::SettleMoneyInFlight()
{
    for (std::size_t i = 0; i < StorageKeys::k_CollectableInFlight.size(); ++i)
    {
        const auto type = static_cast<eCollectableType>(i);
        // Landing the whole debt brings its key to 0, so settling again pays nothing.
        if (const int owed = CollectableInFlight(type); owed > 0)
            LandCollectable(type, owed);
    }
    // The plain coin debt has its own key beside the Coin collectable's: 5 owed under one and 3
    // under the other are both paid.
    if (const int owed = CoinsInFlight(); owed > 0)
        LandCoins(owed);
}

// ---- plain properties ---------------------------------------------------------------------------

int StorageManagerBase::GameLaunchCount() const
{
    return Store().GetInt(StorageKeys::k_GameLaunchCount, 0);
}
void StorageManagerBase::SetGameLaunchCount(int i_Value)
{
    Store().SetInt(StorageKeys::k_GameLaunchCount, i_Value);
}

bool StorageManagerBase::IsGDPRConsentGiven() const
{
    return IsOne(StorageKeys::k_IsGDPRConsentGiven, 0);
}
void StorageManagerBase::SetIsGDPRConsentGiven(bool i_Value)
{
    SetFlag(StorageKeys::k_IsGDPRConsentGiven, i_Value);
}

std::string StorageManagerBase::InstallationID() const
{
    return Store().GetString(StorageKeys::k_InstallationID, "");
}
void StorageManagerBase::SetInstallationID(const std::string& i_Value)
{
    Store().SetString(StorageKeys::k_InstallationID, i_Value);
}

int StorageManagerBase::CurrentLevelAttempts() const
{
    return Store().GetInt(StorageKeys::k_CurrentLevelAttempts, 0);
}
void StorageManagerBase::SetCurrentLevelAttempts(int i_Value)
{
    Store().SetInt(StorageKeys::k_CurrentLevelAttempts, i_Value);
}

int StorageManagerBase::TotalAttempts() const
{
    return Store().GetInt(StorageKeys::k_TotalAttempts, 0);
}
void StorageManagerBase::SetTotalAttempts(int i_Value)
{
    Store().SetInt(StorageKeys::k_TotalAttempts, i_Value);
}

int StorageManagerBase::TotalGameWins() const
{
    return Store().GetInt(StorageKeys::k_TotalGameWins, 0);
}
void StorageManagerBase::SetTotalGameWins(int i_Value)
{
    Store().SetInt(StorageKeys::k_TotalGameWins, i_Value);
}

int StorageManagerBase::HighScore() const
{
    return Store().GetInt(StorageKeys::k_HighScore, 0);
}
void StorageManagerBase::SetHighScore(int i_Value)
{
    Store().SetInt(StorageKeys::k_HighScore, i_Value);
}

int StorageManagerBase::HighScoreLevel() const
{
    // Until a level is stored the start level answers, so SetCurrentLevel records one only when it
    // is higher than that.
    return Store().GetInt(StorageKeys::k_HighScoreLevel, DefaultStartlevel);
}
void StorageManagerBase::SetHighScoreLevel(int i_Value)
{
    Store().SetInt(StorageKeys::k_HighScoreLevel, i_Value);
}

bool StorageManagerBase::IsSFXMuted() const
{
    return IsOne(StorageKeys::k_IsSFXMuted, 0);
}
void StorageManagerBase::SetIsSFXMuted(bool i_Value)
{
    SetFlag(StorageKeys::k_IsSFXMuted, i_Value);
}

bool StorageManagerBase::IsMusicMuted() const
{
    return IsOne(StorageKeys::k_IsMusicMuted, 0);
}
void StorageManagerBase::SetIsMusicMuted(bool i_Value)
{
    SetFlag(StorageKeys::k_IsMusicMuted, i_Value);
}

bool StorageManagerBase::IsVibrationOn() const
{
    // Defaults to on, unlike the mute and consent flags, which read as off until they are stored.
    return IsOne(StorageKeys::k_IsVibrationOn, 1);
}
void StorageManagerBase::SetIsVibrationOn(bool i_Value)
{
    SetFlag(StorageKeys::k_IsVibrationOn, i_Value);
}

int StorageManagerBase::TotalVideosWatched() const
{
    return Store().GetInt(StorageKeys::k_TotalVideosWatched, 0);
}
void StorageManagerBase::SetTotalVideosWatched(int i_Value)
{
    Store().SetInt(StorageKeys::k_TotalVideosWatched, i_Value);
}

int StorageManagerBase::TotalInterstitialsWatched() const
{
    return Store().GetInt(StorageKeys::k_TotalInterstitialsWatched, 0);
}
void StorageManagerBase::SetTotalInterstitialsWatched(int i_Value)
{
    Store().SetInt(StorageKeys::k_TotalInterstitialsWatched, i_Value);
}

// ---- derived and developer operations ----------------------------------------------------------

std::string StorageManagerBase::DeviceID() const
{
    return vx::DeviceId::Read();
}

void StorageManagerBase::ClearPrefs()
{
    // Empties the store, including the installation identifier and any money in flight. Session
    // members such as the current level keep their values, and no balance event is raised from
    // here.
    Store().DeleteAll();
}

void StorageManagerBase::OpenPersistentPath()
{
    const vx::PrefsService& prefs = vx::World::Current().Service<vx::PrefsService>();
    // A store kept in memory has no folder to show.
    if (prefs.DataDir().empty())
        return;
    vx::SystemOpener::Current().Open("file://" + prefs.DataDir());
}

} // namespace TavroGamesSDKSlim
