/*
 * Offers an item for a rewarded video, beside a no-thanks button that appears late. OnEnable
 * subscribes to the static ad events, wires the claim button, picks the picture from the level's
 * figure kind and starts the no-thanks delay; OnDisable takes the subscriptions and tweens back.
 * The unlock is recorded by the close event's handler, while the finish callback given to
 * ShowRewardVideo only restores the time scale. Claim, failure and no thanks all leave through
 * CloseScreen, which un-pauses the game and swaps this screen for the gameplay one.
 */
#include "sdk/ui/Screen_NewItemUnlocked.h"

#include "platform/assets/AssetStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefsService.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/SoundManager.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuLevelLink.h"
#include "sdk/ui/MenuManagerBase.h"

namespace TavroGamesSDKSlim
{

// The button component is fetched anew on each call, and the result is null when either the object
// or the component is missing, so callers must test it.
vx::Button* Screen_NewItemUnlocked::NoThanksButton() const
{
    vx::GameObject* go = m_NoThanksButton.Get();
    return go ? go->GetComponent<vx::Button>() : nullptr;
}

void Screen_NewItemUnlocked::SetRefs()
{
    MenuScreenBase::SetRefs();
    vx::GameObject* root = gameObject();
    if (!m_NoThanksButton.Get())
        m_NoThanksButton = vx::Handle<vx::GameObject>(root->FindChild(k_NoThanksButtonName));
    if (!m_ClaimItemButton.Get())
        if (vx::GameObject* go = root->FindChild(k_ClaimItemButtonName))
            m_ClaimItemButton = vx::Handle<ExtendedButton>(go->GetComponent<ExtendedButton>());
    if (!m_TargetImage.Get())
        if (vx::GameObject* go = root->FindChild(k_TargetImageName))
            m_TargetImage = vx::Handle<vx::Image>(go->GetComponent<vx::Image>());
}

void Screen_NewItemUnlocked::OnEnable()
{
    MenuScreenBase::OnEnable();
    // HandleRewardedVideoFinish is overloaded, so the cast selects the version with placement and
    // result. OnDisable must name the same overload to remove this subscription.
    AdsManagerBase::RewardVideoEventsGlobal.CloseEvent
        .Add<static_cast<void (Screen_NewItemUnlocked::*)(const std::string&, bool)>(
            &Screen_NewItemUnlocked::HandleRewardedVideoFinish)>(this);
    AdsManagerBase::OnRewardVideoAvailabilityChange.Add<&Screen_NewItemUnlocked::UpdateClaimAvailability>(
        this);

    if (ExtendedButton* claim = m_ClaimItemButton.Get())
    {
        Screen_NewItemUnlocked* self = this;
        claim->Setup([self] { self->ClaimItemOnClick(); });
        // The event reports changes only, so the current state is asked for once here. This has to
        // follow Setup, because UpdateClaimAvailability ignores a button that is not set up.
        UpdateClaimAvailability(AdsManager::Instance()->IsRewardVideoLoaded());
    }

    if (vx::Image* image = m_TargetImage.Get())
    {
        ePoolType figure{};
        ePoolType unlocking{};
        const IMenuLevelLink* level = MenuLevelLink::Find();
        std::string picture;
        // The path is the folder plus the figure kind's name, without the extension, which is
        // passed separately to the existence check. With no level or no figure it stays empty and
        // the image is hidden.
        if (level && level->RevealFigureKinds(figure, unlocking))
            picture = std::string(k_ItemImagesFolder) + ToString(figure);
        // An empty sprite would draw a solid rectangle: a missing picture shows nothing instead.
        const bool found = !picture.empty() && vx::AssetStore::Current().Exists(picture, ".png");
        image->SetSprite(found ? picture : std::string());
        image->SetEnabled(found);
    }

    ShowNoThanks();
}

void Screen_NewItemUnlocked::OnDisable()
{
    MenuScreenBase::OnDisable();
    AdsManagerBase::RewardVideoEventsGlobal.CloseEvent
        .Remove<static_cast<void (Screen_NewItemUnlocked::*)(const std::string&, bool)>(
            &Screen_NewItemUnlocked::HandleRewardedVideoFinish)>(this);
    AdsManagerBase::OnRewardVideoAvailabilityChange.Remove<&Screen_NewItemUnlocked::UpdateClaimAvailability>(
        this);
    // The delayed call holds this screen, so it must not fire after the screen is disabled.
    m_NoThanksDelay.Kill();
    m_NoThanksGrow.Kill();
    if (vx::Button* noThanks = NoThanksButton())
        noThanks->onClick.Remove<&Screen_NewItemUnlocked::NoThanksOnClick>(this);
}

void Screen_NewItemUnlocked::ShowNoThanks()
{
    vx::GameObject* go = m_NoThanksButton.Get();
    vx::Button* button = NoThanksButton();
    if (!go || !button)
        return;
    // Both tweens are stopped before the scale is set to 0, or a growth still running from an
    // earlier showing would enlarge the button again.
    m_NoThanksDelay.Kill();
    m_NoThanksGrow.Kill();
    vx::Transform* t = go->transform();
    t->SetLocalScale(glm::vec3(0.0f));
    button->SetInteractableRaw(false);
    // Removing before adding keeps a single subscription when this runs twice, so one click closes
    // the screen once.
    button->onClick.Remove<&Screen_NewItemUnlocked::NoThanksOnClick>(this);
    button->onClick.Add<&Screen_NewItemUnlocked::NoThanksOnClick>(this);
    const MenuVariablesEditor& menus = GameConfig::Instance()->Menus;
    Screen_NewItemUnlocked* self = this;
    // Real time: the level paused the game while this screen is shown.
    m_NoThanksDelay = vx::Tweens::DelayedCall(
                          menus.DelayForNoThanksButton, [self] { self->GrowNoThanks(); }, true)
                          .SetTarget(this);
}

void Screen_NewItemUnlocked::GrowNoThanks()
{
    vx::GameObject* go = m_NoThanksButton.Get();
    vx::Button* button = NoThanksButton();
    if (!go || !button)
        return;
    // Clicks count from the start of the growth, not from its end.
    button->SetInteractableRaw(true);
    vx::Transform* t = go->transform();
    // The growth runs in real time like the delay before it, so a paused game does not hold the
    // button at scale 0.
    m_NoThanksGrow = vx::Tweens::Scale(t, glm::vec3(1.0f), k_NoThanksGrowDuration)
                         .SetEase(GameConfig::Instance()->Menus.ShowNoThanksEase)
                         .SetRealtime()
                         .SetTarget(t);
}

void Screen_NewItemUnlocked::UpdateClaimAvailability(bool i_IsAvailable)
{
    ExtendedButton* claim = m_ClaimItemButton.Get();
    if (claim && claim->m_IsSetup())
        claim->SetInteractable(i_IsAvailable, eButtonInteractivityChangeReason::RV_Availability);
}

void Screen_NewItemUnlocked::ClaimItemOnClick()
{
    AdsManager* ads = AdsManager::Instance();
    // Availability is asked again at the click, and without a loaded video the click does nothing.
    if (!ads->IsRewardVideoLoaded())
        return;
    Screen_NewItemUnlocked* self = this;
    ads->ShowRewardVideo([self] { self->HandleRewardedVideoFinish(); },
                         [self] { self->HandleRewardedVideoFail(); }, k_Placement);
}

void Screen_NewItemUnlocked::HandleRewardedVideoFinish()
{
    // The screen stays open here; the overload that receives the placement writes the unlock and
    // closes it.
    vx::Time::SetTimeScale(1.0f);
}

void Screen_NewItemUnlocked::HandleRewardedVideoFail()
{
    // A failed video closes the offer without writing any unlock.
    vx::Time::SetTimeScale(1.0f);
    CloseScreen();
}

void Screen_NewItemUnlocked::HandleRewardedVideoFinish(const std::string& i_Placement, bool i_Success)
{
    // The close event is shared by all placements, so closes that belong to other placements, or
    // that earned no reward, are ignored.
    if (!i_Success || i_Placement != k_Placement)
        return;
    ePoolType figure{};
    ePoolType unlocking{};
    // The key written is the name of the unlocking kind, not of the figure whose picture is shown.
    // Without a level or a figure nothing is stored, but the screen still closes.
    if (const IMenuLevelLink* level = MenuLevelLink::Find();
        level && level->RevealFigureKinds(figure, unlocking))
        vx::PrefsService::Current().SetInt(ToString(unlocking), 0);
    CloseScreen();
}

void Screen_NewItemUnlocked::NoThanksOnClick()
{
    SoundManager::Play(eGameSound::ButtonPress);
    // CloseScreen un-pauses the game first, so the figure is sent away with the game running
    // again.
    CloseScreen();
    if (IMenuLevelLink* level = MenuLevelLink::Find())
        level->MoveOutRevealFigure();
}

void Screen_NewItemUnlocked::CloseScreen()
{
    if (GameManagerBase* game = GameManagerBase::BaseInstance())
        game->UnPauseGame();
    MenuManager::Instance()->CloseMenuScreen(MenuManagerBase::k_ScreenNewItemUnlocked);
    MenuManager::Instance()->OpenMenuScreen(MenuManagerBase::k_ScreenGameplay);
}

} // namespace TavroGamesSDKSlim
