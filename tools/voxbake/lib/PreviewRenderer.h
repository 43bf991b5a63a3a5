// A small software renderer for voxel previews: an isometric (or three-quarter) view from the
// front right, flat shading per face with darkened cube edges, supersampled; no GL or window
// needed. Also a cut-away view with the front-right quarter removed, to show the inside of a
// model, and a transparent background for pictures the interface draws over its own panels.
// Depends on: FigureBake; stb_image_write for the PNG files.
#pragma once

#include "tools/voxbake/lib/FigureBake.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Voxloop::VoxBake
{

struct PreviewImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // top row first
};

enum class ePreviewCut : std::uint8_t
{
    None,
    // Voxels right of and in front of the model's centre are left out, so the inner voxels
    // (and their colours) show on the cut faces.
    FrontRightQuarter,
};

enum class ePreviewView : std::uint8_t
{
    Isometric,    // 45 degrees round, 35 down: front and right side equally
    ThreeQuarter, // 30 degrees round, 20 down: mostly the front, as a figure faces the player
};

struct PreviewOptions
{
    int size = 256;      // square image edge in pixels
    int supersample = 3; // samples per pixel along each axis
    ePreviewCut cut = ePreviewCut::None;
    ePreviewView view = ePreviewView::Isometric;
    bool transparentBackground = false; // alpha 0 outside the outline instead of the paper colour
};

// Both views of a figure use the same framing (fitted to the whole figure), so they line up.
PreviewImage RenderPreview(const BakedFigure& i_Figure, const PreviewOptions& i_Options);

// Lays i_Cells (all of one size) out in rows of i_Columns on the paper colour, with a gap of
// i_Gap pixels round and between them: a contact sheet of several figures side by side.
PreviewImage ComposeSheet(const std::vector<PreviewImage>& i_Cells, int i_Columns, int i_Gap);

bool WritePng(const PreviewImage& i_Image, const std::filesystem::path& i_Path, std::string& o_Error);

} // namespace Voxloop::VoxBake
