// Screen_GDPR: the data-consent request with its two links (opened by the desktop's opener)
// and the accept button that stores the consent.
// Depends on: MenuScreenBase, platform/device (SystemOpener), sdk/core (GameConfig, storage).
#pragma once

#include "platform/core/Event.h"
#include "sdk/ui/ExtendedButton.h"
#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_GDPR : public vx::ComponentT<Screen_GDPR, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_GDPR";
    const char* ScreenName() const override { return k_Name; }

    // Raised after the player accepted; nothing in the game listens.
    inline static vx::StaticEvent<> OnAcceptButtonPressed;
    static void RaiseOnAcceptButtonPressed() { OnAcceptButtonPressed.Raise(); }

    friend void RemapFields(Screen_GDPR&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }

    void SetRefs() override;
    void OnEnable() override;
    using MenuScreenBase::Open;
    // The base open, then the texts from the configuration; every way of opening ends here.
    void Open(bool i_Animate) override;

    void OnAcceptButton();
    void OnTermsOfServiceButton();
    void OnPrivacyPolicyButton();

    vx::Text* TitleText() const { return m_TitleText.Get(); }
    ExtendedButton* AcceptButton() const { return m_AcceptButton.Get(); }
    ExtendedButton* TermsOfServiceButton() const { return m_TermsOfServiceButton.Get(); }
    ExtendedButton* PrivacyPolicyButton() const { return m_PrivacyPolicyButton.Get(); }

private:
    vx::Handle<vx::Text> m_TitleText;
    vx::Handle<vx::Text> m_TermsOfServiceLinkText;
    vx::Handle<vx::Text> m_PrivacyPolicyLinkText;
    vx::Handle<vx::Text> m_AgreeConditionText;
    vx::Handle<vx::Text> m_AcceptButtonText;
    vx::Handle<ExtendedButton> m_TermsOfServiceButton;
    vx::Handle<ExtendedButton> m_PrivacyPolicyButton;
    vx::Handle<ExtendedButton> m_AcceptButton;
};

} // namespace TavroGamesSDKSlim
