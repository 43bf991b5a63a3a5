#include "tools/uiart/lib/Sprites.h"

#include <algorithm>
#include <cmath>

namespace Voxloop::UiArt
{

namespace
{

constexpr double k_Pi = 3.14159265358979323846;
// Glyph icons are drawn on a 128 px square: strokes 14 px, corners 12 px, 8 px kept clear.
constexpr double k_Stroke = 14.0;
constexpr double k_Corner = 12.0;
const Rgba k_White{1.0, 1.0, 1.0, 1.0};

Image Glyph(const Sdf& i_Shape, int i_W = 128, int i_H = 128)
{
    Image img(i_W, i_H);
    Fill(img, i_Shape, k_White);
    return img;
}

double Smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double Dist(V2 a, V2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---- Glyph shapes ----

Sdf MusicShape()
{
    return Union({Ellipse({38, 94}, {17, 13}, -20), Ellipse({90, 82}, {17, 13}, -20),
                  RoundedBox({43, 30}, {55, 94}, 3), RoundedBox({95, 18}, {107, 82}, 3),
                  Polygon({{43, 24}, {107, 10}, {107, 30}, {43, 44}}, 2)});
}

Sdf SpeakerShape()
{
    return Union({RoundedBox({14, 46}, {40, 82}, 6), Polygon({{34, 48}, {60, 26}, {60, 102}, {34, 80}}, 4)});
}

Sdf SoundShape()
{
    return Union({SpeakerShape(), Arc({60, 64}, 24, -45, 45, 12), Arc({60, 64}, 46, -48, 48, 12)});
}

Sdf GearShape()
{
    std::vector<Sdf> parts{Circle({64, 64}, 38)};
    for (int k = 0; k < 8; ++k)
        parts.push_back(Rotated(RoundedBox({53, 10}, {75, 40}, 5), {64, 64}, k * 45.0));
    return Subtract(Union(std::move(parts)), Circle({64, 64}, 16));
}

Sdf VibrationShape()
{
    const Sdf phone = Subtract(RoundedBox({42, 16}, {86, 112}, k_Corner), RoundedBox({52, 28}, {76, 88}, 4));
    return Union({phone, Circle({64, 100}, 5), Arc({64, 64}, 37, -24, 24, 11),
                  Arc({64, 64}, 37, 156, 204, 11), Arc({64, 64}, 53, -20, 20, 11),
                  Arc({64, 64}, 53, 160, 200, 11)});
}

Sdf VideoShape()
{
    const Sdf body =
        Subtract(RoundedBox({10, 32}, {88, 96}, k_Corner + 2), Polygon({{38, 48}, {38, 80}, {64, 64}}, 3));
    return Union({body, Polygon({{98, 58}, {116, 45}, {116, 83}, {98, 70}}, 4)});
}

Sdf CloseShape()
{
    return Union({Capsule({34, 34}, {94, 94}, 11), Capsule({94, 34}, {34, 94}, 11)});
}

Sdf PlayShape()
{
    return Polygon({{44, 28}, {44, 100}, {104, 64}}, 9);
}

Sdf RestartShape()
{
    const V2 c{64, 66};
    const double r = 38.0;
    // The arrow runs clockwise on screen and ends, with its head, at the top right.
    const double endDeg = 60.0;
    const double e = endDeg * k_Pi / 180.0;
    const V2 p{c.x + std::cos(e) * r, c.y - std::sin(e) * r};
    const V2 out{std::cos(e), -std::sin(e)};  // away from the centre, on screen
    const V2 ahead{std::sin(e), std::cos(e)}; // clockwise along the circle, on screen
    const V2 tip = p + ahead * 20.0;
    const V2 base = p - ahead * 4.0;
    return Union({Arc(c, r, endDeg, endDeg + 290.0, k_Stroke),
                  Polygon({tip, base + out * 20.0, base - out * 20.0}, 3)});
}

Sdf HeartShape()
{
    return Union(
        {Circle({43, 48}, 25), Circle({85, 48}, 25), Polygon({{21.5, 60}, {106.5, 60}, {64, 106}}, 5)});
}

Sdf LockShape()
{
    const Sdf shackle = Union(
        {Arc({64, 50}, 24, 0, 180, 13), Capsule({40, 50}, {40, 64}, 6.5), Capsule({88, 50}, {88, 64}, 6.5)});
    const Sdf keyhole = Union({Circle({64, 80}, 9), RoundedBox({59.5, 82}, {68.5, 100}, 3)});
    return Union({shackle, Subtract(RoundedBox({26, 58}, {102, 114}, k_Corner), keyhole)});
}

Sdf StarShape(V2 i_Centre = {64, 70}, double i_Outer = 52.0, double i_Round = 5.0)
{
    std::vector<V2> pts;
    for (int k = 0; k < 10; ++k)
    {
        const double r = (k % 2 == 0) ? i_Outer : i_Outer * 0.44;
        const double a = (-90.0 + k * 36.0) * k_Pi / 180.0;
        pts.push_back({i_Centre.x + std::cos(a) * r, i_Centre.y + std::sin(a) * r});
    }
    return Polygon(std::move(pts), i_Round);
}

Sdf CheckShape()
{
    return Union({Capsule({28, 66}, {52, 90}, 11), Capsule({52, 90}, {100, 40}, 11)});
}

Sdf HandShape()
{
    const Sdf finger = Capsule({56, 20}, {56, 70}, 12);
    const Sdf palm = RoundedBox({42, 58}, {100, 116}, 18);
    const Sdf thumb = Capsule({30, 78}, {46, 96}, 11);
    const Sdf folded = Union(
        {Capsule({70, 66}, {92, 66}, 10), Capsule({72, 82}, {94, 82}, 10), Capsule({72, 98}, {92, 98}, 10)});
    Sdf hand = Union({finger, palm, thumb, folded});
    // Thin gaps mark the fingers off from each other so the hand reads as one at 48 px.
    const Sdf gaps = Union({Capsule({72, 74}, {100, 74}, 1.8), Capsule({74, 90}, {100, 90}, 1.8),
                            Capsule({69, 54}, {69, 66}, 1.8)});
    return Subtract(hand, gaps);
}

// ---- Upgrade button shapes ----

// A small turret seen from the front: a plinth, a dome and a barrel raised to the right.
Sdf TurretShape()
{
    return Union(
        {RoundedBox({40, 88}, {112, 114}, 8), Circle({76, 80}, 24), Capsule({80, 72}, {112, 42}, 9)});
}

Sdf LoopSegmentShape()
{
    // A U of track: the lower half of a ring and two straight rails, with sleepers across.
    const Sdf bend = Subtract(Ring({64, 62}, 38, 14), RoundedBox({0, 0}, {128, 62}, 0));
    const Sdf rails = Union({RoundedBox({19, 22}, {33, 64}, 3), RoundedBox({95, 22}, {109, 64}, 3)});
    return Union({bend, rails, Capsule({12, 34}, {40, 34}, 4), Capsule({88, 34}, {116, 34}, 4)});
}

Sdf NewTurretShape()
{
    return Union({TurretShape(), Capsule({28, 14}, {28, 50}, 7), Capsule({10, 32}, {46, 32}, 7)});
}

Sdf TurretUpgradeShape()
{
    return Union({TurretShape(), Capsule({12, 44}, {28, 26}, 7), Capsule({28, 26}, {44, 44}, 7),
                  Capsule({12, 64}, {28, 46}, 7), Capsule({28, 46}, {44, 64}, 7)});
}

Sdf IncomeShape()
{
    // A stack of coins with an arrow going up beside it.
    return Union({RoundedBox({10, 90}, {72, 110}, 10), RoundedBox({10, 66}, {72, 86}, 10),
                  RoundedBox({10, 42}, {72, 62}, 10), Polygon({{98, 12}, {122, 42}, {74, 42}}, 3),
                  RoundedBox({91, 38}, {105, 110}, 4)});
}

Sdf UpArrowShape()
{
    return Union({Polygon({{64, 10}, {116, 64}, {12, 64}}, 6), RoundedBox({44, 56}, {84, 116}, 8)});
}

// The face of an upgrade button with its lip, drawn at the button's size so it never stretches.
Image DrawUpgradeBase(std::uint32_t i_Face, std::uint32_t i_Lip)
{
    Image img(216, 264);
    Fill(img, RoundedBox({0, 8}, {216, 264}, 36), Hex(i_Lip));
    Fill(img, RoundedBox({0, 0}, {216, 254}, 36), Hex(i_Face));
    // A soft highlight along the top keeps the face from reading as flat paper.
    Fill(img, RoundedBox({18, 12}, {198, 40}, 14), Hex(0xFFFFFF, 0.22));
    return img;
}

// ---- Rate-us popup ----

// The popup's card at half the canvas scale (920 x 1040 units), with its lip drawn in.
Image DrawRateUsPanel()
{
    Image img(460, 520);
    Fill(img, RoundedBox({0, 4}, {460, 520}, 24), Hex(0xF0D9B5));
    Fill(img, RoundedBox({0, 0}, {460, 514}, 24), Hex(0xFFF4E0));
    return img;
}

// A ribbon band for the title: a rounded band over two notched tails that fold behind it.
Image DrawRateUsRibbon(std::uint32_t i_Face, std::uint32_t i_Tail)
{
    Image img(400, 96);
    Fill(img, Polygon({{0, 26}, {64, 26}, {64, 92}, {0, 92}, {24, 59}}, 3), Hex(i_Tail));
    Fill(img, Polygon({{400, 26}, {336, 26}, {336, 92}, {400, 92}, {376, 59}}, 3), Hex(i_Tail));
    Fill(img, Polygon({{40, 74}, {64, 74}, {64, 92}}, 0), Hex(0x2B1B17, 0.35));
    Fill(img, Polygon({{360, 74}, {336, 74}, {336, 92}}, 0), Hex(0x2B1B17, 0.35));
    Fill(img, RoundedBox({40, 0}, {360, 76}, 18), Hex(i_Face));
    Fill(img, RoundedBox({56, 8}, {344, 22}, 7), Hex(0xFFFFFF, 0.18));
    return img;
}

// The "Yes" button's face with its lip, at half the canvas scale (640 x 180 units).
Image DrawRateUsYes(std::uint32_t i_Face, std::uint32_t i_Lip)
{
    Image img(320, 90);
    Fill(img, RoundedBox({0, 5}, {320, 90}, 18), Hex(i_Lip));
    Fill(img, RoundedBox({0, 0}, {320, 85}, 18), Hex(i_Face));
    Fill(img, RoundedBox({14, 6}, {306, 22}, 8), Hex(0xFFFFFF, 0.22));
    return img;
}

// A rating star, lit (gold with a rim and a gleam) or dark (a pale hollow on the cream card).
Image DrawRatingStar(bool i_On)
{
    Image img(128, 128);
    Fill(img, StarShape({64, 70}, 60, 8), Hex(i_On ? 0xD98A12 : 0xE3CDAA));
    Fill(img, StarShape({64, 68}, 50, 6), Hex(i_On ? 0xFFC433 : 0xF7E9D2));
    if (i_On)
    {
        Fill(img, StarShape({64, 70}, 30, 4), Hex(0xFFD766));
        Fill(img, Ellipse({50, 50}, {10, 5}, -35), Hex(0xFFFFFF, 0.7));
    }
    return img;
}

// ---- Drawings ----

Image DrawCoin()
{
    Image img(128, 128);
    const V2 c{64, 64};
    Fill(img, Circle(c, 62), Hex(0xA4610E));
    Fill(img, Circle(c, 58), Hex(0xE8A62B));
    Fill(img, Circle(c, 47), Hex(0xFBC842));
    Fill(img, Ring(c, 39, 5), Hex(0xE3A12A));
    // An embossed star: a lighter copy offset up-left under a darker one reads as relief.
    Fill(img, StarShape({63, 65}, 27, 3), Hex(0xFFE08A));
    Fill(img, StarShape({64, 66}, 27, 3), Hex(0xE09A22));
    Fill(img, Ellipse({44, 38}, {15, 7}, -40), Hex(0xFFFFFF, 0.65));
    Fill(img, Circle({80, 28}, 4), Hex(0xFFFFFF, 0.55));
    return img;
}

Image DrawTapRing()
{
    Image img(128, 128);
    FillSoft(
        img,
        [](V2 p)
        {
            const double d = Dist(p, {64, 64});
            const double ring = std::exp(-std::pow((d - 46.0) / 7.0, 2.0));
            const double inner = d < 46.0 ? 0.22 * Smoothstep(0.0, 46.0, d) : 0.0;
            return std::max(ring, inner) * (1.0 - Smoothstep(58.0, 63.0, d));
        },
        k_White);
    return img;
}

Image DrawShine()
{
    Image img(256, 256);
    FillSoft(
        img,
        [](V2 p)
        {
            const double dx = p.x - 128.0;
            const double dy = p.y - 128.0;
            const double r = std::hypot(dx, dy) / 126.0;
            const double a = std::atan2(dy, dx);
            // Ten broad rays that taper out, over a faint disc, so it reads as light and not
            // as a spiky star.
            const double ray = Smoothstep(0.25, 0.75, 0.5 + 0.5 * std::cos(10.0 * a));
            const double fall = std::pow(std::max(0.0, 1.0 - r), 1.1);
            const double core = std::pow(std::max(0.0, 1.0 - r * 1.6), 2.0);
            return std::min(1.0, 0.8 * ray * fall + 0.25 * fall + 0.5 * core);
        },
        k_White);
    return img;
}

Image DrawGlow()
{
    Image img(128, 128);
    FillSoft(
        img,
        [](V2 p)
        {
            const double t = std::min(1.0, Dist(p, {64, 64}) / 63.0);
            return std::pow(1.0 - t * t, 2.5);
        },
        k_White);
    return img;
}

// clang-format off
const std::vector<SpriteSpec> k_Sprites = {
    {"Coin", 128, 128, false, "the coin counter and flying coins; full colour", DrawCoin},
    {"Settings", 128, 128, true, "the settings button (gear)", [] { return Glyph(GearShape()); }},
    {"Music", 128, 128, true, "the music toggle, on", [] { return Glyph(MusicShape()); }},
    {"MusicOff", 128, 128, true, "the music toggle, off", [] { return Glyph(Slashed(MusicShape(), 128, k_Stroke)); }},
    {"Sound", 128, 128, true, "the sound toggle, on", [] { return Glyph(SoundShape()); }},
    {"SoundOff", 128, 128, true, "the sound toggle, off", [] { return Glyph(Slashed(SoundShape(), 128, k_Stroke)); }},
    {"Vibration", 128, 128, true, "the vibration toggle", [] { return Glyph(VibrationShape()); }},
    {"Video", 128, 128, true, "the watch-a-video mark on claim and revive buttons", [] { return Glyph(VideoShape()); }},
    {"Close", 128, 128, true, "close buttons (CloseButton)", [] { return Glyph(CloseShape()); }},
    {"Play", 128, 128, true, "start and continue", [] { return Glyph(PlayShape()); }},
    {"Restart", 128, 128, true, "retry after a failed level", [] { return Glyph(RestartShape()); }},
    {"Heart", 128, 128, true, "revive", [] { return Glyph(HeartShape()); }},
    {"Lock", 128, 128, true, "a figure still locked", [] { return Glyph(LockShape()); }},
    {"Star", 128, 128, true, "level completed, rewards", [] { return Glyph(StarShape()); }},
    {"Check", 128, 128, true, "accept (consent), a toggle that is on", [] { return Glyph(CheckShape()); }},
    {"TapRing", 128, 128, true, "the tap marker on the play area (soft ring)", DrawTapRing},
    {"Confetti", 32, 64, true, "one confetti strip, tinted and spun per piece", [] { return Glyph(RoundedBox({4, 4}, {28, 60}, 9), 32, 64); }},
    {"Shine", 256, 256, true, "soft rays turning behind an unlocked item", DrawShine},
    {"Glow", 128, 128, true, "a soft blob behind coins, items and the primary button", DrawGlow},
    // The countdown circle is shown about 320 units wide: drawn at 256 so its edge stays crisp.
    {"CircleRing", 256, 256, true, "the track of the revive countdown (RV Circle)", [] { return Glyph(Ring({128, 128}, 104, 40), 256, 256); }},
    {"Circle", 256, 256, true, "a disc: the radial fill of the countdown, dots, badges", [] { return Glyph(Circle({128, 128}, 124), 256, 256); }},
    {"Hand", 128, 128, true, "a pointing hand for a tutorial hint", [] { return Glyph(HandShape()); }},
    {"LoopSegment", 128, 128, true, "the loop upgrade button: another track segment", [] { return Glyph(LoopSegmentShape()); }},
    {"NewTurret", 128, 128, true, "the add-turret upgrade button", [] { return Glyph(NewTurretShape()); }},
    {"TurretUpgrade", 128, 128, true, "the turret upgrade button", [] { return Glyph(TurretUpgradeShape()); }},
    {"Income", 128, 128, true, "the income upgrade button (coins going up)", [] { return Glyph(IncomeShape()); }},
    {"UpArrow", 128, 128, true, "the buyable marker on an upgrade button", [] { return Glyph(UpArrowShape()); }},
    {"UpgradeBase", 216, 264, false, "an upgrade button's face while it can be bought (sunny, with its lip)", [] { return DrawUpgradeBase(0xFFB627, 0xE8961A); }},
    {"UpgradeBaseGray", 216, 264, false, "an upgrade button's face while it cannot be bought", [] { return DrawUpgradeBase(0xBFB3A6, 0x9C9085); }},
    {"RateUsPanel", 460, 520, false, "the rate-us card with its lip (shown at 920 x 1040)", DrawRateUsPanel},
    {"RateUsRibbonPlum", 400, 96, false, "the rate-us title ribbon, plum (shown at 800 x 192)", [] { return DrawRateUsRibbon(0x6B3F69, 0x4E2C4C); }},
    {"RateUsRibbonCoral", 400, 96, false, "the rate-us title ribbon, coral", [] { return DrawRateUsRibbon(0xFF6B5E, 0xE0503F); }},
    {"RateUsYesSunny", 320, 90, false, "the rate-us \"Yes\" button face, sunny (shown at 640 x 180)", [] { return DrawRateUsYes(0xFFB627, 0xE8961A); }},
    {"RateUsYesMint", 320, 90, false, "the rate-us \"Yes\" button face, mint", [] { return DrawRateUsYes(0x3CCB8E, 0x2FA574); }},
    {"StarOn", 128, 128, false, "a lit rating star", [] { return DrawRatingStar(true); }},
    {"StarOff", 128, 128, false, "a rating star not chosen", [] { return DrawRatingStar(false); }},
};
// clang-format on

} // namespace

const std::vector<SpriteSpec>& Sprites()
{
    return k_Sprites;
}

Image ContactSheet()
{
    constexpr int k_Cell = 144;
    constexpr int k_Small = 48;
    constexpr int k_Columns = 6;
    const int count = static_cast<int>(k_Sprites.size());
    const int rows = (count + k_Columns - 1) / k_Columns;
    // Each cell: the sprite at up to 128 px, and beneath a strip with it at 48 px on grey and
    // tinted in the primary colour on cream, as a layout would show it.
    const int cellH = k_Cell + k_Small + 16;
    Image sheet(k_Columns * k_Cell, rows * cellH);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            sheet.Set(x, y, Hex(0x808080));
    for (int i = 0; i < count; ++i)
    {
        const SpriteSpec& s = k_Sprites[static_cast<std::size_t>(i)];
        const Image full = s.draw();
        const double fit = std::min(1.0, 128.0 / std::max(full.width, full.height));
        const Image big =
            Resized(full, static_cast<int>(full.width * fit), static_cast<int>(full.height * fit));
        const int cx = (i % k_Columns) * k_Cell;
        const int cy = (i / k_Columns) * cellH;
        Blit(sheet, big, cx + (k_Cell - big.width) / 2, cy + (k_Cell - big.height) / 2);

        const double smallFit = static_cast<double>(k_Small) / std::max(full.width, full.height);
        Image small = Resized(full, std::max(1, static_cast<int>(full.width * smallFit)),
                              std::max(1, static_cast<int>(full.height * smallFit)));
        const int sy = cy + k_Cell + 8 + (k_Small - small.height) / 2;
        Blit(sheet, small, cx + 16 + (k_Small - small.width) / 2, sy);
        // The tinted copy sits on a cream panel, in the cocoa text colour.
        Image swatch(k_Small + 8, k_Small + 8);
        Fill(swatch, RoundedBox({0, 0}, {k_Small + 8.0, k_Small + 8.0}, 8), Hex(0xFFF4E0));
        if (s.tintable)
            for (std::size_t p = 0; p < small.px.size(); p += 4)
            {
                small.px[p] = 0x5A / 255.0;
                small.px[p + 1] = 0x34 / 255.0;
                small.px[p + 2] = 0x2A / 255.0;
            }
        Blit(swatch, small, 4 + (k_Small - small.width) / 2, 4 + (k_Small - small.height) / 2);
        Blit(sheet, swatch, cx + k_Cell - 16 - swatch.width, cy + k_Cell + 4);
    }
    return sheet;
}

} // namespace Voxloop::UiArt
