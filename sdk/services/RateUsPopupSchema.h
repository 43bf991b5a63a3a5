// One look of the rate-us popup: the sprites of its panel, title band, stars and "Yes" button
// and the colours of its title and "Yes" caption, read from a JSON asset such as
// "UI/RateUs/Sunny". The star sprites also decide what counts as a lit star.
// Depends on: platform/assets (AssetStore, AssetError).
#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <string_view>

namespace vx
{
class AssetStore;
}

namespace TavroGamesSDKSlim
{

struct RateUsPopupSchema
{
    std::string Name; // the resource name it was read from
    std::string PanelBg;
    std::string TitleBg;
    glm::vec4 TitleTextColor{1.0f};
    std::string StarOn;
    std::string StarOff;
    std::string YesButtonBg;
    glm::vec4 YesButtonTextColor{1.0f};

    // Every field is required and every sprite must name a PNG; throws vx::AssetError naming
    // the file and the field otherwise.
    static RateUsPopupSchema Load(vx::AssetStore& i_Store, std::string_view i_Name);
};

} // namespace TavroGamesSDKSlim
