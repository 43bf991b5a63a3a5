/*
 * Wires the restart button and level caption each time the screen is enabled; a tap resets the
 * game first and then closes the screen.
 */
#include "sdk/ui/Screen_LevelFailed.h"

#include "platform/ui/Text.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/ui/PlayScreenParts.h"

namespace TavroGamesSDKSlim
{

void Screen_LevelFailed::SetRefs()
{
    MenuScreenBase::SetRefs();
    m_LevelNumber = FindPart<vx::Text>(*gameObject(), k_LevelNumberName);
    m_TapToRestart = FindPart<ExtendedButton>(*gameObject(), k_TapToRestartName);
}

void Screen_LevelFailed::OnEnable()
{
    MenuScreenBase::OnEnable();
    // An empty handle skips the setup, and the screen then offers no tap to restart.
    if (ExtendedButton* restart = m_TapToRestart.Get())
    {
        Screen_LevelFailed* self = this;
        restart->Setup([self] { self->OnTapToRestart(); });
    }
    ShowLevelCaption(m_LevelNumber.Get());
}

void Screen_LevelFailed::OnTapToRestart()
{
    GameManagerBase::BaseInstance()->ResetGame();
    Close();
}

} // namespace TavroGamesSDKSlim
