/*
 * Turns a parsed voxel model into a figure: positions around a pivot, a mesh for each voxel, a
 * sweep order and lists of neighbours. BakeFigure settles the bounds and pivot first, since the
 * positions and the ordering point are measured from them. It then uses Occupancy to tell outer
 * voxels from buried ones, picks their meshes and sorts the mesh table. OrderVoxels and
 * CreateNeighbours finish the figure in that order, because neighbour lists hold indices into the
 * voxel list and a later sort would make them point at the wrong voxels.
 */
#include "tools/voxbake/lib/FigureBake.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Voxloop::VoxBake
{

void OrderVoxels(BakedFigure& io_Figure)
{
    for (BakedVoxel& v : io_Figure.Voxels)
    {
        const glm::dvec3 d = v.position - io_Figure.OrderingSide;
        v.DistanceToSide = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // Many voxels of a grid are equally far from the point. The stable sort leaves those in the
    // model's cell order, so the result does not depend on the standard library's sort.
    std::stable_sort(io_Figure.Voxels.begin(), io_Figure.Voxels.end(),
                     [](const BakedVoxel& a, const BakedVoxel& b)
                     { return a.DistanceToSide < b.DistanceToSide; });
}

void CreateNeighbours(BakedFigure& io_Figure)
{
    std::vector<BakedVoxel>& voxels = io_Figure.Voxels;
    const std::size_t n = voxels.size();
    for (BakedVoxel& v : voxels)
    {
        v.neighbours.clear();
    }
    const double threshold = io_Figure.NeighbourDistanceTreshold;
    // Grid voxels sit on exact multiples of the voxel size; measuring the cell offset and
    // scaling once keeps a threshold equal to a neighbour distance from flipping on rounding.
    const double size = io_Figure.voxelSize;
    // Every ordered pair is tested, so the time grows with the square of the voxel count. The pair
    // j == k is not skipped: with a positive threshold a voxel is in its own list.
    for (std::size_t j = 0; j < n; ++j)
    {
        for (std::size_t k = 0; k < n; ++k)
        {
            const glm::ivec3 c = voxels[j].cell - voxels[k].cell;
            const double cells = std::sqrt(static_cast<double>(c.x * c.x + c.y * c.y + c.z * c.z));
            // The comparison is strict. A threshold of 1.5 voxel lengths takes in face neighbours
            // (1) and edge neighbours (1.414) but not corner ones (1.732); a threshold of exactly
            // 1 leaves out even face neighbours.
            if (cells * size < threshold)
            {
                voxels[j].neighbours.push_back(static_cast<int>(k));
            }
        }
    }
}

namespace
{

std::string MeshName(const PaletteEntry& i_Entry)
{
    char hex[8];
    // The mask limits the colour to six hex digits, which fit the buffer with their terminator.
    // Mesh "M" in colour 0x00FF10 becomes "M_00FF10", and a material other than "Voxel" is
    // appended.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(i_Entry.color & 0xFFFFFFu));
    std::string name = i_Entry.mesh + "_" + hex;
    if (i_Entry.material != "Voxel")
    {
        name += "_" + i_Entry.material;
    }
    return name;
}

// Filled cells of the model's grid, looked up by coordinates; outside the grid is empty.
class Occupancy
{
public:
    // The sizes must stay declared before m_Filled, whose length is computed from them. Cells are
    // not range-checked here, so they must lie inside the model's grid.
    explicit Occupancy(const VoxelModel& i_Model)
        : m_W(i_Model.width), m_H(i_Model.height), m_D(i_Model.depth),
          m_Filled(static_cast<std::size_t>(m_W) * m_H * m_D, false)
    {
        for (const ModelCell& c : i_Model.cells)
        {
            m_Filled[Index(c.x, c.y, c.z)] = true;
        }
    }
    bool Filled(int x, int y, int z) const
    {
        if (x < 0 || y < 0 || z < 0 || x >= m_W || y >= m_H || z >= m_D)
        {
            return false;
        }
        return m_Filled[Index(x, y, z)];
    }

private:
    std::size_t Index(int x, int y, int z) const
    {
        // x runs fastest, then z, then y. With width 4 and depth 3, the cell (1, 2, 1) is at (2 *
        // 3 + 1) * 4 + 1 = 29.
        return (static_cast<std::size_t>(y) * m_D + static_cast<std::size_t>(z)) * m_W +
               static_cast<std::size_t>(x);
    }
    int m_W;
    int m_H;
    int m_D;
    std::vector<bool> m_Filled;
};

} // namespace

BakedFigure BakeFigure(const VoxelModel& i_Model, const std::string& i_Source, double i_NeighbourDistance)
{
    BakedFigure fig;
    fig.name = i_Model.name;
    fig.source = i_Source;
    fig.voxelSize = i_Model.voxelSize;
    const double neighbourDistance =
        i_Model.neighbourDistance > 0.0 ? i_Model.neighbourDistance : i_NeighbourDistance;
    // The distance is given in voxel lengths and becomes a length in figure units here: 1.5 at a
    // voxel size of 0.1 gives 0.15.
    fig.NeighbourDistanceTreshold = neighbourDistance * i_Model.voxelSize;

    // Bounding box of the filled cells, in cells.
    glm::ivec3 lo(0), hi(0);
    for (std::size_t i = 0; i < i_Model.cells.size(); ++i)
    {
        const ModelCell& c = i_Model.cells[i];
        const glm::ivec3 p(c.x, c.y, c.z);
        // The first cell starts the box. Starting from the zeros above would stretch a model at x
        // 3 to 5 back to x 0.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    // The pivot in cell coordinates (cell centres are at integer coordinates).
    glm::dvec3 pivot = (glm::dvec3(lo) + glm::dvec3(hi)) * 0.5;
    if (i_Model.pivot == ePivot::Bottom)
    {
        // Half a cell below the lowest centres is their underside, so the figure stands on y = 0.
        // With the lowest layer at 2 the pivot is 1.5, and that layer's centres end up half a
        // voxel high.
        pivot.y = static_cast<double>(lo.y) - 0.5;
    }
    const double size = i_Model.voxelSize;
    // Half a cell is added on each side to get from cell centres to faces: cells 0 to 3 around a
    // pivot of 1.5 span -2 to 2 voxel lengths.
    fig.boundsMin = (glm::dvec3(lo) - 0.5 - pivot) * size;
    fig.boundsMax = (glm::dvec3(hi) + 0.5 - pivot) * size;

    if (i_Model.orderFromSide)
    {
        // Half a box beyond the named face, on the axis through the box centre: far enough
        // that the order sweeps across the model rather than spreading from one voxel.
        const glm::dvec3 centre = (fig.boundsMin + fig.boundsMax) * 0.5;
        const glm::dvec3 extent = fig.boundsMax - fig.boundsMin;
        fig.OrderingSide = centre;
        // A full extent from the centre is half a box past the face: with an extent of 4 around 0
        // and a sign of +1, the face is at 2 and the point at 4.
        fig.OrderingSide[i_Model.orderAxis] += i_Model.orderSign * extent[i_Model.orderAxis];
    }
    else
    {
        fig.OrderingSide = i_Model.orderPoint * size;
    }

    const Occupancy occupied(i_Model);

    std::vector<std::string> meshNames;
    std::vector<const PaletteEntry*> meshEntries;
    fig.Voxels.reserve(i_Model.cells.size());
    for (std::size_t i = 0; i < i_Model.cells.size(); ++i)
    {
        const ModelCell& c = i_Model.cells[i];
        static constexpr int k_Dirs[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                             {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        bool shell = false;
        for (const auto& d : k_Dirs)
        {
            // One empty face neighbour is enough to be in the shell; diagonal gaps do not count.
            // Cells on the grid's border qualify because Occupancy reports everything outside as
            // empty.
            if (!occupied.Filled(c.x + d[0], c.y + d[1], c.z + d[2]))
            {
                shell = true;
                break;
            }
        }
        // The entries found are used directly, so the palette must define every cell symbol and
        // every inner symbol it refers to.
        const PaletteEntry* entry = i_Model.FindEntry(c.symbol);
        // A buried voxel takes its entry's inner look if there is one. Only one step is made: the
        // inner entry's own inner symbol is not followed.
        if (!shell && entry->inner != 0)
        {
            entry = i_Model.FindEntry(entry->inner);
        }
        const std::string meshName = MeshName(*entry);
        // Palette entries that give the same mesh name share one slot. Until the remap below,
        // v.mesh is an index in order of first use.
        auto it = std::find(meshNames.begin(), meshNames.end(), meshName);
        if (it == meshNames.end())
        {
            meshNames.push_back(meshName);
            meshEntries.push_back(entry);
            it = meshNames.end() - 1;
        }

        BakedVoxel v;
        v.cell = glm::ivec3(c.x, c.y, c.z);
        v.position = (glm::dvec3(v.cell) - pivot) * size;
        v.sourceIndex = static_cast<int>(i);
        v.mesh = static_cast<int>(it - meshNames.begin());
        v.isInTheOuterShell = shell;
        fig.shellCount += shell ? 1 : 0;
        fig.Voxels.push_back(std::move(v));
    }

    // The mesh table is sorted by name so that palette edits that keep the look keep the file.
    std::vector<int> byName(meshNames.size());
    for (std::size_t i = 0; i < byName.size(); ++i)
    {
        byName[i] = static_cast<int>(i);
    }
    std::sort(byName.begin(), byName.end(), [&](int a, int b) { return meshNames[a] < meshNames[b]; });
    std::vector<int> remap(meshNames.size());
    for (std::size_t i = 0; i < byName.size(); ++i)
    {
        const int old = byName[i];
        // Maps old slots to sorted ones: names first used as C, A, B give byName {1, 2, 0} and
        // remap {2, 0, 1}, so voxels of C move from mesh 0 to mesh 2.
        remap[static_cast<std::size_t>(old)] = static_cast<int>(i);
        const PaletteEntry& e = *meshEntries[static_cast<std::size_t>(old)];
        fig.meshes.push_back(
            BakedMesh{meshNames[static_cast<std::size_t>(old)], e.mesh, e.material, e.color});
    }
    for (BakedVoxel& v : fig.Voxels)
    {
        v.mesh = remap[static_cast<std::size_t>(v.mesh)];
    }

    OrderVoxels(fig);
    CreateNeighbours(fig);
    return fig;
}

} // namespace Voxloop::VoxBake
