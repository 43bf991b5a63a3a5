/*
 * Decodes an image file with stb_image into a byte buffer, copies it into a TextureData and hands
 * that to RenderResources, prefixing a failure from either step with the path.
 */
#include "platform/render/PngTexture.h"

#include "platform/render/RenderResources.h"

#include <stb_image.h>

#include <cstring>

namespace vx
{

TextureId LoadPngTexture(RenderResources& io_Resources, const std::string& i_Path, std::string i_Name,
                         std::string& o_Error)
{
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds, so the byte count below does not
    // depend on channels.
    stbi_uc* pixels = stbi_load(i_Path.c_str(), &w, &h, &channels, 4);
    if (!pixels)
    {
        const char* why = stbi_failure_reason();
        o_Error =
            i_Path + ": cannot read the image (" + (why ? why : "unknown reason") + "); expected a PNG file";
        return TextureId{};
    }
    TextureData data;
    data.width = w;
    data.height = h;
    data.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(data.rgba.data(), pixels, data.rgba.size());
    // The buffer belongs to stb_image; freeing it before CreateTexture covers both outcomes.
    stbi_image_free(pixels);
    std::string error;
    const TextureId id = io_Resources.CreateTexture(std::move(i_Name), std::move(data), &error);
    if (!id)
        o_Error = i_Path + ": " + error;
    return id;
}

} // namespace vx
