/*
 * Runs the in-game HUD through handles looked up once on waking and resolved at each use, so
 * operations on a part the layout lacks do nothing. The handles must be filled before OnEnable,
 * which sets up the input button and subscribes to the game's level events. Resets bring the
 * caption back with the current level, a finished or failed level hides it, and presses go
 * straight to the input manager.
 */
#include "sdk/ui/HUDManager.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/CoinContainer.h"
#include "sdk/ui/CollectableManager.h"
#include "sdk/ui/CollectableUpdater.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/HudPieces.h"

#include <string>

namespace TavroGamesSDKSlim
{

namespace
{
// The cast is unchecked, so T must be the type the handle was filled with in FindParts; an empty
// handle gives null.
template <class T>
T* Get(const vx::Handle<vx::Component>& i_Handle)
{
    return static_cast<T*>(i_Handle.Get());
}
template <class T>
vx::Handle<vx::Component> Find(vx::GameObject* i_Root, const char* i_Name)
{
    // A missing object and a missing component both end as an empty handle, so a renamed child
    // shows up later as a call that does nothing, not as an error here.
    vx::GameObject* go = i_Root->FindChild(i_Name);
    return vx::Handle<vx::Component>(go ? go->GetComponent<T>() : nullptr);
}
} // namespace

// ---- parts ------------------------------------------------------------------------------------

void HUDManager::OnAwakeEvent()
{
    // This comes first because ChooseCounter works through the handles it fills.
    FindParts();
    ChooseCounter();
    vx::GameObject* layer = gameObject()->FindChild(k_IconLayerName);
    // Added only when the layer has none, so a layout that already carries a manager does not get
    // two.
    if (layer && !layer->GetComponent<CollectableManager>())
        layer->AddComponent<CollectableManager>();
}

void HUDManager::ChooseCounter()
{
    // Both counters sit on the HUD so the layout serves either family; the one not selected
    // would listen to an event nobody raises (or hear the other family's), so it is switched off.
    const bool collectables = GameConfig::Instance()->HUD.IsUseCollectables;
    if (CollectableUpdater* counter = CoinCounter())
        counter->SetEnabled(collectables);
    if (CoinUpdater* counter = CoinFamilyCounter())
        counter->SetEnabled(!collectables);
}

void HUDManager::FindParts()
{
    vx::GameObject* root = gameObject();
    m_InputButton = Find<ExtendedButton>(root, k_InputName);
    m_LevelText = Find<vx::Text>(root, k_LevelTextName);
    m_ProgressBar = Find<::TavroGamesSDKSlim::ProgressBar>(root, k_ProgressBarName);
    m_CoinUpdater = vx::Handle<vx::Component>(root->GetComponentInChildren<CollectableUpdater>(true));
    m_CoinFamilyUpdater = vx::Handle<vx::Component>(root->GetComponentInChildren<CoinUpdater>(true));
    m_Canvas = vx::Handle<vx::Component>(root->GetComponent<vx::Canvas>());
    m_CanvasGroup = vx::Handle<vx::Component>(root->GetComponentInChildren<vx::CanvasGroup>(true));
}

ExtendedButton* HUDManager::InputButton() const
{
    return Get<ExtendedButton>(m_InputButton);
}
vx::Text* HUDManager::LevelText() const
{
    return Get<vx::Text>(m_LevelText);
}
CollectableUpdater* HUDManager::CoinCounter() const
{
    return Get<CollectableUpdater>(m_CoinUpdater);
}
CoinUpdater* HUDManager::CoinFamilyCounter() const
{
    return Get<CoinUpdater>(m_CoinFamilyUpdater);
}
ProgressBar* HUDManager::HudProgressBar() const
{
    return Get<::TavroGamesSDKSlim::ProgressBar>(m_ProgressBar);
}
vx::CanvasGroup* HUDManager::HudCanvasGroup() const
{
    return Get<vx::CanvasGroup>(m_CanvasGroup);
}
vx::Canvas* HUDManager::HudCanvas() const
{
    return Get<vx::Canvas>(m_Canvas);
}

vx::RectTransform* HUDManager::DefaultCoinsTarget() const
{
    // The configured family's counter, else whichever the layout has.
    CoinUpdater* coins = CoinFamilyCounter();
    CollectableUpdater* collectables = CoinCounter();
    // The coin counter wins when it exists and either no collectable counter does or the
    // configuration picks coins. With both present and IsUseCollectables true, the collectable
    // target is returned; with only the coin counter, its target is returned whatever the setting.
    // A layout with neither gives null, which callers must expect.
    if (coins && (!collectables || !GameConfig::Instance()->HUD.IsUseCollectables))
        return coins->MoveTarget();
    return collectables ? collectables->MoveTarget() : nullptr;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void HUDManager::OnEnable()
{
    SetupInputButton();
    // Both resets share one handler and the three endings share another. Each Add here needs its
    // Remove in OnDisable, or enabling the HUD again would subscribe it twice.
    GameManagerBase::OnGameReset.Add<&HUDManager::OnReset>(this);
    GameManagerBase::OnLevelReset.Add<&HUDManager::OnReset>(this);
    GameManagerBase::OnLevelCompleted.Add<&HUDManager::OnLevelFinished>(this);
    GameManagerBase::OnLevelFailed.Add<&HUDManager::OnLevelFinished>(this);
    GameManagerBase::OnLevelFailedNoContinue.Add<&HUDManager::OnLevelFinished>(this);
    Init();
}

void HUDManager::OnDisable()
{
    Singleton<HUDManager>::OnDisable();
    if (ExtendedButton* input = InputButton())
        input->ResetState();
    GameManagerBase::OnGameReset.Remove<&HUDManager::OnReset>(this);
    GameManagerBase::OnLevelReset.Remove<&HUDManager::OnReset>(this);
    GameManagerBase::OnLevelCompleted.Remove<&HUDManager::OnLevelFinished>(this);
    GameManagerBase::OnLevelFailed.Remove<&HUDManager::OnLevelFinished>(this);
    GameManagerBase::OnLevelFailedNoContinue.Remove<&HUDManager::OnLevelFinished>(this);
}

void HUDManager::SetupInputButton()
{
    ExtendedButton* input = InputButton();
    if (!input)
        return;
    HUDManager* self = this;
    // Only the press and the release are handled; the leading callback is left empty.
    input->Setup(
        {}, [self](const vx::PointerEventData& i_Event) { self->InputDown(i_Event); },
        [self](const vx::PointerEventData& i_Event) { self->InputUp(i_Event); });
}

void HUDManager::Init()
{
    UpdateCurrentLevelText();
    SetLevelTextVisibility(true);
}

void HUDManager::OnReset()
{
    // The reset killed every tween, a pulse of the counter among them.
    if (CollectableUpdater* counter = CoinCounter(); counter && counter->Enabled())
        counter->StopPulse();
    if (CoinUpdater* counter = CoinFamilyCounter(); counter && counter->Enabled())
        counter->StopPulse();
    // The input button survives a reset set up; a press cut short by it starts afresh.
    SetupInputButton();
    UpdateCurrentLevelText();
    SetLevelTextVisibility(true);
}

void HUDManager::OnLevelFinished()
{
    SetLevelTextVisibility(false);
}

// ---- operations ---------------------------------------------------------------------------------

void HUDManager::UpdateCurrentLevelText()
{
    vx::Text* text = LevelText();
    const int level = StorageManager::Instance()->CurrentLevel();
    // m_ShownLevel starts at -1, so the first real level gets written. Replaying level 3 leaves
    // the text alone, and moving on to 4 rewrites it. Without a text object the number is not
    // stored, so nothing is wrongly marked as shown.
    if (!text || level == m_ShownLevel)
        return;
    m_ShownLevel = level;
    text->SetText("关卡 " + std::to_string(level));
}

void HUDManager::SetLevelTextVisibility(bool i_Visible)
{
    vx::Text* text = LevelText();
    if (!text)
        return;
    // The caption sits on a pill of its own: the pill goes with it.
    vx::GameObject* go = text->gameObject();
    vx::Transform* parent = go->transform()->Parent();
    // Only a direct parent with exactly this name counts; under any other parent the caption alone
    // is toggled, so the rest of the layout is not hidden with it.
    if (parent && parent->gameObject()->Name() == "Level Pill")
        go = parent->gameObject();
    go->SetActive(i_Visible);
}

void HUDManager::Open(bool i_Animate)
{
    FadeTo(1.0f, i_Animate ? GameConfig::Instance()->Menus.ScreenFadeInDuration : 0.0f);
}

void HUDManager::Close(bool i_Animate)
{
    FadeTo(0.0f, i_Animate ? GameConfig::Instance()->Menus.ScreenFadeOutDuration : 0.0f);
}

void HUDManager::FadeTo(float i_Alpha, float i_Duration)
{
    vx::CanvasGroup* group = HudCanvasGroup();
    if (!group)
        return;
    // Reading the alpha through a getter lets a fade begin at the value on show: reopening at 0.4
    // runs from 0.4 to 1 instead of jumping to 0 first. The duration is not shortened for the
    // smaller distance.
    vx::Tweens::Float([group] { return group->alpha(); }, [group](float i_A) { group->SetAlpha(i_A); },
                      i_Alpha, i_Duration)
        .SetTarget(group)
        .SetRealtime(true);
}

void HUDManager::InputDown(const vx::PointerEventData& i_Event)
{
    (void)i_Event;
    // The event's position is not passed on; the input manager is told only that a press began.
    InputManager::Instance()->InputDown();
}

void HUDManager::InputUp(const vx::PointerEventData& i_Event)
{
    (void)i_Event;
    InputManager::Instance()->InputUp();
}

void HUDManager::OpenProgressBar()
{
    // The bar is optional; without one the three progress calls do nothing.
    if (ProgressBar* bar = HudProgressBar())
        bar->Open();
}

void HUDManager::CloseProgressBar()
{
    if (ProgressBar* bar = HudProgressBar())
        bar->Close();
}

void HUDManager::SetProgressBarProgress(float i_Progress)
{
    if (ProgressBar* bar = HudProgressBar())
        bar->SetProgress(i_Progress);
}

} // namespace TavroGamesSDKSlim
