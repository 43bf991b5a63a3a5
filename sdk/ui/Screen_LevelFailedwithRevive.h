// Screen_LevelFailedwithRevive: a failure that may be revived with a video against a countdown
// (the seconds left in a draining circle, the number popping as it changes); "no thanks" or
// the end of the countdown ends the level.
// Depends on: MenuScreenBase, ExtendedButton_RV, sdk/core (game manager, GameConfig).
#pragma once

#include "platform/tween/Tween.h"
#include "sdk/ads/RewardVideoCallResult.h"
#include "sdk/ui/MenuScreenBase.h"

namespace vx
{
class Image;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{

class ExtendedButton_FadeAnim;
class ExtendedButton_RV;

class Screen_LevelFailedwithRevive : public vx::ComponentT<Screen_LevelFailedwithRevive, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_LevelFailedwithRevive";
    static constexpr const char* k_LevelNumberName = "Level ID";
    static constexpr const char* k_RVCircleName = "RV Circle";
    static constexpr const char* k_ReviveTimeName = "Revive Time";
    static constexpr const char* k_ReviveButtonName = "Revive Button";
    static constexpr const char* k_NoThanksName = "No Thanks Button";
    static constexpr const char* k_PlacementName = "LevelFailedRevive_ReviveRV";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_LevelFailedwithRevive&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }

    void SetRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    void RewardVideoButtonCallback(eRewardVideoCallResult i_Result);
    void ReviveSuccess();
    void ReviveFailed();
    void OnNoThanksButtonClick();
    void GameOver();

    float CurrReviveDuration() const { return m_CurrReviveDuration; }
    bool IsCountingDown() const { return m_CircleTween.IsPlaying(); }
    int PopCount() const { return m_PopCount; }

private:
    void OnCountdownStep();

    vx::Handle<vx::Text> m_LevelNumber;
    vx::Handle<vx::Image> m_RVCircle;
    vx::Handle<vx::Text> m_ReviveTime;
    vx::Handle<ExtendedButton_RV> m_ReviveButton;
    vx::Handle<ExtendedButton_FadeAnim> m_NoThanks;
    vx::Tween m_CircleTween;
    vx::Tween m_ReviveTimeScaler;
    float m_CurrReviveDuration = 0.0f;
    int m_ShownSeconds = -1;
    int m_PopCount = 0;
};

} // namespace TavroGamesSDKSlim
