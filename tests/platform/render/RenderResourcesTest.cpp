// Meshes, materials and textures of a world: validation errors, named properties and the
// revisions backends cache by.
#include "platform/render/RenderResources.h"
#include "platform/core/World.h"
#include "platform/render/RenderFrame.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace
{

using namespace vx;

// Checks the data side of rendering without any renderer: the resource store each World offers as
// a service, the mesh builders, materials, and the ambient, fog and camera maths. Resources are
// created under a name and then reached through ids, and refused data yields an empty id or false
// plus a text naming the faulty element. Changes to meshes and materials raise revision counters,
// which the tests read before and after each call.
TEST(RenderResourcesTest, BuiltInsExistInEveryWorld)
{
    World world;
    RenderResources& res = world.Service<RenderResources>();
    EXPECT_EQ(res.FindMesh("Cube"), RenderResources::k_CubeMesh);
    EXPECT_EQ(res.Mesh(RenderResources::k_CubeMesh)->TriangleCount(), 12u);
    EXPECT_TRUE(res.Mesh(RenderResources::k_SphereMesh)->Validate().empty());
    EXPECT_EQ(res.FindMesh("GrowingBar"), RenderResources::k_GrowingBarMesh);
    EXPECT_EQ(res.FindMaterial("Default"), RenderResources::k_DefaultMaterial);
    // An empty id and an unknown one both resolve to null, so callers can look up a stale id and
    // check the pointer.
    EXPECT_EQ(res.Mesh(MeshId{}), nullptr);
    EXPECT_EQ(res.Material(MaterialId{999}), nullptr);
}

TEST(RenderResourcesTest, CubeFacesPointOutwardsAndWindCounterClockwise)
{
    const MeshData cube = MakeCubeMesh(2.0f);
    for (std::size_t t = 0; t < cube.indices.size(); t += 3)
    {
        const glm::vec3 a = cube.positions[cube.indices[t]], b = cube.positions[cube.indices[t + 1]],
                        c = cube.positions[cube.indices[t + 2]];
        const glm::vec3 n = cube.normals[cube.indices[t]];
        // With counter-clockwise winding the cross product of the two edges points the same way as
        // the stored normal; a flipped triangle would give a negative dot product.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f);
        // A cube of size 2 centred on the origin has its faces at distance 1, which is the
        // corner's length along the normal.
        EXPECT_NEAR(glm::dot(a, n), 1.0f, 1e-5f);
    }
}

TEST(RenderResourcesTest, BadMeshAndTextureDataAreRefusedWithTheReason)
{
    World world;
    RenderResources& res = world.Service<RenderResources>();
    std::string error;
    MeshData bad = MakeQuadMesh();
    // The quad already holds six indices, so these land at 6, 7 and 8. Only the last one, vertex 9
    // of 4, is out of range, hence "indices/8".
    bad.indices.insert(bad.indices.end(), {0, 1, 9});
    EXPECT_FALSE(res.CreateMesh("Broken", bad, &error));
    EXPECT_NE(error.find("Broken"), std::string::npos);
    EXPECT_NE(error.find("indices/8"), std::string::npos) << error;

    MeshData normals = MakeQuadMesh();
    normals.normals.pop_back();
    EXPECT_FALSE(res.CreateMesh("N", normals, &error));
    EXPECT_NE(error.find("normals: 3 for 4 vertices"), std::string::npos) << error;

    TextureData tex;
    tex.width = 2;
    tex.height = 2;
    // A 2 x 2 image with four bytes per pixel needs 16, so this is one byte short.
    tex.rgba.resize(15);
    EXPECT_FALSE(res.CreateTexture("Icon", tex, &error));
    EXPECT_NE(error.find("expected 16 bytes, found 15"), std::string::npos) << error;
    // Updating an id that was never created fails instead of creating the mesh.
    EXPECT_FALSE(res.UpdateMesh(MeshId{77}, MakeQuadMesh(), &error));

    // Blend shapes must match the vertex count, and no more are accepted than are drawn.
    MeshData shapes = MakeGrowingBarMesh();
    shapes.blendShapes[0].positionDeltas.pop_back();
    EXPECT_FALSE(res.CreateMesh("S", shapes, &error));
    EXPECT_NE(error.find("blendShapes/0 (Grow) positionDeltas: 23 for 24 vertices"), std::string::npos)
        << error;
    MeshData many = MakeGrowingBarMesh();
    // The added shapes are copies of a valid one, so only their number can be the reason for the
    // refusal.
    many.blendShapes.resize(3, many.blendShapes[0]);
    EXPECT_FALSE(res.CreateMesh("M", many, &error));
    EXPECT_NE(error.find("at most 2"), std::string::npos) << error;
}

TEST(RenderResourcesTest, GrowingBarUnfoldsFromItsMinusXEnd)
{
    const MeshData bar = MakeGrowingBarMesh();
    ASSERT_TRUE(bar.Validate().empty());
    const MeshData cube = MakeCubeMesh(1.0f);
    struct Case
    {
        float weight;
        float farthestX;
    };
    // The far end sits at -0.5 + weight: folded flat onto the fixed end at 0, at -0.25 for a
    // quarter, and at 0.5 when full.
    for (const Case& c : {Case{0.0f, -0.5f}, Case{0.25f, -0.25f}, Case{1.0f, 0.5f}})
    {
        const MeshData shown = ApplyBlendShapes(bar, &c.weight, 1);
        // Starts below every x of the bar, whose lowest is -0.5.
        float farthest = -1.0f;
        for (const glm::vec3& p : shown.positions)
            farthest = std::max(farthest, p.x);
        EXPECT_NEAR(farthest, c.farthestX, 1e-6f) << "weight " << c.weight;
        if (c.weight == 1.0f)
        {
            // Compared index by index, so the bar and the cube must list their vertices in the
            // same order.
            for (std::size_t i = 0; i < cube.positions.size(); ++i)
                EXPECT_NEAR(glm::distance(shown.positions[i], cube.positions[i]), 0.0f, 1e-6f);
        }
    }
}

TEST(RenderResourcesTest, UpdatesAndDestructionMoveRevisions)
{
    World world;
    RenderResources& res = world.Service<RenderResources>();
    const MeshId id = res.CreateMesh("Tube", MakeQuadMesh());
    const std::uint64_t r0 = res.MeshRevision(id);
    ASSERT_TRUE(res.UpdateMesh(id, MakeCubeMesh()));
    EXPECT_GT(res.MeshRevision(id), r0);
    // Once destroyed, the id resolves to null, so removal is signalled by this separate,
    // store-wide counter.
    const std::uint64_t stamp = res.DestroyStamp();
    res.DestroyMesh(id);
    EXPECT_EQ(res.Mesh(id), nullptr);
    EXPECT_GT(res.DestroyStamp(), stamp);
    EXPECT_FALSE(res.FindMesh("Tube"));
}

TEST(MaterialTest, OnlyDeclaredPropertiesOfTheRightTypeCanBeSet)
{
    Material m("Voxel", eShader::Lit);
    const std::uint64_t rev = m.Revision();
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.SetColor("_Color", glm::vec4(1, 0, 0, 1)));
    EXPECT_GT(m.Revision(), rev);

    // Refused calls must leave the revision alone, or a cache keyed on it would rebuild for
    // nothing.
    const std::uint64_t before = m.Revision();
    EXPECT_FALSE(m.SetColor("_Missing", glm::vec4(1)));
    EXPECT_FALSE(m.SetFloat("_Color", 2.0f)); // a colour is not a float
    EXPECT_FALSE(m.SetTexture("_Glossiness", TextureId{3}));
    EXPECT_EQ(m.Revision(), before);
    EXPECT_EQ(m.Color(), glm::vec4(1, 0, 0, 1));

    // Tiling and offset live in "<texture>_ST" as (tiling x, tiling y, offset x, offset y).
    EXPECT_TRUE(m.SetVector("_MainTex_ST", glm::vec4(2, 3, 0.5f, 0)));
    EXPECT_EQ(m.GetVector("_MainTex_ST"), glm::vec4(2, 3, 0.5f, 0));

    // The material stands alone here, without a resource store, so the id is kept without checking
    // that such a texture exists.
    EXPECT_TRUE(m.SetTexture("_MainTex", TextureId{4}));
    EXPECT_TRUE(m.SetTexture("_MainTex", TextureId{})); // an empty texture clears it
    EXPECT_FALSE(m.GetTexture("_MainTex"));

    Material unlit("Sky", eShader::Unlit);
    EXPECT_FALSE(unlit.HasProperty("_EmissionColor"));
    // Properties can be added beyond those the shader brings, and the value given here is what a
    // read returns until it is set.
    unlit.DeclareProperty("_Speed", eMaterialPropertyType::Float, glm::vec4(0.5f));
    EXPECT_FLOAT_EQ(unlit.GetFloat("_Speed"), 0.5f);
}

TEST(RenderEnvironmentTest, AmbientModesAndFogFactors)
{
    AmbientSettings a;
    a.skyColor = glm::vec4(1, 0, 0, 1);
    a.equatorColor = glm::vec4(0, 1, 0, 1);
    a.groundColor = glm::vec4(0, 0, 1, 1);
    a.flatColor = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    // A half intensity shows which modes use it: Skybox scales its sky colour to 0.5, while Flat
    // keeps 0.2 and Trilight keeps its full green.
    a.intensity = 0.5f;
    glm::vec3 sky, eq, ground;
    a.mode = eAmbientMode::Flat;
    a.Resolve(sky, eq, ground);
    EXPECT_EQ(sky, glm::vec3(0.2f));
    EXPECT_EQ(ground, glm::vec3(0.2f));
    a.mode = eAmbientMode::Skybox;
    a.Resolve(sky, eq, ground);
    EXPECT_EQ(sky, glm::vec3(0.5f, 0, 0));
    a.mode = eAmbientMode::Trilight;
    a.Resolve(sky, eq, ground);
    EXPECT_EQ(eq, glm::vec3(0, 1, 0));
    // Pins the enumerator's number, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(eAmbientMode::Flat), 3);

    FogSettings f;
    EXPECT_EQ(f.Factor(1000.0f), 1.0f); // off
    f.enabled = true;
    f.start = 50;
    f.end = 200;
    EXPECT_EQ(f.Factor(10.0f), 1.0f);
    // The factor is the share of the object's own colour that remains: (200 - 125) / (200 - 50) =
    // 0.5. It is held at 1 before the start and at 0 past the end.
    EXPECT_FLOAT_EQ(f.Factor(125.0f), 0.5f);
    EXPECT_EQ(f.Factor(500.0f), 0.0f);
    f.end = 50; // degenerate range: a hard edge, not a division by zero
    EXPECT_EQ(f.Factor(49.0f), 1.0f);
    EXPECT_EQ(f.Factor(51.0f), 0.0f);
    f.mode = eFogMode::Exponential;
    f.density = 0.1f;
    // Depends on density times distance only, 0.1 * 10 = 1; the start and end still set to 50 play
    // no part.
    EXPECT_NEAR(f.Factor(10.0f), std::exp(-1.0f), 1e-6f);
}

TEST(CameraDataTest, ProjectsWithPlusXOnTheRightAndRaysGoBackThroughThePixel)
{
    CameraData cam;
    cam.position = glm::vec3(0, 0, -10);
    const glm::vec2 screen(200, 400);
    const glm::vec3 centre = cam.WorldToScreen(glm::vec3(0, 0, 0), screen);
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 200.0f, 1e-3f);
    // The third component is the depth in world units along the view, and it turns negative behind
    // the camera.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.WorldToScreen(glm::vec3(1, 0, 0), screen).x, 100.0f);
    // Screen y grows downwards, so a point higher in the world gets a smaller y.
    EXPECT_LT(cam.WorldToScreen(glm::vec3(0, 1, 0), screen).y, 200.0f);
    EXPECT_LT(cam.WorldToScreen(glm::vec3(0, 0, -20), screen).z, 0.0f); // behind

    glm::vec3 origin, dir;
    cam.ScreenPointToRay(glm::vec2(150, 100), screen, origin, dir);
    // Follows the ray to the plane z = 0. Dividing by dir.z makes this work whatever the length of
    // dir, and projecting the hit must give the starting pixel again.
    const glm::vec3 hit = origin + dir * ((0.0f - origin.z) / dir.z);
    const glm::vec3 back = cam.WorldToScreen(hit, screen);
    EXPECT_NEAR(back.x, 150.0f, 1e-2f);
    EXPECT_NEAR(back.y, 100.0f, 1e-2f);

    cam.projection = eProjection::Orthographic;
    cam.orthographicSize = 5.0f;
    // The orthographic size is half the visible height, so a point 5 units up lands on the top
    // edge.
    EXPECT_NEAR(cam.WorldToScreen(glm::vec3(0, 5, 0), screen).y, 0.0f, 1e-3f);
}

} // namespace
