/*
 * Turns pinch deltas into clamped changes of the dolly position and the camera settings. Waking
 * resolves the handles through SetRef, enabling subscribes to the input manager's zoom event and
 * disabling unsubscribes. Each delta reaches HandleTouchZoomDelta, which reads the game state and
 * configuration afresh and writes straight to the dolly transform or the camera, so no copy of the
 * zoom level is held here.
 */
#include "sdk/core/CameraManager.h"

#include "platform/render/Camera.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/InputManager.h"

#include <glm/common.hpp>

namespace TavroGamesSDKSlim
{

namespace
{
// With value 10, sensitivity 0.5, delta 4 and limits 5 to 11, the sum 12 comes back as 11.
// Limits.x must not exceed Limits.y.
float Clamped(float i_Value, const CameraZoomData& i_Zoom, float i_Delta)
{
    return glm::clamp(i_Value + i_Zoom.Sensitivity * i_Delta, i_Zoom.Limits.x, i_Zoom.Limits.y);
}
} // namespace

void CameraManager::SetRef()
{
    vx::GameObject* self = gameObject();
    m_Rig.Reset(self);
    m_Gimbal.Reset(self->FindChild("Gimbal"));
    m_Dolly.Reset(self->FindChild("Dolly"));
    vx::GameObject* ui = vx::World::Current().Find("Camera UI");
    m_UICamera.Reset(ui ? ui->GetComponent<vx::Camera>() : nullptr);
    // The rig's own camera is the one zoom drives; inactive ones count, since the rig wakes
    // before its children are enabled.
    vx::Camera* main = self->GetComponentInChildren<vx::Camera>(true);
    // Needs m_UICamera resolved first, so that the UI camera is not taken as the fallback. The
    // handle may stay empty; MainCamera() then asks the world again on each call.
    if (!main && vx::Camera::Main() != m_UICamera.Get())
        main = vx::Camera::Main();
    m_MainCamera.Reset(main);
}

vx::Camera* CameraManager::MainCamera() const
{
    if (vx::Camera* camera = m_MainCamera.Get())
        return camera;
    vx::Camera* main = vx::Camera::Main();
    return main != m_UICamera.Get() ? main : nullptr;
}

vx::Camera* CameraManager::UICamera() const
{
    return m_UICamera.Get();
}

void CameraManager::OnAwakeEvent()
{
    Singleton::OnAwakeEvent();
    SetRef();
}

void CameraManager::OnEnable()
{
    if (static_cast<std::uint8_t>(GameConfig::Instance()->Camera.ZoomType) == 0)
        return;
    InputManager::OnTouchZoomDelta.Add<&CameraManager::HandleTouchZoomDelta>(this);
    m_IsListening = true;
}

void CameraManager::OnDisable()
{
    // Goes by the flag rather than ZoomType, so Remove still pairs with Add if the configuration
    // changes in between.
    if (!m_IsListening)
        return;
    InputManager::OnTouchZoomDelta.Remove<&CameraManager::HandleTouchZoomDelta>(this);
    m_IsListening = false;
}

void CameraManager::HandleTouchZoomDelta(float i_Delta)
{
    const GameManagerBase* game = GameManagerBase::BaseInstance();
    if (!game || game->GameState != eGameState::Playing)
        return;
    const CameraVariablesEditor& config = GameConfig::Instance()->Camera;
    if (HasZoomFlag(config.ZoomType, eCameraZoomType::Dolly))
    {
        // Comes before the camera check, so the dolly moves even when there is no main camera.
        if (vx::GameObject* dolly = m_Dolly.Get())
        {
            vx::Transform* t = dolly->transform();
            glm::vec3 p = t->LocalPosition();
            p.z = Clamped(p.z, config.ZoomDolly, i_Delta);
            t->SetLocalPosition(p);
        }
    }
    vx::Camera* camera = MainCamera();
    if (!camera)
        return;
    vx::CameraData& settings = camera->Settings();
    if (HasZoomFlag(config.ZoomType, eCameraZoomType::Ortho))
        settings.orthographicSize = Clamped(settings.orthographicSize, config.ZoomOrtho, i_Delta);
    if (HasZoomFlag(config.ZoomType, eCameraZoomType::Perspective))
        settings.fieldOfView = Clamped(settings.fieldOfView, config.ZoomPerspective, i_Delta);
}

} // namespace TavroGamesSDKSlim
