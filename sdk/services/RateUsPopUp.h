// The rate-us popup: offered by the analytics manager at every level load and completion, it
// shows itself only at the configured levels and moment, once per level for all time, until
// the player answers "No" or "Yes". Five stars and three answers; only a five-star "Yes" opens
// the store page. Its look comes from a RateUsPopupSchema asset.
// Persisted: "RateUsLevelsBlackList" (each offered level as "_<n>_") and "IsAllowedToShow".
// Depends on: platform/ui (Button, Canvas, Image, Text), sdk/core (GameSettings, storage keys),
// sdk/services (RateUsPopupSchema, the analytics manager in the .cpp).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "sdk/core/GameSettings.h"
#include "sdk/services/RateUsPopupSchema.h"

#include <string>
#include <vector>

namespace vx
{
class Button;
class Canvas;
class Image;
class PrefabFields;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{

class RateUsPopUp : public vx::ComponentT<RateUsPopUp>
{
public:
    friend void RemapFields(RateUsPopUp&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("ButtonLater", ButtonLater);
        v("ButtonNo", ButtonNo);
        v("ButtonYes", ButtonYes);
        v("CanvasRoot", CanvasRoot);
        v("Schemas", m_SchemaNames);         // resource names of the looks offered
        v("SelectedSchema", m_SelectedName); // one of them: the look in use
        v("StarsOnByDefault", StarsOnByDefault);
        v("PanelBg", PanelBg);
        v("TitleBg", TitleBg);
        v("TitleText", TitleText);
        v("YesButtonBg", YesButtonBg);
        v("YesButtonTextColor", YesButtonTextColor);
        v("Stars", Stars);
        v("StarsButtons", StarsButtons);
    }
    // Checks the schemas as the template is read, so a bad one stops the start.
    void ReadExtras(vx::PrefabFields& io_Fields);

    vx::Handle<vx::Button> ButtonLater;
    vx::Handle<vx::Button> ButtonNo;
    vx::Handle<vx::Button> ButtonYes;
    vx::Handle<vx::Canvas> CanvasRoot;
    bool StarsOnByDefault = true;
    vx::Handle<vx::Image> PanelBg;
    vx::Handle<vx::Image> TitleBg;
    vx::Handle<vx::Text> TitleText;
    vx::Handle<vx::Image> YesButtonBg;
    vx::Handle<vx::Text> YesButtonTextColor;
    std::vector<vx::Handle<vx::Image>> Stars;         // first star first
    std::vector<vx::Handle<vx::Button>> StarsButtons; // one per star, siblings in star order
    // The authoring tool's text for a missing reference.
    std::string Message = "This field is missing a reference.";

    const std::vector<RateUsPopupSchema>& Schemas() const { return m_Schemas; }
    const RateUsPopupSchema& SelectedSchema() const { return m_SelectedSchema; }
    // Dresses the popup in i_Schema (panel, title, "Yes" button) and lights or darkens every
    // star as StarsOnByDefault says: what choosing a look does before the popup is saved.
    void ApplySchema(const RateUsPopupSchema& i_Schema);

    // ---- lifecycle ------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- the offer and its answers ----------------------------------------------------------
    // Shows the popup when rate-us is on, the moment is the configured one, the level is one
    // of the configured levels and not yet offered, and the player has not said "No" or "Yes";
    // then the level is recorded as offered. Returns whether it showed.
    bool TryShowRateUsOnSpecificLevel(int i_LevelId, ePopupMode i_PopupMode);
    void ShowRateUs();
    void CloseRateUs();
    bool IsShownRateUs() const { return m_IsShownRateUs; }
    // The level of the last offer that showed the popup, 0 before any.
    int ShownLevelId() const { return m_ShownLevelId; }
    // Whether the popup is on screen now.
    bool IsOpen() const;

    void ButtonLaterOnClick();
    void ButtonNoOnClick();
    void ButtonYesOnClick();
    void StarButtonOnClick(vx::Button* i_Button);

    // Star images showing SelectedSchema's StarOn.
    int NumberOfStars() const;
    // No star image shows SelectedSchema's StarOff (so no stars at all counts as five).
    bool IsFiveStars() const;

    // ---- persisted state ------------------------------------------------------------------
    static std::string RateUsLevelsBlackList();
    static bool IsLevelBlackListed(int i_LevelId);
    static bool IsAllowedToShow();

private:
    std::vector<std::string> m_SchemaNames;
    std::string m_SelectedName;
    std::vector<RateUsPopupSchema> m_Schemas;
    RateUsPopupSchema m_SelectedSchema;
    bool m_RepaintCanvas = false; // authoring only
    bool m_IsShownRateUs = false;
    int m_ShownLevelId = 0;
};

} // namespace TavroGamesSDKSlim
