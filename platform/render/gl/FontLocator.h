// Finds the font file for all text: an explicit path (a setting), else $VOXLOOP_FONT,
// else a system font that has Chinese glyphs, found through fontconfig.
// Depends on: fontconfig.
#pragma once

#include <string>

namespace vx
{

struct FontLocation
{
    std::string path;
    int faceIndex = 0; // within a .ttc collection
};

// False with a message naming what was tried when no usable font is found.
bool LocateFont(const std::string& i_Override, FontLocation& o_Font, std::string& o_Error);

} // namespace vx
