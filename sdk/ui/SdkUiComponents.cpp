// Template names of the SDK's interface components: the screen container, the eight screens,
// the extended buttons, their modules, the toggles, the vibration and settings buttons and the
// rate-us popup.
#include "sdk/ui/SdkUiComponents.h"

#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sdk/services/RateUsPopUp.h"
#include "sdk/ui/CollectableComponents.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuScreensRefs.h"
#include "sdk/ui/PlayUiComponents.h"
#include "sdk/ui/Screen_GDPR.h"
#include "sdk/ui/Screen_Gameplay.h"
#include "sdk/ui/Screen_LevelCompleted.h"
#include "sdk/ui/Screen_LevelFailed.h"
#include "sdk/ui/Screen_LevelFailedwithRevive.h"
#include "sdk/ui/Screen_NewItemUnlocked.h"
#include "sdk/ui/Screen_Settings.h"
#include "sdk/ui/Screen_Welcome.h"
#include "sdk/ui/SettingsButton.h"
#include "sdk/ui/Toggles.h"
#include "sdk/ui/VibrationButton.h"

namespace TavroGamesSDKSlim
{

// Ties each class to the string that stands for it in a template. The compiler can't check the
// string against the class beside it, so after renaming a class keep the string that existing
// templates use, or change both together.
void RegisterSdkUiComponents()
{
    // These two calls bring in further groups of components from their own files, so a caller that
    // runs this function does not have to call them separately.
    RegisterPlayUiComponents();
    RegisterCollectableComponents();
    vx::RegisterComponent<MenuScreensRefs>("MenuScreensRefs");
    vx::RegisterComponent<Screen_Welcome>("Screen_Welcome");
    vx::RegisterComponent<Screen_Gameplay>("Screen_Gameplay");
    vx::RegisterComponent<Screen_LevelCompleted>("Screen_LevelCompleted");
    vx::RegisterComponent<Screen_LevelFailed>("Screen_LevelFailed");
    vx::RegisterComponent<Screen_LevelFailedwithRevive>("Screen_LevelFailedwithRevive");
    vx::RegisterComponent<Screen_NewItemUnlocked>("Screen_NewItemUnlocked");
    vx::RegisterComponent<Screen_Settings>("Screen_Settings");
    vx::RegisterComponent<Screen_GDPR>("Screen_GDPR");
    // SettingsButton, VibrationButton and ToggleButton2 search their children for this component
    // by type, so templates that hold one of them rely on this entry as well as on their own.
    vx::RegisterComponent<ExtendedButton>("ExtendedButton");
    vx::RegisterComponent<ExtendedButton_FadeAnim>("ExtendedButton_FadeAnim");
    vx::RegisterComponent<ExtendedButtonModuleBehaviour>("ExtendedButtonModuleBehaviour");
    vx::RegisterComponent<ImageToggle>("ImageToggle");
    // The two switches are not interchangeable: ToggleButton2 looks for an ExtendedButton below
    // it, ToggleButton for a plain vx::Button, so a template has to name the one that matches its
    // button.
    vx::RegisterComponent<ToggleButton2>("ToggleButton2");
    vx::RegisterComponent<ToggleButton>("ToggleButton");
    vx::RegisterComponent<VibrationButton>("VibrationButton");
    vx::RegisterComponent<SettingsButton>("SettingsButton");
    vx::RegisterComponent<RateUsPopUp>("RateUsPopUp");
}

// One line for each class registered above, in the same order, which makes a class left out of
// either list easy to spot. The lines stay inside the namespace because they name the classes
// unqualified.
VX_COMPONENT_FIELDS(MenuScreensRefs)
VX_COMPONENT_FIELDS(Screen_Welcome)
VX_COMPONENT_FIELDS(Screen_Gameplay)
VX_COMPONENT_FIELDS(Screen_LevelCompleted)
VX_COMPONENT_FIELDS(Screen_LevelFailed)
VX_COMPONENT_FIELDS(Screen_LevelFailedwithRevive)
VX_COMPONENT_FIELDS(Screen_NewItemUnlocked)
VX_COMPONENT_FIELDS(Screen_Settings)
VX_COMPONENT_FIELDS(Screen_GDPR)
VX_COMPONENT_FIELDS(ExtendedButton)
VX_COMPONENT_FIELDS(ExtendedButton_FadeAnim)
VX_COMPONENT_FIELDS(ExtendedButtonModuleBehaviour)
VX_COMPONENT_FIELDS(ImageToggle)
VX_COMPONENT_FIELDS(ToggleButton2)
VX_COMPONENT_FIELDS(ToggleButton)
VX_COMPONENT_FIELDS(VibrationButton)
VX_COMPONENT_FIELDS(SettingsButton)
VX_COMPONENT_FIELDS(RateUsPopUp)

} // namespace TavroGamesSDKSlim
