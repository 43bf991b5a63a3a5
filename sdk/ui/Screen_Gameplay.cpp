#include "sdk/ui/Screen_Gameplay.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/InputManager.h"
#include "sdk/core/SoundManager.h"
#include "sdk/ui/HudPieces.h"

namespace TavroGamesSDKSlim
{

glm::vec2 Screen_Gameplay::TapCanvasPosition(glm::vec2 i_Pixels, glm::vec2 i_ScreenSize)
{
    const float w = i_ScreenSize.x;
    const float h = i_ScreenSize.y;
    return {1920.0f * i_Pixels.x / h - 960.0f * w / h, 1920.0f * i_Pixels.y / h - 960.0f};
}

void Screen_Gameplay::SetRefs()
{
    MenuScreenBase::SetRefs();
    if (!m_Tap.empty())
        return;
    std::vector<TapMarker*> markers;
    gameObject()->GetComponentsInChildren<TapMarker>(markers, true);
    for (TapMarker* marker : markers)
        m_Tap.emplace_back(marker);
}

void Screen_Gameplay::OnEnable()
{
    MenuScreenBase::OnEnable();
    // One finger only from now on: a second finger makes no second marker.
    vx::InputSystem::Current().SetMultiTouchEnabled(false);
    InputManager::OnInputDown.Add<&Screen_Gameplay::HandleInput>(this);
    InputManager::OnInputUp.Add<&Screen_Gameplay::HandleTapRelease>(this);
    m_CurrentTap = 0;
    // A reset kills the markers' fades midway: none is left showing from an earlier level.
    for (const auto& tap : m_Tap)
        if (TapMarker* marker = tap.Get())
            marker->gameObject()->SetActive(false);
}

void Screen_Gameplay::OnDisable()
{
    MenuScreenBase::OnDisable();
    InputManager::OnInputDown.Remove<&Screen_Gameplay::HandleInput>(this);
    InputManager::OnInputUp.Remove<&Screen_Gameplay::HandleTapRelease>(this);
}

void Screen_Gameplay::HandleInput(glm::vec2 i_Pixels)
{
    if (m_Tap.empty())
        return;
    const vx::ScreenState& screen = vx::World::Current().screen();
    const glm::vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    if (TapMarker* marker = m_Tap[static_cast<std::size_t>(m_CurrentTap)].Get())
        marker->Show(TapCanvasPosition(i_Pixels, size));
    m_CurrentTap = (m_CurrentTap + 1) % static_cast<int>(m_Tap.size());
}

void Screen_Gameplay::HandleTapRelease()
{
    if (InputManager::Instance()->IsDragGesture())
        return;
    PlayHaptic(GameConfig::Instance()->Haptics.HapticOnTapType);
    SoundManager::Play(eGameSound::Tap);
}

} // namespace TavroGamesSDKSlim
