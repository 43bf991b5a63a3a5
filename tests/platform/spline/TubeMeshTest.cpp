/*
 * Checks the tube geometry built around a spline: ring and index counts, roundness, winding, ring
 * orientation and buffer reuse. Settings are stored by the setters, and Update then rebuilds the
 * mesh if something changed, so Mesh is read after Update. Unlike the component's draw range, a
 * clip here cuts the tube at the exact ends.
 */
#include "platform/spline/TubeMesh.h"
#include "platform/spline/Spline.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

using vx::Spline;
using vx::TubeMesh;

// A straight spline of length 10 along +X; with 11 rings the grid stands at every unit.
Spline StraightTen()
{
    Spline s;
    s.SetPoints({{0, 0, 0}, {10, 0, 0}});
    return s;
}

TubeMesh MakeTube(int i_Sides, int i_Rings, float i_Radius)
{
    TubeMesh tube;
    tube.SetSides(i_Sides);
    tube.SetRingCount(i_Rings);
    tube.SetRadius(i_Radius);
    return tube;
}

TEST(TubeMesh, ClipRangeDecidesRingsVerticesAndIndices)
{
    struct Case
    {
        float from, to;
        int rings; // exact end rings plus the grid rings strictly between them
    };
    // 0.25..0.75 has end rings at 2.5 and 7.5 plus grid rings 3 to 7, seven in all. 0.2..0.5 ends
    // on grid rings, which are not doubled: 2, 3, 4 and 5. Empty and reversed ranges give nothing.
    const Case cases[] = {
        {0.0f, 1.0f, 11}, {0.0f, 0.0f, 0}, {0.25f, 0.75f, 7}, {0.2f, 0.5f, 4},
        {0.3f, 0.3f, 0},  {0.5f, 0.2f, 0}, {0.0f, 0.05f, 2},  {0.95f, 1.0f, 2},
    };
    const Spline s = StraightTen();
    TubeMesh tube = MakeTube(8, 11, 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "clip " << c.from << ".." << c.to);
        tube.SetClipRange(c.from, c.to);
        tube.Update(s);
        const vx::MeshData& m = tube.Mesh();
        EXPECT_EQ(m.positions.size(), static_cast<std::size_t>(c.rings * 8));
        // Zero rings need their own case, since (0 - 1) * 48 converted to an unsigned size would
        // become a huge number.
        EXPECT_EQ(m.indices.size(), c.rings > 0 ? static_cast<std::size_t>((c.rings - 1) * 8 * 6) : 0u);
        EXPECT_EQ(m.Validate(), "");
        // The tube is drawn exactly between the clip ends.
        for (const glm::vec3& p : m.positions)
        {
            EXPECT_GE(p.x, c.from * 10.0f - 1e-3f);
            EXPECT_LE(p.x, c.to * 10.0f + 1e-3f);
        }
    }
}

TEST(TubeMesh, SurfaceIsRoundAndFacesOutward)
{
    const Spline s = StraightTen();
    TubeMesh tube = MakeTube(10, 11, 0.5f);
    tube.Update(s);
    const vx::MeshData& m = tube.Mesh();
    ASSERT_FALSE(m.positions.empty());
    for (std::size_t i = 0; i < m.positions.size(); ++i)
    {
        // The path is the X axis, so dropping x leaves the offset from the centre line. Its length
        // must be the radius and its direction the normal.
        const glm::vec3 radial(0.0f, m.positions[i].y, m.positions[i].z);
        EXPECT_NEAR(glm::length(radial), 0.5f, 1e-4f);
        EXPECT_NEAR(glm::dot(m.normals[i], radial / 0.5f), 1.0f, 1e-4f);
    }
    // Counter-clockwise seen from outside: every face normal points away from the axis.
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
    {
        const glm::vec3& a = m.positions[m.indices[i]];
        const glm::vec3& b = m.positions[m.indices[i + 1]];
        const glm::vec3& c = m.positions[m.indices[i + 2]];
        const glm::vec3 centre = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), glm::vec3(0, centre.y, centre.z)), 0.0f)
            << "triangle " << i / 3;
    }
}

TEST(TubeMesh, RingsStayAcrossThePathOnVerticalStretches)
{
    // Up, over and down: a frame built from a fixed "up" would flip or collapse here.
    Spline s;
    s.SetPoints({{0, 0, 0}, {0, 5, 0}, {2, 7, 0}, {4, 5, 0}, {4, 0, 0}});
    TubeMesh tube = MakeTube(8, 40, 0.3f);
    tube.SetClipRange(0.1f, 0.9f);
    tube.Update(s);
    const vx::MeshData& m = tube.Mesh();
    // Derived from the mesh because the clip decides how many of the 40 grid rings remain.
    const std::size_t rings = m.positions.size() / 8;
    ASSERT_GT(rings, 10u);
    for (std::size_t r = 0; r < rings; ++r)
    {
        glm::vec3 centre(0.0f);
        for (int j = 0; j < 8; ++j)
            centre += m.positions[r * 8 + static_cast<std::size_t>(j)] / 8.0f;
        // The average of a ring's vertices lies on the path, so the nearest place on the spline
        // gives the ring's parameter without knowing how the rings were spaced.
        const float t = s.DistanceToParameter(s.ClosestDistance(centre));
        const glm::vec3 tangent = s.Tangent(t);
        for (int j = 0; j < 8; ++j)
        {
            const glm::vec3& n = m.normals[r * 8 + static_cast<std::size_t>(j)];
            ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // 0.02 allows a tilt of about one degree between the ring and the plane across the
            // path.
            EXPECT_NEAR(glm::dot(n, tangent), 0.0f, 0.02f) << "ring " << r;
        }
    }
}

TEST(TubeMesh, ClipChangesReuseTheBuffersAndOnlyChangesRebuild)
{
    const Spline s = StraightTen();
    TubeMesh tube = MakeTube(12, 64, 0.25f);
    tube.SetClipRange(0.0f, 0.0f);
    EXPECT_TRUE(tube.Update(s));
    EXPECT_TRUE(tube.Mesh().positions.empty());
    // Taken while the tube is still empty, so the first Update must already have reserved room for
    // the full tube. Otherwise the buffers would move as the clip grows, and the loop's pointer
    // checks would fail.
    const glm::vec3* positions = tube.Mesh().positions.data();
    const std::uint32_t* indices = tube.Mesh().indices.data();
    // A tube growing along its path, one step per frame, then shrinking from the front.
    for (int i = 0; i <= 60; ++i)
    {
        tube.SetClipRange(0.0f, static_cast<float>(i) / 60.0f);
        tube.Update(s);
        tube.SetClipRange(static_cast<float>(i) / 60.0f, 1.0f);
        tube.Update(s);
        ASSERT_EQ(tube.Mesh().positions.data(), positions);
        ASSERT_EQ(tube.Mesh().indices.data(), indices);
    }
    const std::uint32_t revision = tube.Revision();
    EXPECT_FALSE(tube.Update(s));
    EXPECT_EQ(tube.Revision(), revision);
    // The loop leaves the clip at 1..1, so the mesh is empty here, but a new radius must still
    // count as a change.
    tube.SetRadius(1.0f);
    EXPECT_TRUE(tube.Update(s));
    EXPECT_NE(tube.Revision(), revision);
}

} // namespace
