// Decoding PNG files into RenderResources textures (UI sprites), through stb_image.
// Depends on: RenderResources.
#pragma once

#include "platform/render/RenderTypes.h"

#include <string>

namespace vx
{

class RenderResources;

// Decodes the PNG at i_Path into a texture named i_Name; an empty id and o_Error naming the
// file and what was wrong when it cannot be read or decoded.
TextureId LoadPngTexture(RenderResources& io_Resources, const std::string& i_Path, std::string i_Name,
                         std::string& o_Error);

} // namespace vx
