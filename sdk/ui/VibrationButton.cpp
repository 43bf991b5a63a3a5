/*
 * Joins a button to the stored vibration setting. Storage holds the real value and the image pair
 * only mirrors it, so each click changes storage first and then redraws from it.
 */
#include "sdk/ui/VibrationButton.h"

#include "platform/core/GameObject.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/Toggles.h"

namespace TavroGamesSDKSlim
{

void VibrationButton::Awake()
{
    if (!m_VibrationButton.Get())
        m_VibrationButton =
            vx::Handle<ExtendedButton>(gameObject()->GetComponentInChildren<ExtendedButton>(true));
    if (!m_VibrationImageToggle.Get())
        m_VibrationImageToggle =
            vx::Handle<ImageToggle>(gameObject()->GetComponentInChildren<ImageToggle>(true));
}

void VibrationButton::OnEnable()
{
    if (ExtendedButton* button = m_VibrationButton.Get())
    {
        VibrationButton* self = this;
        button->Setup([self] { self->OnVibrationButtonClick(); });
    }
    // Reads storage on every enable, so a change made elsewhere while this object was disabled
    // shows up.
    UpdateVibrationButtonImage();
}

void VibrationButton::OnVibrationButtonClick()
{
    StorageManager* storage = StorageManager::Instance();
    storage->SetIsVibrationOn(!storage->IsVibrationOn());
    UpdateVibrationButtonImage();
}

void VibrationButton::UpdateVibrationButtonImage()
{
    if (ImageToggle* images = m_VibrationImageToggle.Get())
        images->Set(StorageManager::Instance()->IsVibrationOn());
}

// Reports what the images show, which is what a player sees. Without an image pair the stored
// value stands in, so the result always holds a value.
std::optional<bool> VibrationButton::DumpOn() const
{
    if (const ImageToggle* images = m_VibrationImageToggle.Get())
        return images->State();
    return StorageManager::Instance()->IsVibrationOn();
}

bool VibrationButton::DumpInteractable() const
{
    const ExtendedButton* button = m_VibrationButton.Get();
    return button && button->IsInteractable();
}

} // namespace TavroGamesSDKSlim
