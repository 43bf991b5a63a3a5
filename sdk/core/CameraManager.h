// The SDK's camera singleton: holds the camera rig (its own node, the "Gimbal" and "Dolly"
// below it), the main camera and the UI camera, and applies pinch zoom from the input
// manager to the dolly, the orthographic size or the field of view, each clamped to its
// configured limits, only while the game is being played.
// Depends on: sdk/core (Singleton, GameConfig, GameManagerBase, InputManager), platform/render/Camera.
#pragma once

#include "sdk/core/Singleton.h"

namespace vx
{
class Camera;
}

namespace TavroGamesSDKSlim
{

class CameraManager : public Singleton<CameraManager>
{
public:
    vx::Camera* MainCamera() const;
    vx::Camera* UICamera() const;
    vx::GameObject* Rig() const { return m_Rig.Get(); }
    vx::GameObject* Gimbal() const { return m_Gimbal.Get(); }
    vx::GameObject* Dolly() const { return m_Dolly.Get(); }

    // Finds the five references by their names: the rig is this object, "Gimbal" and "Dolly"
    // are below it, the main camera is the rig's own (else the world's), and the UI camera
    // sits on "Camera UI".
    void SetRef();

    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandleTouchZoomDelta(float i_Delta);

private:
    vx::Handle<vx::GameObject> m_Rig;
    vx::Handle<vx::GameObject> m_Gimbal;
    vx::Handle<vx::GameObject> m_Dolly;
    vx::Handle<vx::Camera> m_MainCamera;
    vx::Handle<vx::Camera> m_UICamera;
    bool m_IsListening = false;
};

} // namespace TavroGamesSDKSlim
