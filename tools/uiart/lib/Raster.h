// Anti-aliased drawing for the interface sprites: signed-distance shapes (negative inside, in
// pixels) filled into a straight-alpha RGBA image by supersampling, plus soft fills for glows.
// Depends on: the standard library; stb_image_write for the PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Voxloop::UiArt
{

struct V2
{
    double x = 0.0;
    double y = 0.0;
};

inline V2 operator+(V2 a, V2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(V2 a, double s)
{
    return {a.x * s, a.y * s};
}

// A distance field: p in image pixels, top-left origin, y down.
using Sdf = std::function<double(V2)>;

struct Rgba
{
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;
};

Rgba Hex(std::uint32_t i_Rgb, double i_Alpha = 1.0);

// ---- Shapes ----
Sdf Circle(V2 i_Centre, double i_Radius);
Sdf Ellipse(V2 i_Centre, V2 i_Radii, double i_AngleDeg = 0.0);
Sdf RoundedBox(V2 i_Min, V2 i_Max, double i_Radius);
Sdf Capsule(V2 i_A, V2 i_B, double i_Radius);
// The band of a circle between two angles (degrees, 0 = +x, counter-clockwise as seen with y
// up), i_Width wide, with round caps.
Sdf Arc(V2 i_Centre, double i_Radius, double i_FromDeg, double i_ToDeg, double i_Width);
Sdf Ring(V2 i_Centre, double i_Radius, double i_Width);
// A convex or concave polygon (any winding); i_Round rounds its corners outwards.
Sdf Polygon(std::vector<V2> i_Points, double i_Round = 0.0);

// ---- Combinations ----
Sdf Union(std::vector<Sdf> i_Parts);
Sdf Subtract(Sdf i_From, Sdf i_Cut);
Sdf Intersect(Sdf i_A, Sdf i_B);
Sdf Grow(Sdf i_Shape, double i_By); // negative shrinks
Sdf Rotated(Sdf i_Shape, V2 i_Centre, double i_AngleDeg);
// The shape crossed out: a slash from top left to bottom right with a clear gap each side.
Sdf Slashed(Sdf i_Shape, double i_Size, double i_Stroke);

// ---- Images ----
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<double> px; // straight RGBA, 0..1, top row first

    Image() = default;
    Image(int i_Width, int i_Height);
    Rgba At(int i_X, int i_Y) const;
    void Set(int i_X, int i_Y, Rgba i_C);
    void Over(int i_X, int i_Y, Rgba i_C); // composites i_C over the pixel
};

// Fills the shape with the colour, i_Samples x i_Samples samples per pixel.
void Fill(Image& io_Image, const Sdf& i_Shape, Rgba i_Color, int i_Samples = 4);
// Composites a colour whose alpha per pixel centre is i_Alpha(p) (for soft, analytic shapes).
void FillSoft(Image& io_Image, const std::function<double(V2)>& i_Alpha, Rgba i_Color);
// Box-filtered copy at another size.
Image Resized(const Image& i_Image, int i_Width, int i_Height);
// Draws i_Source with its top-left corner at (x, y).
void Blit(Image& io_Target, const Image& i_Source, int i_X, int i_Y);
std::vector<std::uint8_t> ToBytes(const Image& i_Image);
bool WritePng(const Image& i_Image, const std::filesystem::path& i_Path, std::string& o_Error);

} // namespace Voxloop::UiArt
