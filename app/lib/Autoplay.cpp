#include "app/lib/Autoplay.h"

#include <algorithm>

#include "game/economy/Grinder.h"
#include "game/economy/LevelUpButtons.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "sdk/core/InteractionManager.h"
#include "sdk/core/ManagersBase.h"
#include "sdk/core/StorageManager.h"
#include "sdk/services/RateUsPopUp.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuManagerBase.h"
#include "sdk/ui/MenuScreenBase.h"

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

namespace
{
struct AnswerName
{
    const char* screen;
    const char* button;
};
// What the player presses on each screen, most urgent first. Videos are always declined, so
// the revive and claim buttons are never pressed; the settings screen is only closed (the
// player never opens it, but a run that starts on it still goes on).
constexpr AnswerName k_AnswerNames[] = {
    {MenuManagerBase::k_ScreenGDPR, "AcceptButton"},
    {MenuManagerBase::k_ScreenLevelFailedWithRevive, "No Thanks Button"},
    {MenuManagerBase::k_ScreenLevelFailed, "Tap To Restart"},
    {MenuManagerBase::k_ScreenLevelCompleted, "No Thanks Button"},
    {MenuManagerBase::k_ScreenNewItemUnlocked, "No Thanks Button"},
    {MenuManagerBase::k_ScreenSettings, "CloseButton"},
    {MenuManagerBase::k_ScreenWelcome, "Tap To Start Button"},
};

vx::Canvas* CanvasAbove(vx::GameObject& i_Object)
{
    for (vx::Transform* t = i_Object.transform(); t; t = t->Parent())
        if (vx::Canvas* canvas = t->gameObject()->GetComponent<vx::Canvas>())
            return canvas;
    return nullptr;
}
} // namespace

void Autoplay::FindAnswers()
{
    m_Found = true;
    m_Answers.clear();
    MenuManager* menus = MenuManager::Instance();
    for (const AnswerName& name : k_AnswerNames)
    {
        MenuScreenBase* screen = menus->FindScreen(name.screen);
        if (!screen)
            continue;
        vx::GameObject* object = screen->gameObject()->FindChild(name.button);
        vx::Button* button = object ? object->GetComponent<vx::Button>() : nullptr;
        vx::Canvas* canvas = object ? CanvasAbove(*object) : nullptr;
        if (!button || !canvas)
            continue;
        m_Answers.push_back({vx::Handle<vx::GameObject>(screen->gameObject()), vx::Handle<vx::Button>(button),
                             vx::Handle<vx::Canvas>(canvas)});
    }
}

void Autoplay::Update()
{
    if (!m_Found)
        FindAnswers();
    // Screens are answered in real time: the game may be paused behind them.
    const float delta = vx::Time::UnscaledDeltaTime();
    if (AnswerRateUs(delta) || AnswerScreens(delta))
        return;
    GameManager* gm = GameManager::Instance();
    if (gm->GameState != eGameState::Playing)
        return;
    m_NextTap -= delta;
    if (m_NextTap <= 0.0f)
    {
        Tap();
        vx::Random& rng = vx::World::Current().random();
        m_NextTap = k_TapInterval * rng.Range(0.67f, 1.33f);
    }
    m_NextShop -= delta;
    if (m_NextShop <= 0.0f)
    {
        Shop();
        m_NextShop = k_ShopInterval;
    }
    m_NextScroll -= delta;
    if (m_NextScroll <= 0.0f)
    {
        Scroll();
        m_NextScroll = k_ScrollInterval * vx::World::Current().random().Range(0.8f, 1.2f);
    }
}

// As a player sees it: shown, drawn clearly enough, interactable, and nothing else would take
// a press at its centre.
bool Autoplay::Pressable(const Answer& i_Answer, glm::vec2& o_At) const
{
    const vx::GameObject* screen = i_Answer.screen.Get();
    vx::Button* button = i_Answer.button.Get();
    const vx::Canvas* canvas = i_Answer.canvas.Get();
    if (!screen || !button || !canvas || !screen->ActiveSelf())
        return false;
    const vx::GameObject& object = *button->gameObject();
    if (!button->Enabled() || !object.ActiveInHierarchy() || !button->IsInteractable() ||
        vx::CanvasSystem::GroupAlpha(object) < k_SeenAlpha)
        return false;
    const vx::RectTransform* rect = object.GetComponent<vx::RectTransform>();
    if (!rect)
        return false;
    const vx::CanvasSystem& canvases = vx::CanvasSystem::Of(vx::World::Current());
    const vx::RectF r = canvases.ToWindow(*canvas, rect->CanvasRect());
    if (r.width <= 0.0f || r.height <= 0.0f)
        return false;
    o_At = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    return canvases.Raycast(o_At) == static_cast<vx::IPointerHandler*>(button);
}

vx::Button* Autoplay::PressableAnswer(glm::vec2& o_At) const
{
    for (const Answer& answer : m_Answers)
        if (Pressable(answer, o_At))
            return answer.button.Get();
    return nullptr;
}

bool Autoplay::AnyScreenShown() const
{
    for (const Answer& answer : m_Answers)
        if (const vx::GameObject* screen = answer.screen.Get(); screen && screen->ActiveSelf())
            return true;
    return false;
}

bool Autoplay::AnswerScreens(float i_Delta)
{
    glm::vec2 at(0.0f);
    vx::Button* button = PressableAnswer(at);
    if (!button)
    {
        m_LookingAt = nullptr;
        m_ScreenWait = 0.0f;
        // A screen still fading in or out is no time to tap the play area.
        return AnyScreenShown();
    }
    if (button != m_LookingAt)
    {
        m_LookingAt = button;
        m_ScreenWait = 0.0f;
    }
    m_ScreenWait += i_Delta;
    if (m_ScreenWait < k_ScreenDelay)
        return true;
    // Looking again from the start keeps a second press off a button that is still on its
    // way out.
    m_ScreenWait = 0.0f;
    vx::InputSystem::Of(vx::World::Current()).InjectTap(at);
    return true;
}

bool Autoplay::AnswerRateUs(float i_Delta)
{
    const InteractionManager* interaction =
        Managers::IsInstanceNull() ? nullptr : Managers::Instance()->InteractionManager.Get();
    RateUsPopUp* popup = interaction ? interaction->RateUsPopup.Get() : nullptr;
    if (!popup || !popup->IsOpen())
    {
        m_RateUsOpen = false;
        return false;
    }
    if (!m_RateUsOpen)
    {
        m_RateUsOpen = true;
        m_RateUsStep = 0;
        m_RateUsWait = 0.0f;
        m_RateUsSeen.push_back({popup->ShownLevelId(), StorageManager::Instance()->CurrentLevel()});
    }
    const auto scripted = m_RateUsAnswers.find(popup->ShownLevelId());
    const RateUsAnswer answer = scripted == m_RateUsAnswers.end() ? RateUsAnswer{} : scripted->second;
    // "Yes" first picks its stars, then presses "Yes"; the others are one press.
    const bool pickStars = answer.answer == eRateUsAnswer::Yes && answer.stars > 0;
    vx::Button* target = nullptr;
    if (pickStars && m_RateUsStep == 0)
    {
        const std::size_t star = static_cast<std::size_t>(answer.stars - 1);
        target = star < popup->StarsButtons.size() ? popup->StarsButtons[star].Get() : nullptr;
    }
    else if (m_RateUsStep == (pickStars ? 1 : 0))
        target = answer.answer == eRateUsAnswer::Later ? popup->ButtonLater.Get()
                 : answer.answer == eRateUsAnswer::No  ? popup->ButtonNo.Get()
                                                       : popup->ButtonYes.Get();
    vx::Canvas* canvas = popup->CanvasRoot.Get();
    glm::vec2 at(0.0f);
    if (!target || !canvas ||
        !Pressable({vx::Handle<vx::GameObject>(canvas->gameObject()), vx::Handle<vx::Button>(target),
                    vx::Handle<vx::Canvas>(canvas)},
                   at))
        return true;
    m_RateUsWait += i_Delta;
    if (m_RateUsWait < k_ScreenDelay)
        return true;
    m_RateUsWait = 0.0f;
    ++m_RateUsStep;
    m_RateUsSeen.back().storedLevel = StorageManager::Instance()->CurrentLevel();
    vx::InputSystem::Of(vx::World::Current()).InjectTap(at);
    return true;
}

void Autoplay::Tap()
{
    vx::World& world = vx::World::Current();
    vx::Random& rng = world.random();
    // Somewhere in the middle of the play area, as a thumb would: the HUD's input button
    // takes it.
    const float x = static_cast<float>(world.screen().width) * rng.Range(0.3f, 0.7f);
    const float y = static_cast<float>(world.screen().height) * rng.Range(0.35f, 0.65f);
    vx::InputSystem::Of(world).InjectTap({x, y});
}

// A drag through the pointer path like a thumb's: upwards to bring the grinder up into view
// when it is below the window, else downwards when the track's top is above it.
void Autoplay::Scroll()
{
    const Level* level = LevelManager::Instance()->CurrentLevel();
    const vx::Camera* camera = vx::Camera::Main();
    const Grinder* grinder = level ? level->Grinder.Get() : nullptr;
    const vx::Transform* bottomPoint = grinder ? grinder->BottomCameraTarget() : nullptr;
    if (!bottomPoint || !camera || !level->TopCameraTarget)
        return;
    vx::World& world = vx::World::Current();
    const float height = static_cast<float>(world.screen().height);
    const float top = camera->WorldToScreenPoint(level->TopCameraTarget->Position()).y;
    const float bottom = camera->WorldToScreenPoint(bottomPoint->Position()).y;
    // In view means between the HUD's bar and the button row, where the rig frames the track.
    const vx::CameraRig* rig = world.FindObjectOfType<vx::CameraRig>();
    const float bandTop = rig ? rig->TopInset() : 0.0f;
    const float bandBottom = height - (rig ? rig->BottomInset() : 0.0f);
    // A look goes as far as the hidden end needs (a player does not overshoot by much), and
    // never upwards so far that the grinder, where the reveal figure grows, leaves the view.
    const float step = height * k_ScrollWay;
    float way = 0.0f;
    if (bottom > bandBottom)
        way = -std::min(step, (bottom - bandBottom) * k_ScrollReach + height * k_ScrollSlack);
    else if (top < bandTop && bandBottom - bottom > height * k_ScrollSlack)
        way = std::min(
            {step, bandTop - top + height * k_ScrollSlack, bandBottom - bottom - height * k_ScrollSlack});
    else
        return; // the whole track is in view, or the grinder would leave it
    vx::Random& rng = world.random();
    way *= rng.Range(0.8f, 1.0f);
    const glm::vec2 from(static_cast<float>(world.screen().width) * rng.Range(0.4f, 0.6f),
                         height * 0.5f - way * 0.5f);
    vx::InputSystem::Of(world).InjectDrag(from, from + glm::vec2(0.0f, way), k_ScrollFrames);
}

void Autoplay::FindShopButtons()
{
    m_ShopFound = true;
    m_ShopButtons.clear();
    MenuScreenBase* screen = MenuManager::Instance()->FindScreen(MenuManagerBase::k_ScreenGameplay);
    if (!screen)
        return;
    std::vector<LevelUpButton*> buttons;
    screen->gameObject()->GetComponentsInChildren(buttons, true);
    // Most helpful first: more guns, then better guns, then more track for more guns, then
    // income.
    static const eUpgradeKind k_Order[] = {eUpgradeKind::AddTurret, eUpgradeKind::Turrets,
                                           eUpgradeKind::Loops, eUpgradeKind::Income};
    for (eUpgradeKind kind : k_Order)
        for (LevelUpButton* button : buttons)
        {
            ExtendedButton* press = button->Button();
            vx::Canvas* canvas = press ? CanvasAbove(*press->gameObject()) : nullptr;
            if (button->Kind() != kind || !canvas)
                continue;
            m_ShopButtons.push_back({vx::Handle<vx::GameObject>(screen->gameObject()),
                                     vx::Handle<vx::Button>(press), vx::Handle<vx::Canvas>(canvas)});
        }
}

void Autoplay::Shop()
{
    if (!m_ShopFound)
        FindShopButtons();
    // The first upgrade button that can be pressed (it greys out when the upgrade cannot be
    // paid for) is pressed; saving up is left to the next look. The report counts what the
    // press bought, not what was meant.
    glm::vec2 at(0.0f);
    for (const Answer& answer : m_ShopButtons)
        if (Pressable(answer, at))
        {
            vx::InputSystem::Of(vx::World::Current()).InjectTap(at);
            return;
        }
}

} // namespace Voxloop
