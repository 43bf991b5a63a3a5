// The SDK's storage singleton: typed properties over the running world's preference store
// (every getter reads the store, every setter writes it at once), the per-run counters that
// are not persisted, the coin and collectable change events, the installation identifier and
// the interstitial cool-down count-down. Keys: sdk/core/StorageKeys.h.
// Depends on: sdk/core (Singleton, GameConfig's HUD section, CollectableType), platform/prefs.
#pragma once

#include "platform/core/Event.h"
#include "sdk/core/CollectableType.h"
#include "sdk/core/Singleton.h"

#include <string>

namespace TavroGamesSDKSlim
{

class StorageManager;

class StorageManagerBase : public Singleton<StorageManager>
{
public:
    StorageManagerBase() { SetUpdatePhases(vx::k_PhaseUpdate); }

    // ---- per-run fields (not persisted) ---------------------------------------------------
    // The level number a new player starts at; the default of "HighScoreLevel".
    int DefaultStartlevel = 1;
    // Seconds until an interstitial may show again; counted down by Update.
    int InterstitialCoolDownCounter = 0;

    // ---- virtual operations, in slot order after Singleton's ------------------------------
    // Writes the balance under the type's name and raises OnCollectableAmountChanged.
    virtual void SetCollectable(eCollectableType i_Type, int i_Amount);
    // The number of the level being played; set before anything reads it.
    virtual int CurrentLevel() const { return m_CurrentLevel; }
    // A new level number resets "CurrentLevelAttempts"; a higher one raises "HighScoreLevel".
    virtual void SetCurrentLevel(int i_Value);

    void OnAwakeEvent() override;
    // The interstitial cool-down count-down, once per rendered frame.
    void Update() override;

    // ---- persisted properties -------------------------------------------------------------
    int GameLaunchCount() const;
    void SetGameLaunchCount(int i_Value);
    bool IsGDPRConsentGiven() const;
    void SetIsGDPRConsentGiven(bool i_Value);
    std::string InstallationID() const;
    void SetInstallationID(const std::string& i_Value);
    int CurrentLevelAttempts() const;
    void SetCurrentLevelAttempts(int i_Value);
    int TotalAttempts() const;
    void SetTotalAttempts(int i_Value);
    int TotalGameWins() const;
    void SetTotalGameWins(int i_Value);
    int HighScore() const;
    void SetHighScore(int i_Value);
    int HighScoreLevel() const;
    void SetHighScoreLevel(int i_Value);
    bool IsSFXMuted() const;
    void SetIsSFXMuted(bool i_Value);
    bool IsMusicMuted() const;
    void SetIsMusicMuted(bool i_Value);
    bool IsVibrationOn() const;
    void SetIsVibrationOn(bool i_Value);
    int TotalVideosWatched() const;
    void SetTotalVideosWatched(int i_Value);
    int TotalInterstitialsWatched() const;
    void SetTotalInterstitialsWatched(int i_Value);

    // The balance: the collectable Coin when the HUD section uses collectables, else the int
    // under "CoinsAmount".
    int CoinsAmount() const;
    void SetCoinsAmount(int i_Value);

    // The balance of a collectable; while nothing is stored, its configured InitialValue, or
    // -1 when the configuration has no entry for the type.
    int GetCollectable(eCollectableType i_Type) const;
    // Neither clamps at zero (callers check the balance first); both saturate at the ends of
    // the int range instead of wrapping.
    void AddCollectable(eCollectableType i_Type, int i_Add);
    void SubtractCollectable(eCollectableType i_Type, int i_Subtract);

    // ---- money in flight ------------------------------------------------------------------
    // A reward flying to a counter is credited icon by icon as each lands. The part still in
    // the air is kept beside the balance, and every landing changes both in the same frame (so
    // in the same commit): a run that ends mid-flight leaves exactly the unlanded part, which
    // the next launch pays. Senders announce a send with ...InFlight and land with Land....
    int CollectableInFlight(eCollectableType i_Type) const;
    void AddCollectableInFlight(eCollectableType i_Type, int i_Amount);
    void LandCollectable(eCollectableType i_Type, int i_Value);
    // The same for the coin family, whose landings add to CoinsAmount.
    int CoinsInFlight() const;
    void AddCoinsInFlight(int i_Amount);
    void LandCoins(int i_Value);
    // Pays what a previous run left in flight (called as the storage wakes).
    void SettleMoneyInFlight();

    // ---- per-run counters -----------------------------------------------------------------
    int CurrentScore() const { return m_CurrentScore; }
    // Also raises "HighScore" when the new score is above it.
    void SetCurrentScore(int i_Value);
    int GameOverSessionAttempts() const { return m_GameOverSessionAttempts; }
    // A higher count is one more failure: "CurrentLevelAttempts" and "TotalAttempts" + 1.
    void SetGameOverSessionAttempts(int i_Value);
    int GameWonSessionAttempts() const { return m_GameWonSessionAttempts; }
    // A higher count is one more win: "TotalGameWins" + 1.
    void SetGameWonSessionAttempts(int i_Value);
    // True until the first win or failure of this run.
    bool IsFirstAttempt() const { return m_IsFirstAttempt; }

    // ---- derived ------------------------------------------------------------------------
    // True during the first run only (the count is raised as the storage wakes).
    bool IsFirstLaunch() const { return GameLaunchCount() < 2; }
    // The platform's device identifier, read afresh each time.
    std::string DeviceID() const;

    // ---- developer operations ---------------------------------------------------------------
    // Deletes every key of the store.
    void ClearPrefs();
    // Asks the platform to open "file://" + the persistent data folder.
    void OpenPersistentPath();

    // ---- events -------------------------------------------------------------------------------
    // The new balance, when coins are not collectables.
    inline static vx::StaticEvent<int> OnCoinsAmountChanged;
    // The type, the change (new - old) and the new balance.
    inline static vx::StaticEvent<eCollectableType, int, int> OnCollectableAmountChanged;
    static void RaiseOnCoinsAmountChanged(int i_CoinsAmount) { OnCoinsAmountChanged.Raise(i_CoinsAmount); }
    static void RaiseOnCollectableAmountChanged(eCollectableType i_CollectableType, int i_EarnAmount,
                                                int i_ResultAmount)
    {
        OnCollectableAmountChanged.Raise(i_CollectableType, i_EarnAmount, i_ResultAmount);
    }

    // The identifier's text form: 32 lower-case hex digits grouped 8-4-4-4-12 (36 characters).
    static std::string NewInstallationID();
    // i_Value + i_Delta held to the int range: stored counters come from outside and may sit
    // at a limit already.
    static int SaturatingAdd(int i_Value, int i_Delta);

protected:
    int m_CurrentLevel = 0;
    int m_CurrentScore = 0;
    int m_GameOverSessionAttempts = 0;
    int m_GameWonSessionAttempts = 0;
    bool m_IsFirstAttempt = true;
    float m_Timer = 0.0f;
};

} // namespace TavroGamesSDKSlim
