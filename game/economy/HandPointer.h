// The tutorial hand: a pointing hand over the play area that invites a first-time player to
// tap. It appears once in the life of the installation, after the player has left the play
// area untouched for a while during a level, and goes at the next release, level start or
// level completion. It lives on a canvas of its own that never takes a press.
// Depends on: platform/core, platform/tween, sdk/core (GameConfig, StorageManager,
// InputManager, state machine events).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace vx
{
class GameObject;
}

namespace Voxloop
{

class HandPointer : public vx::ComponentT<HandPointer>
{
public:
    // Set from the template (see platform/core/Fields.h).
    friend void RemapFields(HandPointer&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        v("handPointer", handPointer, vx::Required("a reference to the hand graphic"));
    }

    // One press of the tapping animation, down or up.
    static constexpr float k_TapSeconds = 0.4f;
    static constexpr float k_PressedScale = 0.82f;

    vx::Handle<vx::GameObject> handPointer;

    bool IsShown() const;
    // Whether an idle wait is running.
    bool IsWaiting() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandleLevelLoaded();
    void HandleLevelStarted();
    void HandleLevelCompleted();
    void HandleInputUp();

private:
    void Hide();
    void StartWait();
    void HandleWaitEnded();
    // The waits are tweens on this key, so that a release can stop them all and the hand's
    // tapping loop stays apart from them.
    const void* WaitKey() const { return &m_WaitKey; }

    char m_WaitKey = 0;
};

// Makes "HandPointer" known to templates.
void RegisterHandPointerComponents();

} // namespace Voxloop
