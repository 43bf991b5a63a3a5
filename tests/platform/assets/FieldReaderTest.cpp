// One field list drives reading a component from a template, copying it in Instantiate and
// re-pointing its references into the copy.
#include "platform/assets/FieldReader.h"
#include "platform/assets/Prefab.h"
#include "platform/core/FieldRemap.h"
#include "platform/core/World.h"
#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace fieldtest
{

// The enumerators are positions in k_MoodNames, so the two must keep the same order: "Busy" is
// entry 1 and reads as eMood::Busy.
enum class eMood
{
    Calm,
    Busy,
};
inline constexpr std::array<const char*, 2> k_MoodNames = {"Calm", "Busy"};

// Sample component with a number, an enum, a raw pointer, a handle, a list of handles and a
// computed value, so that one build and one copy exercise each kind of field.
class Gadget final : public vx::ComponentT<Gadget>
{
public:
    // A friend declared here belongs to the nearest enclosing namespace, so this function has to
    // live in fieldtest itself and not in the anonymous namespace below.
    friend void RemapFields(Gadget&, const vx::ReferenceMap&);
    // A field left out of this list is neither read nor copied, as m_Hits shows. The third
    // argument is the rule for the value; k_Positive does not make its key compulsory, since the
    // inner Gadget of k_Gadget omits m_Speed and keeps 1.0, while Required rejects a missing
    // m_Pivot.
    template <class V>
    void Fields(V& v)
    {
        v("m_Speed", m_Speed, vx::k_Positive);
        v("m_Count", m_Count, vx::k_AtLeastZero);
        v("m_Mood", m_Mood, vx::Enum(k_MoodNames));
        v("m_Pivot", m_Pivot, vx::Required("a reference to the pivot"));
        v("m_Peer", m_Peer);
        v("m_Spots", m_Spots, vx::NonEmpty("a list of at least one spot"));
        // Listed so that a copy receives the value, although a template that names this key is
        // rejected.
        v("m_Cell", m_Cell, vx::k_Built);
    }
    // Has to run after the listed fields are read, because it uses m_Count: a count of 3 gives a
    // cell of 30.
    void ReadExtras(vx::PrefabFields& io_Fields)
    {
        // Built from the entry rather than read from a key of its own.
        m_Cell = m_Count * 10;
        io_Fields.Optional("note");
    }

    float Speed() const { return m_Speed; }
    int Count() const { return m_Count; }
    eMood Mood() const { return m_Mood; }
    vx::Transform* Pivot() const { return m_Pivot; }
    Gadget* Peer() const { return m_Peer.Get(); }
    const std::vector<vx::Handle<vx::GameObject>>& Spots() const { return m_Spots; }
    int Cell() const { return m_Cell; }
    // Run-time state, not in the list.
    int m_Hits = 0;

private:
    float m_Speed = 1.0f;
    int m_Count = 0;
    eMood m_Mood = eMood::Calm;
    vx::Transform* m_Pivot = nullptr;
    vx::Handle<Gadget> m_Peer;
    std::vector<vx::Handle<vx::GameObject>> m_Spots;
    int m_Cell = 0;
};

VX_COMPONENT_FIELDS(Gadget)

namespace
{

// The document is destroyed on return, while the tests go on using the object built from it.
vx::GameObject* Build(const std::string& i_Json)
{
    const vx::JsonDocument doc = vx::JsonDocument::Parse(i_Json, "t.json");
    return vx::PrefabLibrary::Current().Build("t", doc);
}

// Returns "" when the template builds, which then fails the comparison with the expected message.
std::string BuildError(const std::string& i_Json)
{
    try
    {
        Build(i_Json);
    }
    catch (const vx::AssetError& e)
    {
        return e.what();
    }
    return "";
}

// The tree is Root, Arm, Other. Reference paths start at the root of the template and "" is the
// root itself, even when written on Other. The inner Gadget gives only m_Pivot and m_Spots, so its
// remaining fields show the defaults.
const char* const k_Gadget = R"({"name": "Root", "components": [{"type": "Gadget", "m_Speed": 2.5,
    "m_Count": 3, "m_Mood": "Busy", "m_Pivot": {"ref": "Arm"}, "m_Peer": {"ref": "Arm/Other"},
    "m_Spots": [{"ref": "Arm"}, {"ref": ""}]}],
  "children": [{"name": "Arm", "children": [{"name": "Other", "components": [{"type": "Gadget",
    "m_Pivot": {"ref": ""}, "m_Spots": [{"ref": ""}]}]}]}]})";

class FieldReaderTest : public ::testing::Test
{
protected:
    // The type name in the JSON is looked up among registered components, so this must come before
    // a Build.
    void SetUp() override { vx::RegisterComponent<Gadget>("Gadget"); }
    vx::World m_World;
};

TEST_F(FieldReaderTest, ReadsValuesEnumsReferencesListsAndBuiltFields)
{
    vx::GameObject* root = Build(k_Gadget);
    const Gadget* g = root->GetComponent<Gadget>();
    vx::GameObject* arm = root->transform()->Child(0)->gameObject();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->Speed(), 2.5f);
    EXPECT_EQ(g->Count(), 3);
    EXPECT_EQ(g->Mood(), eMood::Busy);
    EXPECT_EQ(g->Pivot(), arm->transform());
    EXPECT_EQ(g->Peer(), arm->transform()->Child(0)->gameObject()->GetComponent<Gadget>());
    ASSERT_EQ(g->Spots().size(), 2u);
    EXPECT_EQ(g->Spots()[0].Get(), arm);
    EXPECT_EQ(g->Spots()[1].Get(), root);
    EXPECT_EQ(g->Cell(), 30);
    // Absent optional fields keep the code default.
    EXPECT_FLOAT_EQ(g->Peer()->Speed(), 1.0f);
    EXPECT_EQ(g->Peer()->Mood(), eMood::Calm);
}

TEST_F(FieldReaderTest, ACopyTakesTheListedFieldsPointingIntoItselfAndStartsItsRunTimeStateAfresh)
{
    vx::GameObject* prefab = Build(k_Gadget);
    // Set on the source before copying, so that the 0 expected below proves the value was not
    // carried over.
    prefab->GetComponent<Gadget>()->m_Hits = 7;
    vx::GameObject* copy = m_World.Instantiate(prefab);
    const Gadget* g = copy->GetComponent<Gadget>();
    // Looked up under the copy, so the comparisons below fail if a reference still points into the
    // prefab.
    vx::GameObject* arm = copy->transform()->Child(0)->gameObject();
    EXPECT_FLOAT_EQ(g->Speed(), 2.5f);
    EXPECT_EQ(g->Mood(), eMood::Busy);
    EXPECT_EQ(g->Cell(), 30);
    EXPECT_EQ(g->Pivot(), arm->transform());
    EXPECT_EQ(g->Peer(), arm->transform()->Child(0)->gameObject()->GetComponent<Gadget>());
    EXPECT_EQ(g->Spots()[0].Get(), arm);
    EXPECT_EQ(g->Spots()[1].Get(), copy);
    EXPECT_EQ(g->m_Hits, 0);
}

TEST_F(FieldReaderTest, MistakesNameTheFieldAndWhatWasExpected)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // Apart from the fault under test, entries supply m_Pivot and m_Spots with references to the
    // root, so that a missing compulsory field is not reported instead.
    const Case cases[] = {
        {R"({"components": [{"type": "Gadget", "m_Spots": [{"ref": ""}]}]})",
         "t.json: /components/0/m_Pivot: expected a reference to the pivot, found nothing"},
        {R"({"components": [{"type": "Gadget", "m_Pivot": {"ref": ""}, "m_Spots": []}]})",
         "t.json: /components/0/m_Spots: expected a list of at least one spot, found an empty list"},
        {R"({"components": [{"type": "Gadget", "m_Pivot": {"ref": ""}, "m_Spots": [{"ref": ""}],
             "m_Speed": 0}]})",
         "t.json: /components/0/m_Speed: expected a positive number, found number 0"},
        {R"({"components": [{"type": "Gadget", "m_Pivot": {"ref": ""}, "m_Spots": [{"ref": ""}],
             "m_Count": -1}]})",
         "t.json: /components/0/m_Count: expected a number of at least 0, found number -1"},
        {R"({"components": [{"type": "Gadget", "m_Pivot": {"ref": ""}, "m_Spots": [{"ref": ""}],
             "m_Mood": "Sleepy"}]})",
         "t.json: /components/0/m_Mood: expected one of Calm, Busy, found string \"Sleepy\""},
        // A built field is not a key of the template.
        {R"({"components": [{"type": "Gadget", "m_Pivot": {"ref": ""}, "m_Spots": [{"ref": ""}],
             "m_Cell": 4}]})",
         "t.json: /components/0/m_Cell: expected one of the known fields"},
    };
    for (const Case& c : cases)
    {
        const std::string message = BuildError(c.json);
        // Only the beginning is compared, which lets the last case stop before the list of known
        // fields. A message shorter than the expected text fails as well.
        EXPECT_EQ(message.substr(0, std::string(c.expected).size()), c.expected) << message;
    }
}

} // namespace
} // namespace fieldtest
