/*
 * Builds object trees from JSON templates and checks placement, component values, references,
 * nesting, error messages and loading by name. Most tests pass text to PrefabLibrary::Build
 * through the fixture, then call Instantiate and look at the copy; one writes files and lets the
 * library find them through the AssetStore. Probe holds the references and counts its Awake calls,
 * which shows that templates stay asleep while their copies wake. Work goes through
 * PrefabLibrary::Current(), so a World must be alive throughout.
 */
#include "platform/assets/Prefab.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/World.h"
#include "platform/json/JsonDocument.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using namespace vx;

// A component with every kind of reference a template can hold.
class Probe final : public ComponentT<Probe>
{
public:
    // Shared by all probes in the process, so SetUp sets it back to 0 before each test.
    inline static int s_Awakes = 0;

    float speed = 0.0f;
    Handle<GameObject> target;
    Transform* pivot = nullptr;
    Handle<Probe> peer;
    std::vector<Handle<GameObject>> list;

    void Awake() override { ++s_Awakes; }
    // Each reference field has to be passed to the map. One left out would still point into the
    // template after a copy; speed is a plain value and needs nothing.
    void RemapReferences(const ReferenceMap& i_Map) override
    {
        i_Map.Fix(target);
        i_Map.Fix(pivot);
        i_Map.Fix(peer);
        i_Map.FixAll(list);
    }

    // Adds the component first and then reads straight into its fields. The keys asked for here
    // are the ones a template may use, and the unknown-field message lists them in this order
    // after type, so adding or moving a call changes the text expected for "sped".
    static void Read(GameObject& io_Object, PrefabFields& io_Fields)
    {
        auto* p = io_Object.AddComponent<Probe>();
        io_Fields.Get("speed", p->speed);
        io_Fields.Ref("target", p->target);
        io_Fields.Ref("pivot", p->pivot);
        // The path names an object, and the type of the field decides what is taken from it: here
        // its Probe. An object without one is an error, as the "peer" case with a bare Body shows.
        io_Fields.Ref("peer", p->peer);
        io_Fields.RefList("list", p->list);
    }
};

class PrefabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ties the "type" string of the templates to Probe::Read, and must be done before a build
        // that uses it.
        ComponentRegistry::Register("Probe", &Probe::Read);
        Probe::s_Awakes = 0;
    }

    GameObject* Build(const std::string& i_Name, const std::string& i_Json)
    {
        // Documents are kept until the fixture goes, and holding them by pointer keeps their
        // addresses fixed as the vector grows. The name plus ".json" is what error messages show
        // as the file.
        m_Docs.push_back(std::make_unique<JsonDocument>(JsonDocument::Parse(i_Json, i_Name + ".json")));
        return PrefabLibrary::Current().Build(i_Name, *m_Docs.back());
    }
    // The AssetError message of building i_Json, or "" when it builds.
    std::string BuildError(const std::string& i_Name, const std::string& i_Json)
    {
        try
        {
            Build(i_Name, i_Json);
        }
        catch (const AssetError& e)
        {
            return e.what();
        }
        return "";
    }

    World m_World;
    // Declared after m_World and therefore destroyed before it, so the world is torn down when the
    // documents are already gone.
    std::vector<std::unique_ptr<JsonDocument>> m_Docs;
};

// Four objects: Turret, Body, Muzzle and Base, with probes on Turret and on the inactive Muzzle. A
// single number for scale applies to all three axes, while Base gives one per axis. The list mixes
// the root, an empty entry and a child.
const char* k_Turret = R"({
  "name": "Turret",
  "position": [1, 2, 3],
  "rotation": [0, 90, 0],
  "scale": 2,
  "components": [ {"type": "Probe", "speed": 4.5, "target": {"ref": "Body/Muzzle"},
                   "pivot": {"ref": "Body"}, "peer": {"ref": "Body/Muzzle"},
                   "list": [{"ref": ""}, null, {"ref": "Base"}]} ],
  "children": [
    {"name": "Body", "position": [0, 1, 0],
     "children": [ {"name": "Muzzle", "active": false, "components": [{"type": "Probe"}]} ]},
    {"name": "Base", "scale": [1, 0.5, 1]}
  ]
})";

TEST_F(PrefabTest, BuildsATemplateThatNeverWakesAndCopiesWithReferencesToTheCopy)
{
    GameObject* tpl = Build("templates/Turret", k_Turret);
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->IsTemplate());
    EXPECT_EQ(Probe::s_Awakes, 0);
    // Objects of a template are not counted as live.
    EXPECT_EQ(m_World.LiveObjectCount(), 0u);
    EXPECT_EQ(tpl->transform()->LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(tpl->transform()->LocalEuler().y, 90.0f, 1e-3f);
    EXPECT_EQ(tpl->transform()->LocalScale(), glm::vec3(2));
    GameObject* muzzle = tpl->FindChild("Body/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    EXPECT_FALSE(muzzle->ActiveSelf());
    EXPECT_EQ(tpl->FindChild("Base")->transform()->LocalScale(), glm::vec3(1, 0.5f, 1));

    GameObject* copy = PrefabLibrary::Current().Instantiate("templates/Turret");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    // The root's probe wakes; the muzzle's stays asleep under its inactive object.
    EXPECT_EQ(Probe::s_Awakes, 1);
    auto* probe = copy->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->speed, 4.5f);
    // Found under the copy, so the checks below tell references into the copy from references into
    // the template.
    GameObject* copyMuzzle = copy->FindChild("Body/Muzzle");
    EXPECT_EQ(probe->target.Get(), copyMuzzle);
    EXPECT_EQ(probe->pivot, copy->FindChild("Body")->transform());
    EXPECT_EQ(probe->peer.Get(), copyMuzzle->GetComponent<Probe>());
    ASSERT_EQ(probe->list.size(), 3u);
    EXPECT_EQ(probe->list[0].Get(), copy);
    // A null entry becomes an empty handle and keeps its place, which is why the list still has
    // three entries.
    EXPECT_FALSE(probe->list[1]);
    EXPECT_EQ(probe->list[2].Get(), copy->FindChild("Base"));
    // The template keeps pointing at its own objects.
    EXPECT_EQ(tpl->GetComponent<Probe>()->target.Get(), muzzle);
    // Turret, Body, Muzzle and Base; the inactive Muzzle counts too.
    EXPECT_EQ(m_World.LiveObjectCount(), 4u);
}

TEST_F(PrefabTest, MistakesNameTheFileThePointerAndWhatWasExpected)
{
    // The message is a beginning only. Several stop at an opening bracket or in mid-sentence, so
    // the text after that point is not checked.
    struct Case
    {
        const char* json;
        const char* message;
    };
    // These are all built under the name "t", which is what makes the entry with a nested "t" a
    // template that contains itself.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})",
         "t.json: /components/0/type: expected a registered component type ("},
        {R"({"components": [{"type": "Probe", "sped": 1}]})",
         "t.json: /components/0/sped: expected one of the known fields (type, speed, target, pivot, peer, "
         "list), "
         "found unknown field \"sped\""},
        {R"({"components": [{"type": "Probe", "speed": "fast"}]})",
         "t.json: /components/0/speed: expected number, found string"},
        {R"({"components": [{"speed": 1}]})", "t.json: /components/0/type: expected string, found nothing"},
        {R"({"children": [{"name": "A", "colour": 1}]})",
         "t.json: /children/0/colour: expected one of the known fields ("},
        {R"({"children": [{"position": [0, 0, 0]}]})",
         "t.json: /children/0/name: expected string, found nothing"},
        {R"({"position": [0, 0]})", "t.json: /position: expected "},
        {R"({"prefab": "x"})", "t.json: /prefab: expected one of the known fields ("},
        {R"({"children": {}})", "t.json: /children: expected array, found object"},
        {R"({"components": [{"type": "Probe", "target": {"ref": "Body/Nope"}}], "children": [{"name": "Body"}]})",
         "t.json: /components/0/target/ref: expected a path to an object of the template, found "
         "\"Body/Nope\" "
         "(no object at that path)"},
        {R"({"components": [{"type": "Probe", "target": {"ref": "A/"}}], "children": [{"name": "A"}]})",
         "t.json: /components/0/target/ref: expected a path to an object of the template, found \"A/\""},
        {R"({"components": [{"type": "Probe", "peer": {"ref": "Body"}}], "children": [{"name": "Body"}]})",
         "t.json: /components/0/peer/ref: expected a path to an object of the template with a "},
        {R"({"components": [{"type": "Probe", "target": "Body"}]})",
         "t.json: /components/0/target: expected a reference {\"ref\": \"path/from/the/root\"}, found "
         "string"},
        {R"({"components": [{"type": "Probe", "target": {"ref": "", "extra": 1}}]})",
         "t.json: /components/0/target/extra: expected one of the known fields (ref)"},
        {R"({"components": [{"type": "Probe", "list": [{"ref": "Q"}]}]})",
         "t.json: /components/0/list/0/ref: expected a path to an object of the template, found \"Q\""},
        {R"({"children": [{"prefab": "t"}]})",
         "t.json: /children/0/prefab: expected a template that does not contain itself, found \"t\""},
        {R"({"children": [{"prefab": "../x"}]})",
         "t.json: /children/0/prefab: expected a template resource name"},
        {R"({"components": [{"type": "SplineComputer", "points": [[0, 0, 0]]}]})",
         "t.json: /components/0/points: expected at least 2 points, found 1"},
        {R"({"components": [{"type": "SplineFollower", "wrap": "Bounce"}]})",
         "t.json: /components/0/wrap: expected one of Stop, Loop, found string \"Bounce\""},
    };
    for (const Case& c : cases)
    {
        // Adds the JSON of the case to a failure, since the checks in the loop share the same
        // lines.
        SCOPED_TRACE(c.json);
        const std::string message = BuildError("t", c.json);
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        // A failed build leaves nothing behind.
        EXPECT_FALSE(PrefabLibrary::Current().IsLoaded("t"));
    }
    // Objects already marked for destruction are dropped here, so that the count shows only what
    // failed builds really left.
    m_World.FlushDestroyed();
    EXPECT_EQ(m_World.LiveObjectCount(), 0u);
}

TEST_F(PrefabTest, NestedTemplatesAreCopiesWithOverridesAndKeepTheirOwnReferences)
{
    // Built first, because the library then knows it by name and the "prefab" entries of the cart
    // can find it without a file.
    Build("templates/Wheel", R"({
      "name": "Wheel", "scale": 0.5,
      "components": [{"type": "Probe", "target": {"ref": "Hub"}}],
      "children": [{"name": "Hub"}]
    })");
    // Left and Right override the name and position of the wheel, and Right also adds a child. The
    // cart's own paths use the overriding names and may reach inside a nested copy, as "Right/Hub"
    // does.
    GameObject* cart = Build("templates/Cart", R"({
      "components": [{"type": "Probe", "target": {"ref": "Right/Hub"}, "list": [{"ref": "Left"}, {"ref": "Right"}]}],
      "children": [
        {"prefab": "templates/Wheel", "name": "Left", "position": [-1, 0, 0]},
        {"prefab": "templates/Wheel", "name": "Right", "position": [1, 0, 0], "children": [{"name": "Cap"}]}
      ]
    })");
    // The JSON gives no name, so the root takes the last part of the resource name
    // "templates/Cart".
    EXPECT_EQ(cart->Name(), "Cart");
    GameObject* right = cart->FindChild("Right");
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->IsTemplate());
    EXPECT_EQ(right->transform()->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(right->transform()->LocalScale(), glm::vec3(0.5f)); // kept from the nested template
    EXPECT_NE(right->FindChild("Cap"), nullptr);
    // The nested copy's own reference points inside that copy, not at the wheel template.
    EXPECT_EQ(right->GetComponent<Probe>()->target.Get(), right->FindChild("Hub"));
    // Nesting copies the wheel twice, yet those copies belong to a template: they do not wake and
    // are not counted as live.
    EXPECT_EQ(Probe::s_Awakes, 0);
    EXPECT_EQ(m_World.LiveObjectCount(), 0u);

    GameObject* copy = PrefabLibrary::Current().Instantiate("templates/Cart");
    GameObject* left = copy->FindChild("Left");
    GameObject* copyRight = copy->FindChild("Right");
    auto* probe = copy->GetComponent<Probe>();
    // There are two hubs, so this also checks that the path picked the one under Right.
    EXPECT_EQ(probe->target.Get(), copyRight->FindChild("Hub"));
    ASSERT_EQ(probe->list.size(), 2u);
    EXPECT_EQ(probe->list[0].Get(), left);
    EXPECT_EQ(probe->list[1].Get(), copyRight);
    EXPECT_EQ(left->GetComponent<Probe>()->target.Get(), left->FindChild("Hub"));
    // One probe each on the cart, Left and Right.
    EXPECT_EQ(Probe::s_Awakes, 3);
    EXPECT_EQ(m_World.LiveObjectCount(), 6u); // Cart, Left, its Hub, Right, its Hub, Cap
}

TEST_F(PrefabTest, SplineFollowerIsPlacedOnTheSplineItReferences)
{
    // Path and Rider are siblings, so the reference "Path" works only because paths start at the
    // root and not at the object that holds them.
    Build("templates/Track", R"({
      "children": [
        {"name": "Path", "components": [{"type": "SplineComputer", "points": [[0,0,0],[10,0,0]], "curve": "Linear"}]},
        {"name": "Rider", "components": [{"type": "SplineFollower", "spline": {"ref": "Path"}, "speed": 2,
                                          "wrap": "Loop", "distance": 4, "applyRotation": false}]}
      ]
    })");
    GameObject* copy = PrefabLibrary::Current().Instantiate("templates/Track");
    auto* follower = copy->FindChild("Rider")->GetComponent<SplineFollower>();
    ASSERT_NE(follower, nullptr);
    // The follower must hold the spline of this copy, not the one in the template.
    EXPECT_EQ(follower->GetSpline(), copy->FindChild("Path")->GetComponent<SplineComputer>());
    EXPECT_FLOAT_EQ(follower->FollowSpeed(), 2.0f);
    EXPECT_EQ(follower->Wrap(), eSplineWrap::Loop);
    EXPECT_FLOAT_EQ(follower->Distance(), 4.0f);
    // One second at speed 2 moves the rider from 4 to 6. The line is 10 long, so the Loop wrap
    // does not come into play.
    m_World.Frame(1.0f);
    EXPECT_NEAR(follower->Distance(), 6.0f, 1e-4f);
}

// Loading by resource name from an assets folder: cached per world, nested names checked.
TEST_F(PrefabTest, LoadsByResourceNameOnceAndReportsAMissingNestedTemplateWhereItIsNamed)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("voxloop-prefab-" + std::to_string(::getpid()));
    fs::create_directories(dir / "templates");
    auto write = [&](const char* i_Name, const char* i_Text)
    {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the library reads it.
        std::ofstream(dir / i_Name) << i_Text;
    };
    write("templates/A.json", R"({"children": [{"prefab": "templates/B"}]})");
    write("templates/B.json", R"({"name": "Bee"})");
    write("templates/C.json", R"({"children": [{"prefab": "templates/Missing"}]})");
    // The store belongs to this test's world, so the root need not be put back afterwards.
    AssetStore::Current().SetRoot(dir.string());

    GameObject* a = PrefabLibrary::Current().Template("templates/A");
    EXPECT_EQ(a->Name(), "A");
    // The nested entry gives no name, so the child keeps "Bee" from its own JSON. The root A,
    // whose JSON has none, is named after its resource.
    EXPECT_NE(a->FindChild("Bee"), nullptr);
    EXPECT_EQ(PrefabLibrary::Current().Template("templates/A"), a);
    // Loading A also loaded B under its own resource name.
    EXPECT_TRUE(PrefabLibrary::Current().IsLoaded("templates/B"));
    try
    {
        PrefabLibrary::Current().Template("templates/C");
        // Reached only if nothing was thrown. It records a failure without leaving the test, so
        // the folder is still removed.
        ADD_FAILURE() << "loaded a template whose nested template is missing";
    }
    catch (const AssetError& e)
    {
        // The error is expected against C.json, at the entry that names the missing template,
        // because that is the place to correct.
        const std::string file = (dir / "templates/C.json").string();
        EXPECT_EQ(std::string(e.what()).rfind(file + ": /children/0/prefab: expected the resource name of a "
                                                     "template, found \"templates/Missing\" (no file ",
                                              0),
                  0u)
            << e.what();
    }
    // The checks above are EXPECT and not ASSERT, so a failed one still gets to this cleanup.
    fs::remove_all(dir);
}

} // namespace

namespace
{

// A world that holds several templates (each loaded template is a root of its own) frees
// every one of them exactly once as it goes.
TEST(PrefabWorld, AWorldWithManyTemplatesTearsDownCleanly)
{
    // Declared outside the inner block so that the documents outlive the world.
    std::vector<std::unique_ptr<vx::JsonDocument>> docs;
    {
        vx::World world;
        for (int i = 0; i < 5; ++i)
        {
            const std::string name = "t" + std::to_string(i);
            docs.push_back(std::make_unique<vx::JsonDocument>(
                vx::JsonDocument::Parse(R"({"children": [{"name": "A"}, {"name": "B"}]})", name + ".json")));
            vx::PrefabLibrary::Current().Build(name, *docs.back());
        }
        // Adds a live copy, so the world goes down holding both ordinary objects and five template
        // roots.
        vx::PrefabLibrary::Current().Instantiate("t3");
    }
    // There is no value to compare: the world is destroyed at the brace above, and getting here
    // without a crash is the result.
    SUCCEED();
}

} // namespace
