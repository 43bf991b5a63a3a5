#include "tools/uiart/lib/StyleSample.h"

#include "tools/uiart/lib/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Voxloop::UiArt
{

namespace
{

// Half the 1080 x 1920 reference, so one pixel is two canvas units.
constexpr double k_Scale = 0.5;
constexpr std::uint32_t k_Cream = 0xFFF4E0;
constexpr std::uint32_t k_PanelEdge = 0xF0D9B5;
constexpr std::uint32_t k_Cocoa = 0x5A342A;
constexpr std::uint32_t k_Plum = 0x6B3F69;
constexpr std::uint32_t k_Sunny = 0xFFB627;
constexpr std::uint32_t k_SunnyPressed = 0xE8961A;
constexpr std::uint32_t k_Mint = 0x3CCB8E;
constexpr std::uint32_t k_MintPressed = 0x2FA574;
constexpr std::uint32_t k_Coral = 0xFF6B5E;
constexpr std::uint32_t k_CoralPressed = 0xE0503F;

Image Sprite(const char* i_Name, double i_Units, Rgba i_Tint)
{
    for (const SpriteSpec& s : Sprites())
    {
        if (std::strcmp(s.name, i_Name) != 0)
            continue;
        const int edge = std::max(1, static_cast<int>(i_Units * k_Scale));
        Image img = Resized(s.draw(), edge, edge * s.height / s.width);
        if (s.tintable)
            for (std::size_t p = 0; p < img.px.size(); p += 4)
            {
                img.px[p] = i_Tint.r;
                img.px[p + 1] = i_Tint.g;
                img.px[p + 2] = i_Tint.b;
                img.px[p + 3] *= i_Tint.a;
            }
        return img;
    }
    return Image(1, 1);
}

// Canvas units (x from the left, y from the top here) to sample pixels.
V2 U(double x, double y)
{
    return {x * k_Scale, y * k_Scale};
}

// A rounded rect with the lip of its pressed colour beneath, as panels and buttons have.
void Block(Image& io_Img, double x, double y, double w, double h, double r, std::uint32_t i_Color,
           std::uint32_t i_Lip)
{
    Fill(io_Img, RoundedBox(U(x, y + 8), U(x + w, y + h + 8), r * k_Scale), Hex(i_Lip));
    Fill(io_Img, RoundedBox(U(x, y), U(x + w, y + h), r * k_Scale), Hex(i_Color));
}

void Place(Image& io_Img, const Image& i_Sprite, double i_CentreX, double i_CentreY)
{
    Blit(io_Img, i_Sprite, static_cast<int>(i_CentreX * k_Scale) - i_Sprite.width / 2,
         static_cast<int>(i_CentreY * k_Scale) - i_Sprite.height / 2);
}

} // namespace

Image StyleSample()
{
    Image img(static_cast<int>(1080 * k_Scale), static_cast<int>(1920 * k_Scale));
    // A sky-like backdrop standing in for the 3D view, under the modal dim.
    FillSoft(
        img, [&](V2 p) { return 1.0 - p.y / img.height; }, Hex(0x9ED8F0));
    FillSoft(
        img, [&](V2 p) { return p.y / img.height; }, Hex(0xF6E3C0));
    FillSoft(
        img, [](V2) { return 1.0; }, Hex(0x2B1B17, 0.6));

    // HUD row: level caption pill, coin pill.
    Block(img, 48, 96, 300, 96, 24, k_Plum, 0x4E2D4C);
    Block(img, 732, 96, 300, 96, 24, k_Cream, k_PanelEdge);
    Place(img, Sprite("Coin", 96, Hex(0xFFFFFF)), 732 + 56, 144);
    // Progress bar.
    Fill(img, RoundedBox(U(180, 240), U(900, 280), 20 * k_Scale), Hex(k_Cream, 0.8));
    Fill(img, RoundedBox(U(180, 240), U(620, 280), 20 * k_Scale), Hex(k_Mint));

    // The panel, with the shine and glow behind an item, the close button on its corner.
    Block(img, 80, 420, 920, 1000, 48, k_Cream, k_PanelEdge);
    Place(img, Sprite("Shine", 560, Hex(k_Sunny, 0.7)), 540, 720);
    Place(img, Sprite("Glow", 360, Hex(0xFFFFFF, 0.9)), 540, 720);
    Place(img, Sprite("Coin", 200, Hex(0xFFFFFF)), 540, 720);
    Place(img, Sprite("Star", 96, Hex(k_Sunny)), 400, 560);
    Place(img, Sprite("Star", 120, Hex(k_Sunny)), 540, 530);
    Place(img, Sprite("Star", 96, Hex(k_Sunny)), 680, 560);
    Block(img, 1000 - 128 - 24 + 48, 420 - 48, 128, 128, 64, k_Coral, k_CoralPressed);
    Place(img, Sprite("Close", 72, Hex(0xFFFFFF)), 1000 - 24 + 48 - 64, 420 - 48 + 64);

    // Revive circle, bottom right: the track and a radial fill two thirds round from the top.
    Place(img, Sprite("CircleRing", 240, Hex(k_Cream, 0.5)), 900, 1780);
    Image fill = Sprite("Circle", 200, Hex(k_Sunny));
    for (int y = 0; y < fill.height; ++y)
        for (int x = 0; x < fill.width; ++x)
        {
            const double a = std::atan2(x + 0.5 - fill.width * 0.5, fill.height * 0.5 - y - 0.5);
            const double clockwise = a < 0.0 ? a + 2.0 * 3.14159265358979 : a;
            if (clockwise > 2.0 * 3.14159265358979 * 0.66)
                fill.Set(x, y, {0, 0, 0, 0});
        }
    Place(img, fill, 900, 1780);

    // Toggles: on (mint), off (coral), on.
    const char* icons[3] = {"Music", "SoundOff", "Vibration"};
    for (int i = 0; i < 3; ++i)
    {
        const double y = 1060;
        const double x = 200 + i * 240;
        const bool on = i != 1;
        Block(img, x, y, 200, 104, 52, on ? k_Mint : k_Coral, on ? k_MintPressed : k_CoralPressed);
        Fill(img, Circle(U(on ? x + 148 : x + 52, y + 52), 44 * k_Scale), Hex(k_Cream));
        Place(img, Sprite(icons[i], 72, Hex(k_Cocoa)), x + 100, y - 60);
    }

    // Primary button with the video mark, and a secondary one.
    Block(img, 220, 1220, 640, 180, 36, k_Sunny, k_SunnyPressed);
    Place(img, Sprite("Video", 96, Hex(0xFFFFFF)), 220 + 110, 1310);
    Block(img, 300, 1500, 480, 140, 36, k_Mint, k_MintPressed);
    Place(img, Sprite("Play", 80, Hex(0xFFFFFF)), 540, 1570);

    // The tap marker and a few confetti strips over the play area.
    Place(img, Sprite("TapRing", 160, Hex(0xFFFFFF)), 180, 1740);
    Place(img, Sprite("Hand", 120, Hex(0xFFFFFF)), 230, 1800);
    const std::uint32_t confetti[4] = {k_Sunny, k_Mint, k_Coral, 0x8FB8FF};
    for (int i = 0; i < 4; ++i)
        Place(img, Sprite("Confetti", 32, Hex(confetti[i])), 460 + i * 70, 1740 + (i % 2) * 60);
    return img;
}

} // namespace Voxloop::UiArt
