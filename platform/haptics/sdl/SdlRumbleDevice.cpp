#include "platform/haptics/sdl/SdlRumbleDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace vx
{

namespace
{
// Looking for a newly plugged controller is a walk over SDL's joystick list: once a second is
// soon enough for a player who has just plugged one in.
constexpr float k_ScanSeconds = 1.0f;

SDL_GameController* Pad(void* i_Controller)
{
    return static_cast<SDL_GameController*>(i_Controller);
}

Uint16 MotorStrength(float i_Strength)
{
    return static_cast<Uint16>(std::lround(std::clamp(i_Strength, 0.0f, 1.0f) * 65535.0f));
}
} // namespace

SdlRumbleDevice::SdlRumbleDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        m_Error = std::string("SDL game-controller subsystem: ") + SDL_GetError();
        return;
    }
    m_Started = true;
    OpenFirst();
}

SdlRumbleDevice::~SdlRumbleDevice()
{
    Close();
    if (m_Started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string SdlRumbleDevice::ControllerName() const
{
    if (!m_Controller)
        return {};
    const char* name = SDL_GameControllerName(Pad(m_Controller));
    return name ? name : "game controller";
}

eHapticSupport SdlRumbleDevice::Support() const
{
    return m_Controller && m_CanRumble ? eHapticSupport::Shaped : eHapticSupport::None;
}

void SdlRumbleDevice::Rumble(float i_LowMotor, float i_HighMotor, float i_Seconds)
{
    if (!m_Controller || !m_CanRumble)
        return;
    const Uint32 ms = static_cast<Uint32>(std::max(1L, std::lround(i_Seconds * 1000.0f)));
    // A controller that stopped answering shows as detached at the next poll.
    SDL_GameControllerRumble(Pad(m_Controller), MotorStrength(i_LowMotor), MotorStrength(i_HighMotor), ms);
}

void SdlRumbleDevice::Stop()
{
    if (m_Controller && m_CanRumble)
        SDL_GameControllerRumble(Pad(m_Controller), 0, 0, 0);
}

void SdlRumbleDevice::Poll(float i_UnscaledDelta)
{
    if (!m_Started)
        return;
    if (m_Controller)
    {
        if (!SDL_GameControllerGetAttached(Pad(m_Controller)))
            Close();
        return;
    }
    m_SinceScan += i_UnscaledDelta;
    if (m_SinceScan < k_ScanSeconds)
        return;
    m_SinceScan = 0.0f;
    OpenFirst();
}

void SdlRumbleDevice::OpenFirst()
{
    // SDL updates its list of devices from its event queue; headless runs pump none.
    SDL_JoystickUpdate();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        if (!SDL_IsGameController(i))
            continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i))
        {
            m_Controller = pad;
            m_CanRumble = SDL_GameControllerHasRumble(pad) == SDL_TRUE;
            return;
        }
    }
}

void SdlRumbleDevice::Close()
{
    // SDL closes every controller itself when its subsystem is shut down by someone else first.
    if (m_Controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_GameControllerClose(Pad(m_Controller));
    m_Controller = nullptr;
    m_CanRumble = false;
}

} // namespace vx
