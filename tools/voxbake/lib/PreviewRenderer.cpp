/*
 * Rasterises baked voxels in software into an RGBA picture, packs such pictures into a sheet and
 * writes them as PNG. RenderPreview projects the faces that can be seen onto a supersampled
 * Target, where DrawTriangle settles visibility with a depth buffer; a second pass outlines the
 * silhouette and a third averages the samples down to pixels. A negative x in Target::color marks
 * a sample nothing was drawn on, and the outline pass relies on it. ComposeSheet and WritePng take
 * finished pictures and share no state with the renderer.
 */
#include "tools/voxbake/lib/PreviewRenderer.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace Voxloop::VoxBake
{

namespace
{

// The camera looks at the model's front (-Z), right side (+X) and top; every view keeps those
// three faces of a cube the visible ones (round between 0 and 90 degrees, down above 0).
struct Camera
{
    glm::dvec3 toCamera;
    glm::dvec3 right;
    glm::dvec3 up;
};

// Builds three unit vectors at right angles. For ThreeQuarter toCamera is about (0.47, 0.34,
// -0.81) and right (0.87, 0, 0.5), whose dot product is 0.41 - 0.41 = 0; right has no y part, so
// the picture stands level.
Camera MakeCamera(ePreviewView i_View)
{
    Camera c;
    if (i_View == ePreviewView::ThreeQuarter)
    {
        const double round = glm::radians(30.0);
        const double down = glm::radians(20.0);
        c.toCamera =
            glm::dvec3(std::sin(round) * std::cos(down), std::sin(down), -std::cos(round) * std::cos(down));
        c.right = glm::dvec3(std::cos(round), 0.0, std::sin(round));
    }
    else
    {
        c.toCamera = glm::normalize(glm::dvec3(0.5792, 0.5736, -0.5792));
        c.right = glm::normalize(glm::dvec3(0.7071068, 0.0, 0.7071068));
    }
    // The operand order matters: swapped, up would point down and the picture would be upside
    // down.
    c.up = glm::normalize(glm::cross(c.right, c.toCamera));
    return c;
}

// normal counts in whole cells, so adding it to a cell index gives the neighbour that could hide
// the face; the tangents span the face's square.
struct Face
{
    glm::ivec3 normal;
    glm::dvec3 tangentA;
    glm::dvec3 tangentB;
    double light;
};

// Fixed light per visible face direction: the top brightest, the right side darkest.
const Face k_Faces[3] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1.0},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.84},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0.68},
};

constexpr double k_EdgeWidth = 0.08;  // fraction of a face edge drawn darker
constexpr double k_EdgeDarken = 0.82; // brightness of that border
constexpr double k_Margin = 0.06;     // fraction of the image left free on each side
constexpr std::uint8_t k_Background[3] = {0xF4, 0xF1, 0xEA};
// A thin dark outline round the silhouette keeps pale models readable on the background.
constexpr std::uint8_t k_Outline[3] = {0x3C, 0x3A, 0x44};

// Packs a cell into one number, 20 bits per axis, so a hash set can tell whether a neighbour is
// present. Cell (2, 0, -1) is packed as x 3, y 1, z 0.
long long CellKey(const glm::ivec3& c)
{
    // Models are far smaller than 2^20 cells a side; the offset keeps neighbours of the
    // border cells (at -1) distinct.
    const long long k = 1 << 20;
    return ((static_cast<long long>(c.y) + 1) * k + (static_cast<long long>(c.z) + 1)) * k +
           (static_cast<long long>(c.x) + 1);
}

glm::dvec2 Project(const Camera& i_Camera, const glm::dvec3& p)
{
    return {glm::dot(p, i_Camera.right), glm::dot(p, i_Camera.up)};
}

// Sample buffers of w * h entries, stored row by row from the top. A larger depth is nearer to the
// camera.
struct Target
{
    int w = 0;
    int h = 0;
    std::vector<double> depth;
    std::vector<glm::dvec3> color;
};

struct Vertex
{
    glm::dvec2 s; // target pixels
    double depth;
    glm::dvec2 uv;
};

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line through
// a and b the point p lies.
double Edge(const glm::dvec2& a, const glm::dvec2& b, const glm::dvec2& p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void DrawTriangle(Target& io_T, const Vertex& a, const Vertex& b, const Vertex& c, const glm::dvec3& i_Color)
{
    const double area = Edge(a.s, b.s, c.s);
    // A triangle without area covers no sample, and the weights below would divide by zero.
    if (std::abs(area) < 1e-12)
    {
        return;
    }
    // The box round the triangle is clipped to the target, so parts outside it leave the loops
    // short or empty instead of indexing past the buffers.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.s.x, b.s.x, c.s.x}))));
    const int x1 = std::min(io_T.w - 1, static_cast<int>(std::ceil(std::max({a.s.x, b.s.x, c.s.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.s.y, b.s.y, c.s.y}))));
    const int y1 = std::min(io_T.h - 1, static_cast<int>(std::ceil(std::max({a.s.y, b.s.y, c.s.y}))));
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            const glm::dvec2 p(x + 0.5, y + 0.5);
            // Dividing by the signed area makes the three weights positive inside the triangle
            // whichever way round its corners run; together they sum to 1.
            const double w0 = Edge(b.s, c.s, p) / area;
            const double w1 = Edge(c.s, a.s, p) / area;
            const double w2 = Edge(a.s, b.s, p) / area;
            // Shared edges of the two triangles of a face may both cover a sample; the same
            // face colour makes that harmless.
            if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0)
            {
                continue;
            }
            const double d = w0 * a.depth + w1 * b.depth + w2 * c.depth;
            const std::size_t i = static_cast<std::size_t>(y) * io_T.w + x;
            // The nearest surface wins whatever the drawing order; on a tie the sample drawn first
            // stays.
            if (d <= io_T.depth[i])
            {
                continue;
            }
            const glm::dvec2 uv = w0 * a.uv + w1 * b.uv + w2 * c.uv;
            // Distance to the closest side of the face. uv spans the whole square, so the diagonal
            // between its two triangles gets no dark line. At uv (0.05, 0.5) the distance 0.05 is
            // below k_EdgeWidth and the sample is darkened.
            const double edge = std::min({uv.x, 1.0 - uv.x, uv.y, 1.0 - uv.y});
            io_T.depth[i] = d;
            io_T.color[i] = edge < k_EdgeWidth ? i_Color * k_EdgeDarken : i_Color;
        }
    }
}

glm::dvec3 Rgb(std::uint32_t i_C)
{
    return {((i_C >> 16) & 0xFF) / 255.0, ((i_C >> 8) & 0xFF) / 255.0, (i_C & 0xFF) / 255.0};
}

} // namespace

PreviewImage RenderPreview(const BakedFigure& i_Figure, const PreviewOptions& i_Options)
{
    const int ss = std::max(1, i_Options.supersample);
    const Camera cam = MakeCamera(i_Options.view);
    Target t;
    t.w = i_Options.size * ss;
    t.h = i_Options.size * ss;
    t.depth.assign(static_cast<std::size_t>(t.w) * t.h, -std::numeric_limits<double>::infinity());
    // Drawn colours are products of values from 0 to 1, so -1 cannot be mistaken for one.
    t.color.assign(static_cast<std::size_t>(t.w) * t.h, glm::dvec3(-1.0));

    const double half = i_Figure.voxelSize * 0.5;

    // Framing: the projected corners of the whole figure's box.
    glm::dvec2 lo(std::numeric_limits<double>::max()), hi(std::numeric_limits<double>::lowest());
    // The projection is linear, so the box's extremes on screen lie at its corners. Bits 0, 1 and
    // 2 of i pick max or min for x, y and z: i = 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i)
    {
        const glm::dvec3 corner((i & 1) ? i_Figure.boundsMax.x : i_Figure.boundsMin.x,
                                (i & 2) ? i_Figure.boundsMax.y : i_Figure.boundsMin.y,
                                (i & 4) ? i_Figure.boundsMax.z : i_Figure.boundsMin.z);
        const glm::dvec2 s = Project(cam, corner);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
    }
    // The larger extent sets one scale for both axes, so nothing is stretched; the 1e-9 keeps a
    // box without extent from dividing by zero.
    const double span = std::max({hi.x - lo.x, hi.y - lo.y, 1e-9});
    // With size 256 and supersample 3 the target is 768 samples wide and the figure spans 768 *
    // 0.88, about 676 of them.
    const double scale = t.w * (1.0 - 2.0 * k_Margin) / span;
    const glm::dvec2 mid = (lo + hi) * 0.5;
    auto toPixels = [&](const glm::dvec3& p)
    {
        const glm::dvec2 s = Project(cam, p);
        // The vertical term is subtracted because image rows count downwards while the camera's up
        // points upwards.
        return glm::dvec2(t.w * 0.5 + (s.x - mid.x) * scale, t.h * 0.5 - (s.y - mid.y) * scale);
    };

    const glm::dvec3 centre = (i_Figure.boundsMin + i_Figure.boundsMax) * 0.5;
    auto isCut = [&](const BakedVoxel& v)
    {
        return i_Options.cut == ePreviewCut::FrontRightQuarter && v.position.x > centre.x &&
               v.position.z < centre.z;
    };

    // Must be complete before the first face is drawn, since a face is judged by its neighbour.
    // Cut voxels are left out of the set, so the faces they would have hidden get drawn.
    std::unordered_set<long long> drawn;
    for (const BakedVoxel& v : i_Figure.Voxels)
    {
        if (!isCut(v))
        {
            drawn.insert(CellKey(v.cell));
        }
    }

    for (const BakedVoxel& v : i_Figure.Voxels)
    {
        if (isCut(v))
        {
            continue;
        }
        const glm::dvec3 base = Rgb(i_Figure.meshes[static_cast<std::size_t>(v.mesh)].color);
        for (const Face& f : k_Faces)
        {
            if (drawn.count(CellKey(v.cell + f.normal)) != 0)
            {
                continue;
            }
            const glm::dvec3 fc = v.position + glm::dvec3(f.normal) * half;
            Vertex q[4];
            // The corners run round the square, so 0-1-2 and 0-2-3 are its two halves.
            static constexpr double k_Corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i)
            {
                const glm::dvec3 p =
                    fc + (f.tangentA * k_Corners[i][0] + f.tangentB * k_Corners[i][1]) * half;
                q[i].s = toPixels(p);
                q[i].depth = glm::dot(p, cam.toCamera);
                q[i].uv = glm::dvec2((k_Corners[i][0] + 1) * 0.5, (k_Corners[i][1] + 1) * 0.5);
            }
            const glm::dvec3 col = base * f.light;
            DrawTriangle(t, q[0], q[1], q[2], col);
            DrawTriangle(t, q[0], q[2], q[3], col);
        }
    }

    PreviewImage img;
    img.width = i_Options.size;
    img.height = i_Options.size;
    img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
    const glm::dvec3 bg(k_Background[0] / 255.0, k_Background[1] / 255.0, k_Background[2] / 255.0);
    const glm::dvec3 outline(k_Outline[0] / 255.0, k_Outline[1] / 255.0, k_Outline[2] / 255.0);
    // Empty samples within one output pixel of a covered one become outline; the others are
    // background, left uncovered (alpha 0) for a transparent picture.
    std::vector<glm::dvec3> shaded(t.color.size());
    std::vector<std::uint8_t> covered(t.color.size(), 1);
    for (int y = 0; y < t.h; ++y)
    {
        for (int x = 0; x < t.w; ++x)
        {
            const std::size_t i = static_cast<std::size_t>(y) * t.w + x;
            if (t.color[i].x >= 0.0)
            {
                shaded[i] = t.color[i];
                continue;
            }
            bool near = false;
            // The search reads t.color and not shaded, so outline samples do not grow further
            // outline. With ss = 3 the offset (2, 2) is near enough, as 8 <= 9, while (3, 1) gives
            // 10 and is not.
            for (int dy = -ss; dy <= ss && !near; ++dy)
            {
                for (int dx = -ss; dx <= ss && !near; ++dx)
                {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < t.w && ny < t.h && dx * dx + dy * dy <= ss * ss &&
                           t.color[static_cast<std::size_t>(ny) * t.w + nx].x >= 0.0;
                }
            }
            shaded[i] = near ? outline : bg;
            covered[i] = near ? 1 : 0;
        }
    }
    for (int y = 0; y < img.height; ++y)
    {
        for (int x = 0; x < img.width; ++x)
        {
            glm::dvec3 sum(0.0);
            int hits = 0;
            for (int sy = 0; sy < ss; ++sy)
            {
                for (int sx = 0; sx < ss; ++sx)
                {
                    const std::size_t i = static_cast<std::size_t>(y * ss + sy) * t.w + (x * ss + sx);
                    // With an opaque background each sample counts, so hits reaches ss * ss and
                    // alpha comes out as 255.
                    if (!i_Options.transparentBackground || covered[i] != 0)
                    {
                        sum += shaded[i];
                        ++hits;
                    }
                }
            }
            // Transparent edges keep the colour of what covers them (straight alpha), so no
            // background colour bleeds into the fringe when the picture is scaled.
            sum /= static_cast<double>(std::max(hits, 1));
            std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            for (int k = 0; k < 3; ++k)
            {
                px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[k], 0.0, 1.0) * 255.0));
            }
            // Alpha is the covered share of the samples: 4 of 9 give 113.
            px[3] = static_cast<std::uint8_t>(std::lround(255.0 * hits / (ss * ss)));
        }
    }
    return img;
}

PreviewImage ComposeSheet(const std::vector<PreviewImage>& i_Cells, int i_Columns, int i_Gap)
{
    PreviewImage sheet;
    if (i_Cells.empty() || i_Columns < 1)
    {
        return sheet;
    }
    const int cw = i_Cells.front().width;
    const int ch = i_Cells.front().height;
    const int count = static_cast<int>(i_Cells.size());
    const int columns = std::min(i_Columns, count);
    // Rounds up, so a last row that is not full still gets its space: 7 cells in 3 columns give (7
    // + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    sheet.width = columns * cw + (columns + 1) * i_Gap;
    sheet.height = rows * ch + (rows + 1) * i_Gap;
    sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4)
    {
        sheet.rgba[i] = k_Background[0];
        sheet.rgba[i + 1] = k_Background[1];
        sheet.rgba[i + 2] = k_Background[2];
        sheet.rgba[i + 3] = 255;
    }
    for (int n = 0; n < count; ++n)
    {
        const PreviewImage& cell = i_Cells[static_cast<std::size_t>(n)];
        if (cell.width != cw || cell.height != ch)
        {
            continue; // a cell of another size has no slot; the sheet keeps its gap
        }
        // One gap comes before the first column and one after each cell. With 3 columns, cells 100
        // wide and a gap of 8, cell 4 sits in column 1 at x = 8 + 108 = 116.
        const int x0 = i_Gap + (n % columns) * (cw + i_Gap);
        const int y0 = i_Gap + (n / columns) * (ch + i_Gap);
        for (int y = 0; y < ch; ++y)
        {
            for (int x = 0; x < cw; ++x)
            {
                const std::uint8_t* src = &cell.rgba[(static_cast<std::size_t>(y) * cw + x) * 4];
                std::uint8_t* dst =
                    &sheet.rgba[(static_cast<std::size_t>(y0 + y) * sheet.width + (x0 + x)) * 4];
                // Cells may be drawn on a transparent background: blend them over the paper.
                const int a = src[3];
                for (int k = 0; k < 3; ++k)
                {
                    // Adding 127 rounds to the nearest value: 200 at alpha 128 over 244 is 56588 /
                    // 255, and (56588 + 127) / 255 gives 222 where plain division would give 221.
                    // The sheet's own alpha stays 255.
                    dst[k] = static_cast<std::uint8_t>((src[k] * a + dst[k] * (255 - a) + 127) / 255);
                }
            }
        }
    }
    return sheet;
}

bool WritePng(const PreviewImage& i_Image, const std::filesystem::path& i_Path, std::string& o_Error)
{
    // The last argument is the byte length of a row, so rgba must hold width * height * 4 bytes
    // without padding between rows.
    if (stbi_write_png(i_Path.string().c_str(), i_Image.width, i_Image.height, 4, i_Image.rgba.data(),
                       i_Image.width * 4) == 0)
    {
        o_Error = i_Path.string() + ": expected a writable PNG file, found the write failing";
        return false;
    }
    return true;
}

} // namespace Voxloop::VoxBake
