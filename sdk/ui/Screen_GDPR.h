// Screen_GDPR: the data-consent request.
// Depends on: MenuScreenBase.
#pragma once

#include "sdk/ui/MenuScreenBase.h"

namespace TavroGamesSDKSlim
{

class Screen_GDPR : public vx::ComponentT<Screen_GDPR, MenuScreenBase>
{
public:
    static constexpr const char* k_Name = "Screen_GDPR";
    const char* ScreenName() const override { return k_Name; }

    friend void RemapFields(Screen_GDPR&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        ScreenFields(v);
    }
};

} // namespace TavroGamesSDKSlim
