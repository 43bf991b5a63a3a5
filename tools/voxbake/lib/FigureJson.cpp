/*
 * Builds the JSON text for a baked figure by appending to one string. WriteFigureJson walks the
 * figure once, header fields first, then meshes, then voxels, and sends strings through Quote,
 * coordinates through Vec and fractional values through FormatNumber. It only reads the figure, so
 * voxel order, neighbour lists and mesh indices must be final before the call.
 */
#include "tools/voxbake/lib/FigureJson.h"

#include <cmath>
#include <cstdio>

namespace Voxloop::VoxBake
{

// Rounds before testing the sign, so -0.00004 becomes -0.0, is folded and prints as "0.0".
std::string FormatNumber(double i_Value)
{
    double v = std::round(i_Value * 10000.0) / 10000.0;
    if (v == 0.0)
    {
        v = 0.0; // folds -0.0
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s(buf);
    // Stops at the digit right after the point: "1.0000" shrinks to "1.0" and "-0.2500" to
    // "-0.25".
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.')
    {
        s.pop_back();
    }
    return s;
}

namespace
{

// Bytes from 0x80 up pass through unchanged, so UTF-8 text survives.
std::string Quote(const std::string& i_S)
{
    std::string out = "\"";
    for (char c : i_S)
    {
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: a byte such as 0xC3 would be negative there
            // and be taken for a control character.
            if (static_cast<unsigned char>(c) < 0x20)
            {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            }
            else
            {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string Vec(const glm::dvec3& i_V)
{
    // Appended piece by piece: GCC 12 at -O3 misreads `"x" + std::string&&` as an overlapping copy.
    std::string out = "[";
    out += FormatNumber(i_V.x);
    out += ", ";
    out += FormatNumber(i_V.y);
    out += ", ";
    out += FormatNumber(i_V.z);
    out += "]";
    return out;
}

// The result already has its JSON quotes, so it must not go through Quote. The mask holds it to
// six digits: 0x2A gives "#00002A".
std::string Color(std::uint32_t i_Rgb)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"#%06X\"", static_cast<unsigned>(i_Rgb & 0xFFFFFFu));
    return buf;
}

} // namespace

std::string WriteFigureJson(const BakedFigure& i_Figure)
{
    std::string o;
    o.reserve(256 + i_Figure.Voxels.size() * 160);
    o += "{\n";
    o += "  \"format\": " + Quote(k_FigureFormat) + ",\n";
    o += "  \"version\": " + std::to_string(k_FigureFormatVersion) + ",\n";
    o += "  \"_generatedBy\": " +
         Quote("tools/voxbake from " + i_Figure.source + "; edit the model, not this file") + ",\n";
    o += "  \"name\": " + Quote(i_Figure.name) + ",\n";
    o += "  \"_source\": " + Quote(i_Figure.source) + ",\n";
    o += "  \"voxelSize\": " + FormatNumber(i_Figure.voxelSize) + ",\n";
    o += "  \"NeighbourDistanceTreshold\": " + FormatNumber(i_Figure.NeighbourDistanceTreshold) + ",\n";
    o += "  \"OrderingSide\": " + Vec(i_Figure.OrderingSide) + ",\n";
    o += "  \"bounds\": {\"min\": " + Vec(i_Figure.boundsMin) + ", \"max\": " + Vec(i_Figure.boundsMax) +
         "},\n";
    o += "  \"_voxelCount\": " + std::to_string(i_Figure.Voxels.size()) + ",\n";
    o += "  \"_shellCount\": " + std::to_string(i_Figure.shellCount) + ",\n";
    o += "  \"meshes\": [\n";
    for (std::size_t i = 0; i < i_Figure.meshes.size(); ++i)
    {
        const BakedMesh& m = i_Figure.meshes[i];
        o += "    {\"name\": " + Quote(m.name) + ", \"shape\": " + Quote(m.shape) +
             ", \"material\": " + Quote(m.material) + ", \"color\": " + Color(m.color) + "}";
        // JSON forbids a comma after the last element.
        o += i + 1 < i_Figure.meshes.size() ? ",\n" : "\n";
    }
    o += "  ],\n";
    o += "  \"Voxels\": [\n";
    for (std::size_t i = 0; i < i_Figure.Voxels.size(); ++i)
    {
        const BakedVoxel& v = i_Figure.Voxels[i];
        // The mesh is written by name, so v.mesh must be a valid index into meshes.
        o += "    {\"position\": " + Vec(v.position) +
             ", \"CurrentSharedMesh\": " + Quote(i_Figure.meshes[static_cast<std::size_t>(v.mesh)].name) +
             ", \"isInTheOuterShell\": " + (v.isInTheOuterShell ? "true" : "false") +
             ", \"DistanceToSide\": " + FormatNumber(v.DistanceToSide) + ", \"neighbours\": [";
        for (std::size_t n = 0; n < v.neighbours.size(); ++n)
        {
            if (n > 0)
            {
                o += ", ";
            }
            // These indices hold in the output because the voxels are written in the figure's own
            // order.
            o += std::to_string(v.neighbours[n]);
        }
        o += "]}";
        o += i + 1 < i_Figure.Voxels.size() ? ",\n" : "\n";
    }
    o += "  ]\n";
    o += "}\n";
    return o;
}

} // namespace Voxloop::VoxBake
