// Screen_NewItemUnlocked: offers the reveal figure's unlock for a rewarded video; the no-thanks
// button grows in after a real-time delay and sends the figure away. Opened by the level, which
// pauses the game.
// Depends on: MenuScreenBase, MenuLevelLink, sdk/ads (AdsManagerBase), sdk/core (storage).
#pragma once

#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuScreenBase.h"

#include <string>

namespace TavroGamesSDKSlim
{

class Screen_NewItemUnlocked : public vx::ComponentT<Screen_NewItemUnlocked, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_NewItemUnlocked";
    static constexpr const char* k_Placement = "UnlockNewVoxelTarget";
    static constexpr const char* k_ItemImagesFolder = "ItemImages/";
    static constexpr float k_NoThanksGrowDuration = 0.5f;
    // Looked up by these names when the layout does not point at them.
    static constexpr const char* k_NoThanksButtonName = "No Thanks Button";
    static constexpr const char* k_ClaimItemButtonName = "Claim RV Button";
    static constexpr const char* k_TargetImageName = "Item Image";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_NewItemUnlocked&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
        v("m_NoThanksButton", m_NoThanksButton);
        v("m_ClaimItemButton", m_ClaimItemButton);
        v("m_TargetImage", m_TargetImage);
    }

    void SetRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    void ClaimItemOnClick();
    void HandleRewardedVideoFinish();
    void HandleRewardedVideoFail();
    void HandleRewardedVideoFinish(const std::string& i_Placement, bool i_Success);
    void NoThanksOnClick();
    void CloseScreen();

    vx::Button* NoThanksButton() const;
    ExtendedButton* ClaimItemButton() const { return m_ClaimItemButton.Get(); }
    vx::Image* TargetImage() const { return m_TargetImage.Get(); }

private:
    // Scale 0 and no click now; after the real-time delay, clickable and growing to full size.
    void ShowNoThanks();
    void GrowNoThanks();
    void UpdateClaimAvailability(bool i_IsAvailable);

    vx::Handle<vx::GameObject> m_NoThanksButton;
    vx::Handle<ExtendedButton> m_ClaimItemButton;
    vx::Handle<vx::Image> m_TargetImage;
    vx::Tween m_NoThanksDelay;
    vx::Tween m_NoThanksGrow;
};

} // namespace TavroGamesSDKSlim
