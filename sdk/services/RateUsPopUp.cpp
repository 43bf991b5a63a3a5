/*
 * Runs the rate-us popup from its look, through the decision to offer it, to the player's answer.
 * ReadExtras validates the named schemas, and Awake loads them and applies the selected one. An
 * offer passes the settings and the stored state before the canvas is shown, and the answer
 * buttons report to analytics, update that state and close it. The star rating is kept nowhere but
 * in the star images: taps change their sprites, and the answers read them back by comparing with
 * the selected schema.
 */
#include "sdk/services/RateUsPopUp.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/core/StorageKeys.h"
#include "sdk/services/AnalyticsManagerBase.h"

#include <algorithm>

namespace TavroGamesSDKSlim
{

namespace
{
vx::PrefsStore& Store()
{
    return vx::PrefsService::Current();
}
std::string BlackListEntry(int i_LevelId)
{
    return "_" + std::to_string(i_LevelId) + "_";
}
} // namespace

// ---- schemas ------------------------------------------------------------------------------

void RateUsPopUp::ReadExtras(vx::PrefabFields& io_Fields)
{
    vx::AssetStore& store = vx::AssetStore::Current();
    // The loaded results are dropped here; the call is made so that a faulty schema shows up now
    // and not in Awake.
    for (const std::string& name : m_SchemaNames)
        RateUsPopupSchema::Load(store, name);
    const bool listed =
        std::find(m_SchemaNames.begin(), m_SchemaNames.end(), m_SelectedName) != m_SchemaNames.end();
    if (!listed)
    {
        // The field is fetched again just to report the error at its place in the template,
        // telling a missing selection from one that names no listed schema.
        const vx::JsonValue v = io_Fields.Optional("SelectedSchema");
        if (!v)
            v.Fail("one of the names under Schemas", "nothing");
        v.Fail("one of the names under Schemas", v.Describe());
    }
}

void RateUsPopUp::ApplySchema(const RateUsPopupSchema& i_Schema)
{
    // The selected schema is kept as a copy because star taps and star counting compare against
    // its sprites long after this call. Changing it without repainting the stars would break the
    // count.
    m_SelectedSchema = i_Schema;
    m_SelectedName = i_Schema.Name;
    if (vx::Image* panel = PanelBg.Get())
        panel->SetSprite(i_Schema.PanelBg);
    if (vx::Image* title = TitleBg.Get())
        title->SetSprite(i_Schema.TitleBg);
    if (vx::Text* text = TitleText.Get())
        text->SetColor(i_Schema.TitleTextColor);
    if (vx::Image* yes = YesButtonBg.Get())
        yes->SetSprite(i_Schema.YesButtonBg);
    if (vx::Text* text = YesButtonTextColor.Get())
        text->SetColor(i_Schema.YesButtonTextColor);
    for (const vx::Handle<vx::Image>& star : Stars)
        if (vx::Image* image = star.Get())
            image->SetSprite(StarsOnByDefault ? i_Schema.StarOn : i_Schema.StarOff);
    m_RepaintCanvas = true;
}

// ---- lifecycle ----------------------------------------------------------------------------

void RateUsPopUp::Awake()
{
    // The template names its looks; the documents are cached, and were checked as it was read.
    vx::AssetStore& store = vx::AssetStore::Current();
    // Clearing first keeps a repeated call from listing each schema twice.
    m_Schemas.clear();
    for (const std::string& name : m_SchemaNames)
        m_Schemas.push_back(RateUsPopupSchema::Load(store, name));
    for (const RateUsPopupSchema& schema : m_Schemas)
        if (schema.Name == m_SelectedName)
            ApplySchema(schema);
}

void RateUsPopUp::OnEnable()
{
    if (vx::Button* b = ButtonLater.Get())
        b->onClick.Add<&RateUsPopUp::ButtonLaterOnClick>(this);
    if (vx::Button* b = ButtonNo.Get())
        b->onClick.Add<&RateUsPopUp::ButtonNoOnClick>(this);
    if (vx::Button* b = ButtonYes.Get())
    {
        b->onClick.Add<&RateUsPopUp::ButtonYesOnClick>(this);
        // No rating chosen yet.
        if (!StarsOnByDefault)
            b->SetInteractableRaw(false);
    }
    // These listeners are lambdas because each must pass on its own button, which the click itself
    // does not supply.
    for (const vx::Handle<vx::Button>& star : StarsButtons)
        if (vx::Button* b = star.Get())
            b->onClick.AddFn([this, b] { StarButtonOnClick(b); });
}

void RateUsPopUp::OnDisable()
{
    if (vx::Button* b = ButtonLater.Get())
        b->onClick.Remove<&RateUsPopUp::ButtonLaterOnClick>(this);
    if (vx::Button* b = ButtonNo.Get())
        b->onClick.Remove<&RateUsPopUp::ButtonNoOnClick>(this);
    if (vx::Button* b = ButtonYes.Get())
        b->onClick.Remove<&RateUsPopUp::ButtonYesOnClick>(this);
    // A lambda cannot be removed by method as the answer handlers are, so the whole list is
    // cleared. Other code should not expect its own listeners on the star buttons to survive a
    // disable.
    for (const vx::Handle<vx::Button>& star : StarsButtons)
        if (vx::Button* b = star.Get())
            b->onClick.Clear();
}

// ---- the offer ----------------------------------------------------------------------------

bool RateUsPopUp::TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode)
{
    // Reset before the checks, so a refused offer reads as not shown, while m_ShownLevelId keeps
    // the last level that did show.
    m_IsShownRateUs = false;
    const RateUsEditor& settings = GameSettings::Instance()->RateUs;
    if (!settings.IsRateUsEnabled() || i_PopupMode != settings.RateUsPopupMode)
        return false;
    const std::vector<int>& levels = settings.RateUsLevels;
    if (std::find(levels.begin(), levels.end(), i_LevelId) == levels.end())
        return false;
    if (IsLevelBlackListed(i_LevelId) || !IsAllowedToShow())
        return false;
    // The level is recorded before the popup opens, so it is not offered again even if the player
    // never answers. After offers at levels 5 and 15 the stored text is "_5__15_".
    Store().SetString(StorageKeys::k_RateUsLevelsBlackList,
                      RateUsLevelsBlackList() + BlackListEntry(i_LevelId));
    ShowRateUs();
    m_IsShownRateUs = true;
    m_ShownLevelId = i_LevelId;
    return true;
}

void RateUsPopUp::ShowRateUs()
{
    if (vx::Canvas* canvas = CanvasRoot.Get())
        canvas->gameObject()->SetActive(true);
}

void RateUsPopUp::CloseRateUs()
{
    if (vx::Canvas* canvas = CanvasRoot.Get())
        canvas->gameObject()->SetActive(false);
}

bool RateUsPopUp::IsOpen() const
{
    const vx::Canvas* canvas = CanvasRoot.Get();
    return canvas && canvas->gameObject()->ActiveInHierarchy();
}

// ---- answers ------------------------------------------------------------------------------

void RateUsPopUp::ButtonLaterOnClick()
{
    // The stored permission is left alone, so another configured level can still bring the popup
    // back.
    AnalyticsManager::Instance()->LogRateUsEvent("Later");
    CloseRateUs();
}

void RateUsPopUp::ButtonNoOnClick()
{
    // Writing 0 makes IsAllowedToShow fail from now on, which ends the offers at every level.
    Store().SetInt(StorageKeys::k_IsAllowedToShow, 0);
    AnalyticsManager::Instance()->LogRateUsEvent("No");
    CloseRateUs();
}

void RateUsPopUp::ButtonYesOnClick()
{
    Store().SetInt(StorageKeys::k_IsAllowedToShow, 0);
    // The rating is read from the images, so it must be taken while they still show the player's
    // choice. With three stars lit this reports 3, and the store page stays closed.
    AnalyticsManager::Instance()->LogRateUsEvent("Yes", NumberOfStars());
    if (IsFiveStars())
        GameSettings::Instance()->General.OpenAppStoreURL();
    CloseRateUs();
}

void RateUsPopUp::StarButtonOnClick(vx::Button* i_Button)
{
    // Any star tap counts as a rating, so this unlocks a "Yes" button that OnEnable disabled.
    if (vx::Button* yes = ButtonYes.Get())
        yes->SetInteractableRaw(true);
    if (!i_Button)
        return;
    // The button's place among its siblings is its rating less one, so the star buttons must come
    // first under their parent and in star order. Tapping the third gives n = 2: images 0 to 2
    // light up and the rest go dark, which also lets the player lower a rating.
    const std::size_t n = i_Button->transform()->SiblingIndex();
    for (std::size_t i = 0; i < Stars.size(); ++i)
        if (vx::Image* star = Stars[i].Get())
            star->SetSprite(i <= n ? m_SelectedSchema.StarOn : m_SelectedSchema.StarOff);
}

// Stars are told apart by sprite alone, so a schema needs different StarOn and StarOff sprites for
// this count and IsFiveStars to agree. A missing image adds nothing.
int RateUsPopUp::NumberOfStars() const
{
    int count = 0;
    for (const vx::Handle<vx::Image>& star : Stars)
        if (const vx::Image* image = star.Get(); image && image->sprite() == m_SelectedSchema.StarOn)
            ++count;
    return count;
}

bool RateUsPopUp::IsFiveStars() const
{
    // One dark star is enough to refuse, whatever the number of stars; missing images are passed
    // over.
    for (const vx::Handle<vx::Image>& star : Stars)
        if (const vx::Image* image = star.Get(); image && image->sprite() == m_SelectedSchema.StarOff)
            return false;
    return true;
}

// ---- persisted state ----------------------------------------------------------------------

std::string RateUsPopUp::RateUsLevelsBlackList()
{
    return Store().GetString(StorageKeys::k_RateUsLevelsBlackList, "");
}

bool RateUsPopUp::IsLevelBlackListed(int i_LevelId)
{
    // Every entry is wrapped in underscores, so 5 never matches the entry of 15.
    return RateUsLevelsBlackList().find(BlackListEntry(i_LevelId)) != std::string::npos;
}

bool RateUsPopUp::IsAllowedToShow()
{
    // The default of 1 lets a player who has not yet answered "No" or "Yes" receive offers.
    return Store().GetInt(StorageKeys::k_IsAllowedToShow, 1) == 1;
}

} // namespace TavroGamesSDKSlim
