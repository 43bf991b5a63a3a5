// The one error every loader of outside text raises: a bad asset, file or JSON document. Its
// message names the file, the field (a JSON pointer) and what was expected, for example
// "assets/config/GameConfig.json: /GamePlay/TurretRange: expected number, found string".
// Depends on: the standard library only.
#pragma once

#include <stdexcept>
#include <string>

namespace vx
{

class AssetError : public std::runtime_error
{
public:
    explicit AssetError(const std::string& i_Message) : std::runtime_error(i_Message) {}
};

} // namespace vx
