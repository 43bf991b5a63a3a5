// The attribution client's conversion-data listener, apart so that a listener's header need not
// bring in the clients.
// Depends on: nothing of ours.
#pragma once

#include <string>

namespace vx
{

// The conversion-data listener, as the attribution client calls it (from its own thread).
class IAppsFlyerConversionListener
{
public:
    virtual ~IAppsFlyerConversionListener() = default;
    virtual void onConversionDataSuccess(const std::string& i_Conversion) = 0;
    virtual void onConversionDataFail(const std::string& i_Error) = 0;
    virtual void onAppOpenAttribution(const std::string& i_Attribution) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& i_Error) = 0;
};

} // namespace vx
