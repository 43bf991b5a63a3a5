// A money counter on the interface: the amount in its label (plain, or through the label's
// authored "{0}" format, abbreviated when asked), a scale pulse of its icon, and the point
// where flying icons land. CollectableUpdater makes it follow the storage.
// Depends on: sdk/ui/BigNumber, platform/ui (Text, RectTransform), platform/tween.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

#include <string>

namespace vx
{
class RectTransform;
class Text;
} // namespace vx

namespace TavroGamesSDKSlim
{

class CollectableContainer : public vx::ComponentT<CollectableContainer>
{
public:
    static constexpr float k_PulseSeconds = 0.25f;

    friend void RemapFields(CollectableContainer&, const vx::ReferenceMap&);
    template <class V>
    void ContainerFields(V& v)
    {
        v("m_CollectableText", m_CollectableText);
        v("m_CollectableIcon", m_CollectableIcon);
        v("m_MoveTarget", m_MoveTarget);
        v("m_IsUseTextFormat", m_IsUseTextFormat);
        v("m_IsHideBigNumbers", m_IsHideBigNumbers);
    }
    template <class V>
    void Fields(V& v)
    {
        ContainerFields(v);
    }

    // Shows the amount; with i_PopAnim the icon's pulse starts again.
    void SetCollectableValue(int i_Value, bool i_PopAnim);
    int ShownValue() const { return m_ShownValue; }
    // Where icons land: the move target, else the icon, else the counter itself.
    vx::RectTransform* MoveTarget() const;
    // Ends a pulse and puts the icon back at its size (a reset kills the pulse midway).
    void StopPulse();
    vx::Text* CollectableText() const { return m_CollectableText.Get(); }
    bool IsPulsing() const { return m_IconScaler.IsActive(); }

protected:
    vx::Handle<vx::Text> m_CollectableText;
    vx::Handle<vx::RectTransform> m_CollectableIcon;
    vx::Handle<vx::RectTransform> m_MoveTarget;
    bool m_IsUseTextFormat = false;
    bool m_IsHideBigNumbers = true;
    std::string m_TextFormat;
    bool m_HasTextFormat = false;
    int m_ShownValue = 0;
    vx::Tween m_TextScaler;
    vx::Tween m_IconScaler;
};

} // namespace TavroGamesSDKSlim
