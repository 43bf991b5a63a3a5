#include "platform/assets/PlatformComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderResources.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"

#include <array>
#include <vector>

namespace vx
{

namespace
{

template <std::size_t N>
int ReadChoice(PrefabFields& io_Fields, std::string_view i_Key, const std::array<const char*, N>& i_Names,
               int i_Default)
{
    const JsonValue v = io_Fields.Optional(i_Key);
    return v ? v.AsEnumIndex(i_Names) : i_Default;
}

void ReadSplineComputer(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* computer = io_Object.AddComponent<SplineComputer>();
    Spline& spline = computer->spline();
    std::vector<glm::vec3> points;
    io_Fields.Need("points", points);
    if (points.size() < 2)
        io_Fields.Value().Child("points").Fail("at least 2 points", std::to_string(points.size()));
    spline.SetPoints(points);
    bool closed = false;
    if (io_Fields.Get("closed", closed))
        spline.SetClosed(closed);
    static constexpr std::array<const char*, 2> k_Curves = {"CatmullRom", "Linear"};
    spline.SetType(static_cast<eSplineType>(ReadChoice(io_Fields, "curve", k_Curves, 0)));
    int samples = Spline::k_DefaultSamplesPerSegment;
    if (io_Fields.Get("samplesPerSegment", samples) && samples < 1)
        io_Fields.Value()
            .Child("samplesPerSegment")
            .Fail("an integer of at least 1", std::to_string(samples));
    spline.SetSamplesPerSegment(samples);
    computer->Rebuild();
}

void ReadSplineFollower(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* follower = io_Object.AddComponent<SplineFollower>();
    float speed = follower->FollowSpeed();
    io_Fields.Get("speed", speed);
    follower->SetFollowSpeed(speed);
    bool flag = follower->IsFollowing();
    io_Fields.Get("follow", flag);
    follower->SetFollow(flag);
    flag = follower->ApplyRotation();
    io_Fields.Get("applyRotation", flag);
    follower->SetApplyRotation(flag);
    static constexpr std::array<const char*, 2> k_Directions = {"Forward", "Backward"};
    static constexpr std::array<const char*, 2> k_Wraps = {"Stop", "Loop"};
    static constexpr std::array<const char*, 2> k_Modes = {"Update", "FixedUpdate"};
    follower->SetDirection(
        static_cast<eSplineDirection>(ReadChoice(io_Fields, "direction", k_Directions, 0)));
    follower->SetWrap(static_cast<eSplineWrap>(ReadChoice(io_Fields, "wrap", k_Wraps, 0)));
    follower->SetUpdateMode(static_cast<eSplineUpdate>(ReadChoice(io_Fields, "updateMode", k_Modes, 0)));
    float distance = 0.0f;
    const bool placed = io_Fields.Get("distance", distance);
    // Giving the follower its spline resets its place, so the place follows the spline.
    io_Fields.RefWith<SplineComputer>("spline",
                                      [follower, placed, distance](SplineComputer* i_Spline)
                                      {
                                          follower->SetSpline(i_Spline);
                                          if (placed)
                                              follower->SetDistance(distance);
                                      });
    if (placed && !follower->GetSpline())
        follower->SetDistance(distance);
}

void ReadMeshRenderer(GameObject& io_Object, PrefabFields& io_Fields)
{
    RenderResources& resources = RenderResources::Current();
    MeshId mesh = RenderResources::k_CubeMesh;
    if (const JsonValue v = io_Fields.Optional("mesh"))
    {
        const std::string name = v.AsString();
        mesh = name == "Cube"     ? RenderResources::k_CubeMesh
               : name == "Quad"   ? RenderResources::k_QuadMesh
               : name == "Sphere" ? RenderResources::k_SphereMesh
                                  : resources.FindMesh(name);
        if (!mesh)
            v.Fail("\"Cube\", \"Quad\", \"Sphere\" or the name of a loaded mesh", "\"" + name + "\"");
    }
    MaterialId material = RenderResources::k_DefaultMaterial;
    if (const JsonValue v = io_Fields.Optional("material"))
    {
        // Shared by name, so a theme's recolouring reaches every object that names it.
        const std::string name = v.AsString();
        material = resources.FindMaterial(name);
        if (!material)
            material = resources.CreateMaterial(name);
    }
    auto* renderer = io_Object.AddComponent<MeshRenderer>(mesh, material);
    glm::vec4 color(1.0f);
    if (io_Fields.Get("color", color))
        renderer->SetColor(color);
}

void ReadSplineMesh(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* mesh = io_Object.AddComponent<SplineMesh>();
    TubeMesh& tube = mesh->tube();
    float radius = tube.Radius();
    if (io_Fields.Get("radius", radius) && !(radius > 0.0f))
        io_Fields.Value().Child("radius").Fail("a positive number",
                                               io_Fields.Value().Child("radius").Describe());
    tube.SetRadius(radius);
    int count = tube.Sides();
    if (io_Fields.Get("sides", count) && count < 3)
        io_Fields.Value().Child("sides").Fail("an integer of at least 3", std::to_string(count));
    tube.SetSides(count);
    count = tube.RingCount();
    if (io_Fields.Get("rings", count) && count < 1)
        io_Fields.Value().Child("rings").Fail("an integer of at least 1", std::to_string(count));
    tube.SetRingCount(count);
    glm::vec4 color(1.0f);
    if (io_Fields.Get("color", color))
        tube.SetColor(color);
    if (const JsonValue v = io_Fields.Optional("material"))
    {
        RenderResources& resources = RenderResources::Current();
        const std::string name = v.AsString();
        MaterialId material = resources.FindMaterial(name);
        if (!material)
            material = resources.CreateMaterial(name);
        mesh->SetMaterial(material);
    }
    // Without a reference the tube follows the SplineComputer of its own object.
    io_Fields.RefWith<SplineComputer>("spline",
                                      [mesh](SplineComputer* i_Spline) { mesh->SetSpline(i_Spline); });
}

} // namespace

void RegisterPlatformComponents()
{
    ComponentRegistry::Register("SplineComputer", &ReadSplineComputer);
    ComponentRegistry::Register("SplineFollower", &ReadSplineFollower);
    ComponentRegistry::Register("MeshRenderer", &ReadMeshRenderer);
    ComponentRegistry::Register("SplineMesh", &ReadSplineMesh);
}

} // namespace vx
