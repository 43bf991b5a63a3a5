/*
 * Draws shapes into RGBA images held as doubles and saves them as PNG files. Each shape function
 * returns a closure that maps a point to a signed distance, and the combinators wrap such closures
 * in new ones, so no pixel is touched until Fill evaluates the finished field. Fill, FillSoft and
 * Blit all composite through Image::Over, so drawing order decides what ends up on top. Resized
 * makes scaled copies, and WritePng turns the result into bytes through ToBytes. Parameters are
 * captured by value, so a field outlives the arguments it was built from.
 */
#include "tools/uiart/lib/Raster.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace Voxloop::UiArt
{

namespace
{

constexpr double k_Pi = 3.14159265358979323846;

double Dot(V2 a, V2 b)
{
    return a.x * b.x + a.y * b.y;
}

double Length(V2 a)
{
    return std::sqrt(Dot(a, a));
}

V2 Rotate(V2 p, double i_Rad)
{
    const double c = std::cos(i_Rad);
    const double s = std::sin(i_Rad);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Degrees into [0, 360).
double Wrap(double i_Deg)
{
    // fmod keeps the sign of its input, so -45 stays -45 here and needs the extra turn to become
    // 315.
    double d = std::fmod(i_Deg, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}

} // namespace

Rgba Hex(std::uint32_t i_Rgb, double i_Alpha)
{
    // Bits above the low 24 are ignored; 0xFFB627 gives 255/255, 182/255 and 39/255.
    return {((i_Rgb >> 16) & 0xFF) / 255.0, ((i_Rgb >> 8) & 0xFF) / 255.0, (i_Rgb & 0xFF) / 255.0, i_Alpha};
}

// ---- Shapes ----

Sdf Circle(V2 i_Centre, double i_Radius)
{
    return [=](V2 p)
    {
        return Length(p - i_Centre) - i_Radius;
    };
}

// The point is turned by the opposite angle instead of turning the shape. Scaling by the smaller
// radius keeps the result from exceeding the true distance, which Fill's shortcut relies on. Both
// radii must be above zero because they are divisors.
Sdf Ellipse(V2 i_Centre, V2 i_Radii, double i_AngleDeg)
{
    const double rad = -i_AngleDeg * k_Pi / 180.0;
    return [=](V2 p)
    {
        const V2 q = Rotate(p - i_Centre, rad);
        // A scaled circle: exact on the axes, close enough elsewhere for gently oval shapes.
        return (Length({q.x / i_Radii.x, q.y / i_Radii.y}) - 1.0) * std::min(i_Radii.x, i_Radii.y);
    };
}

Sdf RoundedBox(V2 i_Min, V2 i_Max, double i_Radius)
{
    const V2 c = (i_Min + i_Max) * 0.5;
    const V2 h = (i_Max - i_Min) * 0.5;
    return [=](V2 p)
    {
        // q is measured from the box shrunk by the radius; subtracting the radius at the end
        // restores the size and rounds the corners. For a box from 0 to 10 with radius 2, the
        // centre gives q = (-3, -3), then -3 - 2 = -5, its distance to the edge.
        const V2 q{std::abs(p.x - c.x) - h.x + i_Radius, std::abs(p.y - c.y) - h.y + i_Radius};
        const V2 o{std::max(q.x, 0.0), std::max(q.y, 0.0)};
        return Length(o) + std::min(std::max(q.x, q.y), 0.0) - i_Radius;
    };
}

Sdf Capsule(V2 i_A, V2 i_B, double i_Radius)
{
    return [=](V2 p)
    {
        const V2 pa = p - i_A;
        const V2 ba = i_B - i_A;
        // h is the position of the nearest point along the segment, held between its ends. The
        // tiny floor avoids dividing by zero when both ends coincide, which leaves a circle.
        const double h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12), 0.0, 1.0);
        return Length(pa - ba * h) - i_Radius;
    };
}

Sdf Arc(V2 i_Centre, double i_Radius, double i_FromDeg, double i_ToDeg, double i_Width)
{
    const double span = i_ToDeg - i_FromDeg;
    auto endPoint = [&](double i_Deg)
    {
        const double r = i_Deg * k_Pi / 180.0;
        // Angles count with y up while the image has y down, so the sine is subtracted here and
        // q.y is flipped below.
        return V2{i_Centre.x + std::cos(r) * i_Radius, i_Centre.y - std::sin(r) * i_Radius};
    };
    const V2 a = endPoint(i_FromDeg);
    const V2 b = endPoint(i_ToDeg);
    const double half = i_Width * 0.5;
    return [=](V2 p)
    {
        const V2 q{p.x - i_Centre.x, i_Centre.y - p.y};
        // Measuring from the start angle keeps arcs across 0 degrees in one piece. From -45 to 45
        // the span is 90: a point at -30 gives 15 and lies in the band, one at 60 gives 105 and is
        // measured to the nearer end cap. i_ToDeg must therefore not be less than i_FromDeg.
        const double ang = Wrap(std::atan2(q.y, q.x) * 180.0 / k_Pi - i_FromDeg);
        if (ang <= span)
            return std::abs(Length(q) - i_Radius) - half;
        return std::min(Length(p - a), Length(p - b)) - half;
    };
}

Sdf Ring(V2 i_Centre, double i_Radius, double i_Width)
{
    return [=](V2 p)
    {
        return std::abs(Length(p - i_Centre) - i_Radius) - i_Width * 0.5;
    };
}

// Needs at least one point, since the first is read unconditionally. The loop keeps the smallest
// squared distance to an edge and takes a single root at the end.
Sdf Polygon(std::vector<V2> i_Points, double i_Round)
{
    return [pts = std::move(i_Points), i_Round](V2 p)
    {
        double d = Dot(p - pts[0], p - pts[0]);
        double s = 1.0;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i)
        {
            const V2 e = pts[j] - pts[i];
            const V2 w = p - pts[i];
            const V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
            d = std::min(d, Dot(b, b));
            // Crossing test: the sign flips for every edge a ray from p crosses.
            const bool c1 = p.y >= pts[i].y;
            // One comparison includes equality and the other does not, so a ray level with a
            // shared corner is not counted twice where the outline passes through it.
            const bool c2 = p.y < pts[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d) - i_Round;
    };
}

// ---- Combinations ----

Sdf Union(std::vector<Sdf> i_Parts)
{
    return [parts = std::move(i_Parts)](V2 p)
    {
        // With no parts the result stays far outside, so an empty union draws nothing.
        double d = 1e9;
        for (const Sdf& s : parts)
            d = std::min(d, s(p));
        return d;
    };
}

Sdf Subtract(Sdf i_From, Sdf i_Cut)
{
    return [=](V2 p)
    {
        return std::max(i_From(p), -i_Cut(p));
    };
}

Sdf Intersect(Sdf i_A, Sdf i_B)
{
    return [=](V2 p)
    {
        return std::max(i_A(p), i_B(p));
    };
}

Sdf Grow(Sdf i_Shape, double i_By)
{
    return [=](V2 p)
    {
        return i_Shape(p) - i_By;
    };
}

Sdf Rotated(Sdf i_Shape, V2 i_Centre, double i_AngleDeg)
{
    // Rotating the shape by +angle (clockwise on screen) samples it at -angle.
    const double rad = -i_AngleDeg * k_Pi / 180.0;
    return [=](V2 p)
    {
        return i_Shape(i_Centre + Rotate(p - i_Centre, rad));
    };
}

Sdf Slashed(Sdf i_Shape, double i_Size, double i_Stroke)
{
    const double m = i_Size * 0.16;
    const V2 a{m, m};
    const V2 b{i_Size - m, i_Size - m};
    // The gap is cut before the slash is added, or it would remove the slash too. With size 128
    // and stroke 14 the gap's radius is 15.4 and the slash's 7, leaving 8.4 px clear on each side.
    const Sdf gap = Capsule(a, b, i_Stroke * 1.1);
    return Union({Subtract(i_Shape, gap), Capsule(a, b, i_Stroke * 0.5)});
}

// ---- Images ----

Image::Image(int i_Width, int i_Height)
    : width(i_Width), height(i_Height), px(static_cast<std::size_t>(i_Width) * i_Height * 4, 0.0)
{
}

Rgba Image::At(int i_X, int i_Y) const
{
    // Rows are stored one after another, four doubles per pixel. There is no bounds check, so
    // callers must stay inside the image.
    const double* p = &px[(static_cast<std::size_t>(i_Y) * width + i_X) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int i_X, int i_Y, Rgba i_C)
{
    double* p = &px[(static_cast<std::size_t>(i_Y) * width + i_X) * 4];
    p[0] = i_C.r;
    p[1] = i_C.g;
    p[2] = i_C.b;
    p[3] = i_C.a;
}

void Image::Over(int i_X, int i_Y, Rgba i_C)
{
    // Leaving early also keeps the combined alpha above zero for the division in mix.
    if (i_C.a <= 0.0)
        return;
    const Rgba d = At(i_X, i_Y);
    const double a = i_C.a + d.a * (1.0 - i_C.a);
    auto mix = [&](double s, double t)
    {
        // Colours are weighted by alpha and divided back because pixels hold straight alpha.
        // Half-transparent white over opaque black gives 0.5 grey at alpha 1; over an empty pixel
        // it stays white at alpha 0.5.
        return (s * i_C.a + t * d.a * (1.0 - i_C.a)) / a;
    };
    Set(i_X, i_Y, {mix(i_C.r, d.r), mix(i_C.g, d.g), mix(i_C.b, d.b), a});
}

void Fill(Image& io_Image, const Sdf& i_Shape, Rgba i_Color, int i_Samples)
{
    const int n = std::max(1, i_Samples);
    const double step = 1.0 / n;
    for (int y = 0; y < io_Image.height; ++y)
    {
        for (int x = 0; x < io_Image.width; ++x)
        {
            // Pixels far from the edge need one look, not n * n.
            const double centre = i_Shape({x + 0.5, y + 0.5});
            double cover = 0.0;
            // A pixel's corner is about 0.71 px from its centre, so beyond a distance of 1 no edge
            // can cross it. This holds only for fields that do not overstate distance.
            if (centre < -1.0)
                cover = 1.0;
            else if (centre <= 1.0)
            {
                int in = 0;
                for (int sy = 0; sy < n; ++sy)
                    for (int sx = 0; sx < n; ++sx)
                        in += i_Shape({x + (sx + 0.5) * step, y + (sy + 0.5) * step}) < 0.0 ? 1 : 0;
                cover = static_cast<double>(in) / (n * n);
            }
            if (cover > 0.0)
                io_Image.Over(x, y, {i_Color.r, i_Color.g, i_Color.b, i_Color.a * cover});
        }
    }
}

void FillSoft(Image& io_Image, const std::function<double(V2)>& i_Alpha, Rgba i_Color)
{
    for (int y = 0; y < io_Image.height; ++y)
        for (int x = 0; x < io_Image.width; ++x)
        {
            // One sample per pixel is enough only for gradual alpha; a hard edge here would come
            // out jagged.
            const double a = std::clamp(i_Alpha({x + 0.5, y + 0.5}), 0.0, 1.0);
            io_Image.Over(x, y, {i_Color.r, i_Color.g, i_Color.b, i_Color.a * a});
        }
}

Image Resized(const Image& i_Image, int i_Width, int i_Height)
{
    Image out(i_Width, i_Height);
    const double sx = static_cast<double>(i_Image.width) / i_Width;
    const double sy = static_cast<double>(i_Image.height) / i_Height;
    for (int y = 0; y < i_Height; ++y)
        for (int x = 0; x < i_Width; ++x)
        {
            // Alpha-weighted box filter, so transparent pixels lend no colour to the edge.
            double r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            // Source ranges snap to whole pixels. Going from 128 to 48 wide, output column 0
            // averages columns 0 to 1 and column 1 averages 2 to 4. When enlarging, the max keeps
            // at least one source pixel in each range.
            const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u)
                {
                    const Rgba c = i_Image.At(u, v);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++count;
                }
            // Colour is divided by total alpha but alpha by the pixel count: one opaque red and
            // one empty pixel give pure red at alpha 0.5. With no alpha at all, the pixel keeps
            // its initial zeros.
            if (a > 0.0)
                out.Set(x, y, {r / a, g / a, b / a, a / count});
        }
    return out;
}

void Blit(Image& io_Target, const Image& i_Source, int i_X, int i_Y)
{
    for (int y = 0; y < i_Source.height; ++y)
        for (int x = 0; x < i_Source.width; ++x)
        {
            const int tx = i_X + x;
            const int ty = i_Y + y;
            // Parts that fall outside the target are dropped, so negative or overhanging offsets
            // are allowed.
            if (tx >= 0 && ty >= 0 && tx < io_Target.width && ty < io_Target.height)
                io_Target.Over(tx, ty, i_Source.At(x, y));
        }
}

std::vector<std::uint8_t> ToBytes(const Image& i_Image)
{
    // Clamping comes before the cast so out-of-range values cannot wrap. The colour reset below
    // tests the rounded alpha byte, so it also catches alphas too faint to survive rounding.
    std::vector<std::uint8_t> out(i_Image.px.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(i_Image.px[i], 0.0, 1.0) * 255.0));
    // A fully transparent pixel carries no colour, so equal pictures give equal files.
    for (std::size_t i = 0; i < out.size(); i += 4)
        if (out[i + 3] == 0)
            out[i] = out[i + 1] = out[i + 2] = 0;
    return out;
}

bool WritePng(const Image& i_Image, const std::filesystem::path& i_Path, std::string& o_Error)
{
    const std::vector<std::uint8_t> bytes = ToBytes(i_Image);
    // The writer returns 0 on failure; o_Error is left untouched on success.
    if (stbi_write_png(i_Path.string().c_str(), i_Image.width, i_Image.height, 4, bytes.data(),
                       i_Image.width * 4) == 0)
    {
        o_Error = i_Path.string() + ": expected a writable PNG file, found the write failing";
        return false;
    }
    return true;
}

} // namespace Voxloop::UiArt
