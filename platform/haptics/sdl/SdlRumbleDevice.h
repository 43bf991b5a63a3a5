// The desktop's haptic device: the first connected game controller, rumbled through SDL2. It
// starts SDL's game-controller subsystem itself and follows controllers plugged in or out; with
// none connected (or no subsystem, as on some headless machines) it reports no support and the
// haptics service only records.
// Depends on: platform/haptics (IHapticDevice), SDL2.
#pragma once

#include "platform/haptics/IHapticDevice.h"

#include <string>

namespace vx
{

class SdlRumbleDevice final : public IHapticDevice
{
public:
    SdlRumbleDevice();
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;

    // False when SDL's game-controller subsystem could not start; Error() says why.
    bool IsStarted() const { return m_Started; }
    const std::string& Error() const { return m_Error; }
    bool HasController() const { return m_Controller != nullptr; }
    // The open controller's name; empty with none.
    std::string ControllerName() const;

    const char* Name() const override { return "sdl-rumble"; }
    eHapticSupport Support() const override;
    void Rumble(float i_LowMotor, float i_HighMotor, float i_Seconds) override;
    void Stop() override;
    void Poll(float i_UnscaledDelta) override;

private:
    void OpenFirst();
    void Close();

    void* m_Controller = nullptr; // SDL_GameController*
    bool m_Started = false;
    bool m_CanRumble = false;
    float m_SinceScan = 0.0f;
    std::string m_Error;
};

} // namespace vx
