#include "sdk/ui/Screen_GDPR.h"

#include "platform/core/GameObject.h"
#include "platform/device/SystemOpener.h"
#include "platform/ui/Text.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"
#include "sdk/ui/ExtendedButton.h"

#include <string>

namespace TavroGamesSDKSlim
{

namespace
{
// The descendant of that name (the layout nests them in panels and buttons).
template <class T>
vx::Handle<T> Named(vx::GameObject& i_Root, const std::string& i_Name)
{
    vx::GameObject* found = i_Root.FindChild(i_Name);
    return vx::Handle<T>(found ? found->GetComponent<T>() : nullptr);
}

void SetText(vx::Text* io_Text, const std::string& i_Value)
{
    if (io_Text)
        io_Text->SetText(i_Value);
}
} // namespace

void Screen_GDPR::SetRefs()
{
    MenuScreenBase::SetRefs();
    vx::GameObject& root = *gameObject();
    m_TitleText = Named<vx::Text>(root, "Title");
    m_TermsOfServiceLinkText = Named<vx::Text>(root, "TermsOfService");
    m_PrivacyPolicyLinkText = Named<vx::Text>(root, "PrivacyPolicy");
    m_AgreeConditionText = Named<vx::Text>(root, "AgreeCondition");
    m_AcceptButtonText = Named<vx::Text>(root, "Accept");
    m_TermsOfServiceButton = Named<ExtendedButton>(root, "TermsOfServiceButton");
    m_PrivacyPolicyButton = Named<ExtendedButton>(root, "PrivacyPolicyButton");
    m_AcceptButton = Named<ExtendedButton>(root, "AcceptButton");
}

void Screen_GDPR::OnEnable()
{
    MenuScreenBase::OnEnable();
    Screen_GDPR* self = this;
    if (ExtendedButton* accept = m_AcceptButton.Get())
        accept->Setup([self] { self->OnAcceptButton(); });
    if (ExtendedButton* terms = m_TermsOfServiceButton.Get())
        terms->Setup([self] { self->OnTermsOfServiceButton(); });
    if (ExtendedButton* privacy = m_PrivacyPolicyButton.Get())
        privacy->Setup([self] { self->OnPrivacyPolicyButton(); });
}

void Screen_GDPR::Open(bool i_Animate)
{
    MenuScreenBase::Open(i_Animate);
    const TextData& texts = GameConfig::Instance()->Menus.GDPR.Text;
    SetText(m_TitleText.Get(), texts.TitleText);
    SetText(m_PrivacyPolicyLinkText.Get(), texts.PrivacyPolicyLinkText);
    SetText(m_TermsOfServiceLinkText.Get(), texts.TermsOfServiceLinkText);
    SetText(m_AgreeConditionText.Get(), texts.AgreeConditionText);
    SetText(m_AcceptButtonText.Get(), texts.AcceptButtonText);
}

void Screen_GDPR::OnAcceptButton()
{
    StorageManager::Instance()->SetIsGDPRConsentGiven(true);
    Close();
    RaiseOnAcceptButtonPressed();
}

void Screen_GDPR::OnTermsOfServiceButton()
{
    vx::SystemOpener::Current().Open(GameConfig::Instance()->Menus.GDPR.TermsOfServiceURL);
}

void Screen_GDPR::OnPrivacyPolicyButton()
{
    vx::SystemOpener::Current().Open(GameConfig::Instance()->Menus.GDPR.PrivacyPolicyURL);
}

} // namespace TavroGamesSDKSlim
