/*
 * Turns the component entries of a template into configured engine components. ReadComponent in
 * Prefab.cpp finds a reader by its "type" name, calls it with the object and its fields, then
 * calls Finish() on those fields. The readers add the component, take what the entry gives over
 * the defaults, and fail on the offending field when a number is out of range. A link to another
 * object's SplineComputer goes through RefWith as a callback, because the target may not have been
 * read yet.
 */
#include "platform/assets/PlatformComponents.h"
#include "platform/ui/CanvasSystem.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/FieldReader.h"
#include "platform/assets/FigureData.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/FieldRemap.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderResources.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"

#include <array>
#include <string>
#include <vector>

namespace vx
{

namespace
{

// Returns the position of the field's text in i_Names, or i_Default when the field is absent.
// Callers cast the result straight to an enum, so the order of the names must match the order of
// the enumerators: "Linear" in {"CatmullRom", "Linear"} gives 1.
template <std::size_t N>
int ReadChoice(PrefabFields& io_Fields, std::string_view i_Key, const std::array<const char*, N>& i_Names,
               int i_Default)
{
    const JsonValue v = io_Fields.Optional(i_Key);
    return v ? v.AsEnumIndex(i_Names) : i_Default;
}

void ReadSplineComputer(GameObject& io_Object, PrefabFields& io_Fields)
{
    // The component is added before its fields are checked. A failure below therefore leaves it
    // half set up, and PrefabLibrary::Build cleans up by destroying the template being built.
    auto* computer = io_Object.AddComponent<SplineComputer>();
    Spline& spline = computer->spline();
    std::vector<glm::vec3> points;
    io_Fields.Need("points", points);
    if (points.size() < 2)
        io_Fields.Value().Child("points").Fail("at least 2 points", std::to_string(points.size()));
    spline.SetPoints(points);
    bool closed = false;
    // The setter runs just when the key is present, so an absent "closed" leaves the spline's own
    // state alone.
    if (io_Fields.Get("closed", closed))
        spline.SetClosed(closed);
    static constexpr std::array<const char*, 2> k_Curves = {"CatmullRom", "Linear"};
    spline.SetType(static_cast<eSplineType>(ReadChoice(io_Fields, "curve", k_Curves, 0)));
    int samples = Spline::k_DefaultSamplesPerSegment;
    // An absent key skips the range check and passes the default on.
    if (io_Fields.Get("samplesPerSegment", samples) && samples < 1)
        io_Fields.Value()
            .Child("samplesPerSegment")
            .Fail("an integer of at least 1", std::to_string(samples));
    spline.SetSamplesPerSegment(samples);
    // Comes last so that it works from the final points, closing flag, curve type and sample
    // count. A setting added to this reader belongs above it.
    computer->Rebuild();
}

void ReadSplineFollower(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* follower = io_Object.AddComponent<SplineFollower>();
    // Speed and the two flags start from the follower's own values, so an absent field writes back
    // what was already there.
    float speed = follower->FollowSpeed();
    io_Fields.Get("speed", speed);
    follower->SetFollowSpeed(speed);
    bool flag = follower->IsFollowing();
    io_Fields.Get("follow", flag);
    follower->SetFollow(flag);
    // The variable is reused, so it must be reloaded before the next Get; otherwise an absent
    // "applyRotation" would take over the value of "follow".
    flag = follower->ApplyRotation();
    io_Fields.Get("applyRotation", flag);
    follower->SetApplyRotation(flag);
    static constexpr std::array<const char*, 2> k_Directions = {"Forward", "Backward"};
    static constexpr std::array<const char*, 2> k_Wraps = {"Stop", "Loop"};
    static constexpr std::array<const char*, 2> k_Modes = {"Update", "FixedUpdate"};
    // Unlike speed and the flags, an absent choice does not keep the follower's current value:
    // index 0 is set, which means Forward, Stop and Update.
    follower->SetDirection(
        static_cast<eSplineDirection>(ReadChoice(io_Fields, "direction", k_Directions, 0)));
    follower->SetWrap(static_cast<eSplineWrap>(ReadChoice(io_Fields, "wrap", k_Wraps, 0)));
    follower->SetUpdateMode(static_cast<eSplineUpdate>(ReadChoice(io_Fields, "updateMode", k_Modes, 0)));
    float distance = 0.0f;
    // Tells an explicit 0 from an absent field. The callback captures this flag, the distance and
    // the follower pointer by value, since it may run after this function has returned.
    const bool placed = io_Fields.Get("distance", distance);
    // Giving the follower its spline resets its place, so the place follows the spline.
    io_Fields.RefWith<SplineComputer>("spline",
                                      [follower, placed, distance](SplineComputer* i_Spline)
                                      {
                                          follower->SetSpline(i_Spline);
                                          if (placed)
                                              follower->SetDistance(distance);
                                      });
    // Covers an entry that has a distance but no spline bound at this point, where the callback
    // may never come to set it.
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
        // The lookup finds meshes that are already known by name and loads nothing, so a custom
        // mesh has to be loaded before the template that names it is read.
        mesh = resources.FindMesh(name);
        if (!mesh)
            v.Fail("\"Cube\", \"Quad\", \"Sphere\", \"GrowingBar\" or the name of a loaded mesh",
                   "\"" + name + "\"");
    }
    MaterialId material = RenderResources::k_DefaultMaterial;
    if (const JsonValue v = io_Fields.Optional("material"))
    {
        material = resources.SharedMaterial(v.AsString());
    }
    // Mesh and material are settled first because the renderer takes both on construction.
    auto* renderer = io_Object.AddComponent<MeshRenderer>(mesh, material);
    glm::vec4 color(1.0f);
    if (io_Fields.Get("color", color))
        renderer->SetColor(color);
    glm::vec2 weights(0.0f);
    if (io_Fields.Get("blendShapeWeights", weights))
    {
        // The two numbers go to blend shapes 0 and 1 in that order: [0.3, 0.7] sets shape 0 to 0.3
        // and shape 1 to 0.7. Without the field neither weight is touched.
        renderer->SetBlendShapeWeight(0, weights.x);
        renderer->SetBlendShapeWeight(1, weights.y);
    }
}

void ReadSplineMesh(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* mesh = io_Object.AddComponent<SplineMesh>();
    TubeMesh& tube = mesh->tube();
    float radius = tube.Radius();
    // The negated comparison also rejects a NaN, which a test for radius <= 0 would let through.
    if (io_Fields.Get("radius", radius) && !(radius > 0.0f))
        io_Fields.Value().Child("radius").Fail("a positive number",
                                               io_Fields.Value().Child("radius").Describe());
    tube.SetRadius(radius);
    int count = tube.Sides();
    // Three sides are the fewest that enclose an area, so a smaller count could not form a tube.
    if (io_Fields.Get("sides", count) && count < 3)
        io_Fields.Value().Child("sides").Fail("an integer of at least 3", std::to_string(count));
    tube.SetSides(count);
    // Reloaded from the tube, or an absent "rings" would take over the number of sides.
    count = tube.RingCount();
    if (io_Fields.Get("rings", count) && count < 1)
        io_Fields.Value().Child("rings").Fail("an integer of at least 1", std::to_string(count));
    tube.SetRingCount(count);
    glm::vec4 color(1.0f);
    if (io_Fields.Get("color", color))
        tube.SetColor(color);
    if (const JsonValue v = io_Fields.Optional("material"))
    {
        mesh->SetMaterial(RenderResources::Current().SharedMaterial(v.AsString()));
    }
    // Without a reference the tube follows the SplineComputer of its own object.
    io_Fields.RefWith<SplineComputer>("spline",
                                      [mesh](SplineComputer* i_Spline) { mesh->SetSpline(i_Spline); });
}

void ReadTriggerVolume(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* volume = io_Object.AddComponent<TriggerVolume>();
    static constexpr std::array<const char*, 2> k_Shapes = {"Box", "Sphere"};
    const JsonValue shape = io_Fields.Optional("shape");
    const int kind = shape ? shape.AsEnumIndex(k_Shapes) : 0;
    glm::vec3 center(0.0f);
    io_Fields.Get("center", center);
    // Just the chosen shape's own field is read. A "radius" on a box, or a "size" on a sphere, is
    // still unread when ReadComponent calls Finish().
    if (kind == 0)
    {
        glm::vec3 size(1.0f);
        io_Fields.Get("size", size);
        // Zero edges pass, so a flat box is accepted; a single negative edge is enough to fail.
        if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
            io_Fields.Value().Child("size").Fail("edge lengths of at least 0");
        volume->SetBox(center, size);
    }
    else
    {
        float radius = 0.5f;
        io_Fields.Get("radius", radius);
        if (radius < 0.0f)
            io_Fields.Value().Child("radius").Fail("a radius of at least 0");
        volume->SetSphere(center, radius);
    }
}

// The built-in shapes a particle may take.
MeshId ReadBuiltInMesh(PrefabFields& io_Fields, const char* i_Key)
{
    // A narrower list than MeshRenderer's: "GrowingBar" and loaded meshes are not accepted here.
    // An absent field picks entry 0, the cube.
    static constexpr std::array<const char*, 3> k_Meshes = {"Cube", "Quad", "Sphere"};
    const JsonValue v = io_Fields.Optional(i_Key);
    return RenderResources::Current().FindMesh(
        k_Meshes[static_cast<std::size_t>(v ? v.AsEnumIndex(k_Meshes) : 0)]);
}

void ReadParticleEmitter(GameObject& io_Object, PrefabFields& io_Fields)
{
    auto* emitter = io_Object.AddComponent<ParticleEmitter>();
    ParticleBurstSettings& s = emitter->Settings();
    // Read as a signed number because the setting is unsigned: cast unchecked, -1 would become
    // 4294967295 particles. The cast back happens after the check.
    int count = static_cast<int>(s.count);
    if (io_Fields.Get("count", count) && count < 0)
        io_Fields.Value().Child("count").Fail("a count of at least 0");
    s.count = static_cast<std::uint32_t>(count);
    // These calls write straight into the emitter's settings through the reference, so an absent
    // key keeps the value the emitter was created with.
    io_Fields.Get("speedMin", s.speedMin);
    io_Fields.Get("speedMax", s.speedMax);
    io_Fields.Get("lifetimeMin", s.lifetimeMin);
    io_Fields.Get("lifetimeMax", s.lifetimeMax);
    io_Fields.Get("colorStart", s.colorStart);
    io_Fields.Get("colorEnd", s.colorEnd);
    io_Fields.Get("sizeStart", s.sizeStart);
    io_Fields.Get("sizeEnd", s.sizeEnd);
    io_Fields.Get("spreadAngle", s.spreadAngle);
    io_Fields.Get("gravity", s.gravity);
    // Assigned whether or not the field is present, so a missing "mesh" replaces the emitter's own
    // setting with the cube.
    s.mesh = ReadBuiltInMesh(io_Fields, "mesh");
    bool flag = emitter->PlayOnEnable();
    io_Fields.Get("playOnEnable", flag);
    emitter->SetPlayOnEnable(flag);
    flag = emitter->UseUnscaledTime();
    io_Fields.Get("unscaledTime", flag);
    emitter->SetUseUnscaledTime(flag);
}

// A baked voxel model drawn as one instanced batch of cubes; its inner voxels are never seen.
void ReadVoxelModel(GameObject& io_Object, PrefabFields& io_Fields)
{
    std::string model;
    io_Fields.Need("model", model);
    float voxelSize = 1.0f;
    io_Fields.Get("voxelSize", voxelSize);
    if (!(voxelSize > 0.0f))
        io_Fields.Value().Child("voxelSize").Fail("a size above 0");
    std::string material;
    const bool named = io_Fields.Get("material", material);
    // Checked before loading so that the error points at the template's "model" field and quotes
    // the name written there.
    if (!AssetStore::Current().Exists(model))
        io_Fields.Value().Child("model").Fail("the resource name of a baked voxel model",
                                              "\"" + model + "\"");
    const FigureData data = LoadFigureData(model);

    auto* batch = io_Object.AddComponent<VoxelBatchRenderer>();
    batch->SetMesh(RenderResources::k_CubeMesh);
    // An explicit flag decides this, so a present but empty name is still looked up instead of
    // falling back to the default material.
    batch->SetMaterial(named ? RenderResources::Current().SharedMaterial(material)
                             : RenderResources::k_DefaultMaterial);
    batch->SetVoxelSize(voxelSize);
    batch->Voxels().reserve(data.voxels.size());
    // Positions are multiplied by the same size the batch was given, which keeps spacing and voxel
    // size in step: with 0.5, a voxel at (2, 0, 1) lands at (1, 0, 0.5). The size comes from the
    // template entry, not from the figure's own voxelSize, and the figure's looks are not used,
    // just its colours and outer-shell flags.
    for (const FigureVoxelData& v : data.voxels)
        batch->Voxels().push_back(VoxelInstance{v.position * voxelSize, 1.0f, v.color, v.isInTheOuterShell});
}

} // namespace

// Ties the "type" names written in templates to their readers. Renaming a key here breaks the
// templates that use it, and a type left out is reported by ReadComponent as not registered.
void RegisterPlatformComponents()
{
    ComponentRegistry::Register("SplineComputer", &ReadSplineComputer);
    ComponentRegistry::Register("SplineFollower", &ReadSplineFollower);
    ComponentRegistry::Register("MeshRenderer", &ReadMeshRenderer);
    ComponentRegistry::Register("SplineMesh", &ReadSplineMesh);
    ComponentRegistry::Register("TriggerVolume", &ReadTriggerVolume);
    // The one component registered here directly by its class, without a Read function above.
    RegisterComponent<TriggerProbe>("TriggerProbe");
    ComponentRegistry::Register("ParticleEmitter", &ReadParticleEmitter);
    ComponentRegistry::Register("VoxelModel", &ReadVoxelModel);
    RegisterUiComponents();
}

VX_COMPONENT_FIELDS(TriggerProbe)

} // namespace vx
