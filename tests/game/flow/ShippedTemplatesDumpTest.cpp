// Every shipped template the game instantiates, written out as canonical text: each object's
// path, active flag and local pose, and each component's template-set fields (references as
// paths inside the template). The text must match the golden file beside this test, so a change
// in how templates are read or copied shows up as a diff; and a copy made by Instantiate must
// write out exactly as its template (references re-pointed into the copy).
// Regenerate after an intended content change: VOXLOOP_UPDATE_GOLDEN=1 tests_game
// --gtest_filter='ShippedTemplateDump*'
#include "game/economy/Coin.h"
#include "game/economy/ConstructionTarget.h"
#include "game/economy/Finish.h"
#include "game/economy/Grinder.h"
#include "game/economy/PileTop.h"
#include "game/economy/Star.h"
#include "game/flow/Level.h"
#include "game/flow/Startup.h"
#include "game/track/EndSlide.h"
#include "game/track/LoopPart.h"
#include "game/track/Target.h"
#include "game/track/TubePathNode.h"
#include "game/track/TurretActivator.h"
#include "game/track/Voxel.h"
#include "game/track/VoxelDropper.h"
#include "game/turrets/Bullet.h"
#include "game/turrets/DisableTapVFX.h"
#include "game/turrets/HitParticle.h"
#include "game/turrets/Turret.h"
#include "game/turrets/TurretBarrel.h"
#include "game/turrets/TurretVisual.h"
#include "platform/assets/Prefab.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/TriggerProbe.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderResources.h"
#include "platform/render/VoxelBatchRenderer.h"
#include "platform/spline/SplineComputer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplineMesh.h"
#include "sdk/core/PoolType.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace Voxloop
{
namespace
{

namespace fs = std::filesystem;

// The golden file is in the source tree, so regenerating it changes the working copy directly.
const char* const k_Golden = VOXLOOP_SOURCE_DIR "/tests/game/flow/ShippedTemplates.golden.txt";
// Folders of templates the game instantiates (pools, turrets, the level, reveal figures).
const char* const k_TemplateFolders[] = {"LevelTemplates", "PoolTemplates", "RevealModels",
                                         "TurretTemplates"};

std::string Number(double i_Value)
{
    char buffer[32];
    // Six significant digits hide float noise: 0.1f widened to double is 0.100000001490116 and
    // prints as 0.1. Negative zero compares equal to 0.0 and is replaced, so it prints as 0 and
    // not -0.
    std::snprintf(buffer, sizeof buffer, "%.6g", i_Value == 0.0 ? 0.0 : i_Value);
    return buffer;
}

std::string Text(const glm::vec3& i_V)
{
    return "(" + Number(i_V.x) + ", " + Number(i_V.y) + ", " + Number(i_V.z) + ")";
}

std::string Text(const glm::vec4& i_V)
{
    return "(" + Number(i_V.x) + ", " + Number(i_V.y) + ", " + Number(i_V.z) + ", " + Number(i_V.w) + ")";
}

std::string Text(const glm::quat& i_Q)
{
    // The real part w comes first, so the identity rotation reads (1, 0, 0, 0).
    return "(" + Number(i_Q.w) + ", " + Number(i_Q.x) + ", " + Number(i_Q.y) + ", " + Number(i_Q.z) + ")";
}

// Climbs from the object to the root collecting names, then joins them in reverse: the root itself
// is "." and a voxel two levels down might be "./Root/Voxel 3". A null object, or one whose
// ancestors do not include the root, gives "<outside>".
std::string PathBelow(const vx::GameObject& i_Root, const vx::GameObject* i_Object)
{
    std::vector<std::string> parts;
    for (const vx::GameObject* at = i_Object; at;
         at = at->transform()->Parent() ? at->transform()->Parent()->gameObject() : nullptr)
    {
        // Tested before the name is stored, so the root's own name never enters a path, and a copy
        // with another root name still gives the same paths.
        if (at == &i_Root)
        {
            std::string path = ".";
            for (auto it = parts.rbegin(); it != parts.rend(); ++it)
                path += "/" + *it;
            return path;
        }
        parts.push_back(at->Name());
    }
    return "<outside>";
}

std::string Checksum(const std::string& i_Text)
{
    std::uint64_t hash = 1469598103934665603ull;
    // Each byte is XORed in and then multiplied with 64-bit wraparound, so the order of the text
    // matters as well as its content. Without the unsigned cast, bytes above 127 could be
    // sign-extended and give another result where char is signed. Changing either constant changes
    // every checksum in the golden file.
    for (char c : i_Text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

// Long lists (voxel orders, neighbours) are written as their length and a checksum of their text.
std::string Shorten(const std::vector<std::string>& i_Items)
{
    std::string joined;
    for (std::size_t i = 0; i < i_Items.size(); ++i)
        joined += (i ? ", " : "") + i_Items[i];
    // Twelve items are still written out; thirteen become "[13 items, fnv ...]", which shows that
    // a list changed but not where.
    if (i_Items.size() <= 12)
        return "[" + joined + "]";
    return "[" + std::to_string(i_Items.size()) + " items, fnv " + Checksum(joined) + "]";
}

// Writes "key: value" lines for the fields it is handed, in the order handed.
class FieldDump
{
public:
    FieldDump(const vx::GameObject& i_Root, std::ostringstream& io_Out) : m_Root(i_Root), m_Out(io_Out) {}

    // This is the call a component's Fields method makes for each of its fields. Extra arguments
    // after the value are accepted and ignored. The value's type selects a Value overload, and a
    // type that fits none stops the build instead of dropping the field. Reordering a Fields list
    // changes the golden text.
    template <class T, class... Spec>
    void operator()(const char* i_Key, const T& i_Value, const Spec&...)
    {
        m_Out << " " << i_Key << "=" << Value(i_Value) << ";";
    }

    // A component is written as the path of the object it is on, so a reference to an object and
    // one to a component on that object read the same.
    std::string Ref(const vx::Object* i_Object) const
    {
        if (!i_Object)
            return "null";
        if (const auto* go = dynamic_cast<const vx::GameObject*>(i_Object))
            return "@" + PathBelow(m_Root, go);
        if (const auto* c = dynamic_cast<const vx::Component*>(i_Object))
            return "@" + PathBelow(m_Root, c->gameObject());
        return "?";
    }
    // Being a non-template, this overload is preferred to the T* template below for transforms.
    std::string Value(vx::Transform* i_T) const
    {
        return i_T ? "@" + PathBelow(m_Root, i_T->gameObject()) : "null";
    }
    template <class T>
    std::string Value(T* i_P) const
    {
        return Ref(i_P);
    }
    template <class T>
    std::string Value(const vx::Handle<T>& i_H) const
    {
        return Ref(i_H.RawPtr());
    }
    std::string Value(const std::string& i_S) const { return i_S; }
    std::string Value(bool i_B) const { return i_B ? "true" : "false"; }
    std::string Value(int i_I) const { return std::to_string(i_I); }
    std::string Value(std::uint32_t i_I) const { return std::to_string(i_I); }
    std::string Value(float i_F) const { return Number(i_F); }
    std::string Value(const glm::vec3& i_V) const { return Text(i_V); }
    std::string Value(const glm::vec4& i_V) const { return Text(i_V); }
    std::string Value(TavroGamesSDKSlim::ePoolType i_Kind) const
    {
        // Written by name, so renumbering the kinds does not alter the text.
        return TavroGamesSDKSlim::ToString(i_Kind);
    }
    std::string Value(const VoxelMesh& i_Mesh) const
    {
        return Text(i_Mesh.color) + (i_Mesh.present ? "" : " absent");
    }
    // A small record with a field list of its own.
    template <class T>
    requires requires(T& t, FieldDump& d) { t.Fields(d); }
    std::string Value(const T& i_Record) const
    {
        std::ostringstream out;
        // The inner dump keeps the same root, so references inside the record are still paths from
        // the template's root, but it has its own stream so that the result can be put in braces.
        FieldDump inner(m_Root, out);
        // Fields is called on a non-const object; the cast is sound only because FieldDump reads
        // the values and never assigns them.
        const_cast<T&>(i_Record).Fields(inner);
        return "{" + out.str() + " }";
    }
    template <class T>
    std::string Value(const std::vector<T>& i_List) const
    {
        std::vector<std::string> items;
        for (const T& item : i_List)
            items.push_back(Value(item));
        return Shorten(items);
    }

private:
    const vx::GameObject& m_Root;
    std::ostringstream& m_Out;
};

std::string Demangled(const vx::Component& i_C)
{
    int status = 0;
    // typeid on a reference gives the component's actual class, and the demangled name includes
    // its namespace, so renaming or moving a class changes the golden text. The buffer comes from
    // malloc, hence std::free as the deleter. If demangling fails, the raw type name is written.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(i_C).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(i_C).name();
}

std::string MaterialName(vx::MaterialId i_Id)
{
    const vx::Material* m = vx::RenderResources::Current().Material(i_Id);
    // The quotes keep a material that happens to be called none apart from a missing one.
    return m ? "\"" + m->Name() + "\"" : "none";
}

// Engine components through their getters.
bool DumpPlatform(const vx::Component& i_C, FieldDump& d)
{
    if (const auto* r = dynamic_cast<const vx::MeshRenderer*>(&i_C))
    {
        d("mesh", static_cast<int>(r->Mesh().value));
        d("material", MaterialName(r->SharedMaterial()));
        d("color", r->Color());
        return true;
    }
    if (const auto* b = dynamic_cast<const vx::VoxelBatchRenderer*>(&i_C))
    {
        d("mesh", static_cast<int>(b->Mesh().value));
        d("material", MaterialName(b->Material()));
        d("voxelSize", b->VoxelSize());
        std::vector<std::string> items;
        // Visible voxels carry no mark and only hidden ones get a suffix. With more than twelve
        // voxels the whole list shrinks to a count and a checksum.
        for (const vx::VoxelInstance& v : b->Voxels())
            items.push_back(Text(v.localPosition) + " " + Number(v.scale) + " " + Text(v.color) +
                            (v.visible ? "" : " hidden"));
        d("voxels", Shorten(items));
        return true;
    }
    if (const auto* s = dynamic_cast<const vx::SplineComputer*>(&i_C))
    {
        d("points", s->spline().Points());
        d("closed", s->spline().IsClosed());
        d("curve", static_cast<int>(s->spline().Type()));
        d("samplesPerSegment", s->spline().SamplesPerSegment());
        return true;
    }
    if (const auto* f = dynamic_cast<const vx::SplineFollower*>(&i_C))
    {
        d("speed", f->FollowSpeed());
        d("follow", f->IsFollowing());
        d("applyRotation", f->ApplyRotation());
        d("direction", static_cast<int>(f->Direction()));
        d("wrap", static_cast<int>(f->Wrap()));
        d("updateMode", static_cast<int>(f->UpdateMode()));
        d("distance", f->Distance());
        d("spline", f->GetSpline());
        return true;
    }
    if (const auto* m = dynamic_cast<const vx::SplineMesh*>(&i_C))
    {
        d("radius", m->tube().Radius());
        d("sides", m->tube().Sides());
        d("rings", m->tube().RingCount());
        d("color", m->tube().Color());
        d("spline", m->GetSpline());
        return true;
    }
    if (const auto* v = dynamic_cast<const vx::TriggerVolume*>(&i_C))
    {
        d("shape", static_cast<int>(v->Shape()));
        d("center", v->Center());
        d("size", v->Size());
        d("radius", v->Radius());
        return true;
    }
    if (const auto* p = dynamic_cast<const vx::TriggerProbe*>(&i_C))
    {
        d("center", p->Center());
        d("radius", p->Radius());
        return true;
    }
    if (const auto* e = dynamic_cast<const vx::ParticleEmitter*>(&i_C))
    {
        const vx::ParticleBurstSettings& s = e->Settings();
        d("count", s.count);
        // Pairs of limits are packed into a vector to reuse its format, so speeds from 1 to 3 read
        // (1, 3, 0); the last number has no meaning.
        d("speed", glm::vec3(s.speedMin, s.speedMax, 0.0f));
        d("lifetime", glm::vec3(s.lifetimeMin, s.lifetimeMax, 0.0f));
        d("colorStart", s.colorStart);
        d("colorEnd", s.colorEnd);
        d("size", glm::vec3(s.sizeStart, s.sizeEnd, 0.0f));
        d("spreadAngle", s.spreadAngle);
        d("gravity", s.gravity);
        d("mesh", static_cast<int>(s.mesh.value));
        d("playOnEnable", e->PlayOnEnable());
        d("unscaledTime", e->UseUnscaledTime());
        return true;
    }
    // False passes the component on to DumpGame. One that neither function knows still appears, as
    // its type name with empty braces, so its presence is compared but its fields are not.
    return false;
}

template <class T>
bool DumpFieldsOf(const vx::Component& i_C, FieldDump& d)
{
    // The cast also matches classes derived from T, so their fields are written through the Fields
    // method of T.
    const auto* t = dynamic_cast<const T*>(&i_C);
    if (!t)
        return false;
    const_cast<T*>(t)->Fields(d);
    return true;
}

// The chain stops at the first type that matches, so a component is written once. A new game
// component has to be added here before its fields take part in the comparison, and a class
// derived from a listed one has to come before its base.
void DumpGame(const vx::Component& i_C, FieldDump& d)
{
    (void)(DumpFieldsOf<Level>(i_C, d) || DumpFieldsOf<LoopPart>(i_C, d) ||
           DumpFieldsOf<TubePathNode>(i_C, d) || DumpFieldsOf<Target>(i_C, d) ||
           DumpFieldsOf<Voxel>(i_C, d) || DumpFieldsOf<VoxelDropper>(i_C, d) ||
           DumpFieldsOf<EndSlide>(i_C, d) || DumpFieldsOf<TurretActivator>(i_C, d) ||
           DumpFieldsOf<Turret>(i_C, d) || DumpFieldsOf<TurretVisual>(i_C, d) ||
           DumpFieldsOf<TurretBarrel>(i_C, d) || DumpFieldsOf<Bullet>(i_C, d) ||
           DumpFieldsOf<HitParticle>(i_C, d) || DumpFieldsOf<Grinder>(i_C, d) || DumpFieldsOf<Coin>(i_C, d) ||
           DumpFieldsOf<ConstructionTarget>(i_C, d) || DumpFieldsOf<Finish>(i_C, d) ||
           DumpFieldsOf<PileTop>(i_C, d) || DumpFieldsOf<Star>(i_C, d));
}

// Writes one line for the object, one for each of its components, then its children in order,
// depth first. Inactive objects and disabled components are written too, marked as such.
void DumpObject(const vx::GameObject& i_Root, const vx::GameObject& i_Object, std::ostringstream& io_Out)
{
    const vx::Transform* t = i_Object.transform();
    io_Out << PathBelow(i_Root, &i_Object) << " active=" << (i_Object.ActiveSelf() ? 1 : 0)
           << " pos=" << Text(t->LocalPosition()) << " rot=" << Text(t->LocalRotation())
           << " scale=" << Text(t->LocalScale()) << "\n";
    FieldDump d(i_Root, io_Out);
    for (const auto& c : i_Object.Components())
    {
        io_Out << "  " << Demangled(*c) << (c->Enabled() ? "" : " disabled") << " {";
        if (!DumpPlatform(*c, d))
            DumpGame(*c, d);
        io_Out << " }\n";
    }
    // Hundreds of voxel objects: the first few in full, the rest as a checksum of their text.
    const std::size_t k_Shown = 4, k_Many = 24;
    const std::size_t n = t->ChildCount();
    std::ostringstream rest;
    // With 24 children all are written in full; with 25 the first four are, and the other 21 go to
    // a side stream with everything below them. Only the checksum of that stream reaches the
    // output, so a change deep inside a folded child still alters the text.
    for (std::size_t i = 0; i < n; ++i)
        DumpObject(i_Root, *t->Child(i)->gameObject(), n > k_Many && i >= k_Shown ? rest : io_Out);
    if (n > k_Many)
        io_Out << "  ... " << n - k_Shown << " more children, fnv " << Checksum(rest.str()) << "\n";
}

std::string Dump(const vx::GameObject& i_Root)
{
    std::ostringstream out;
    DumpObject(i_Root, i_Root, out);
    return out.str();
}

std::vector<std::string> ShippedTemplateNames()
{
    std::vector<std::string> names;
    for (const char* folder : k_TemplateFolders)
        for (const auto& entry : fs::directory_iterator(fs::path(VOXLOOP_ASSETS_DIR) / folder))
            if (entry.path().extension() == ".json")
                names.push_back(std::string(folder) + "/" + entry.path().stem().string());
    // Directory iteration has no fixed order, so without the sort the golden text could differ
    // between machines. Files directly inside each folder are listed, but not those in subfolders.
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedTemplateDump : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test looks up templates
        // after a failed preparation.
        ASSERT_TRUE(PrepareAssets(m_World, VOXLOOP_ASSETS_DIR, error)) << error;
    }

    vx::World m_World;
};

TEST_F(ShippedTemplateDump, EveryTemplateReadsToTheGoldenText)
{
    std::string text;
    // A heading line with the template's name precedes each dump, which tells a reader of the diff
    // where a changed line belongs.
    for (const std::string& name : ShippedTemplateNames())
        text += "== " + name + "\n" + Dump(*vx::PrefabLibrary::Current().Template(name));

    // The variable only has to exist; its value is not read, so setting it to 0 also rewrites the
    // file. Such a run compares nothing and is reported as skipped, not passed.
    if (std::getenv("VOXLOOP_UPDATE_GOLDEN"))
    {
        std::ofstream(k_Golden, std::ios::binary) << text;
        GTEST_SKIP() << "wrote " << k_Golden;
    }
    std::ifstream in(k_Golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << k_Golden << " (VOXLOOP_UPDATE_GOLDEN=1 writes it)";
    // Binary mode here and in the writing branch keeps line ends untranslated, so the texts
    // compare byte for byte. The extra parentheses stop the declaration from being parsed as a
    // function.
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text == golden)
        return;
    // Name the first line that differs rather than printing megabytes.
    std::istringstream a(text), b(golden);
    std::string la, lb;
    int line = 0;
    while (true)
    {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool gb = static_cast<bool>(std::getline(b, lb));
        ++line;
        // Stops at the first difference, or when either text runs out, so the loop always ends. A
        // text that is merely shorter is reported as "<end>" against the other's next line; line
        // numbers start at 1.
        if (!ga || !gb || la != lb)
        {
            ADD_FAILURE() << "line " << line << " differs\n  read:   " << (ga ? la : "<end>")
                          << "\n  golden: " << (gb ? lb : "<end>");
            return;
        }
    }
}

TEST_F(ShippedTemplateDump, AnInstantiatedCopyWritesOutAsItsTemplate)
{
    for (const std::string& name : ShippedTemplateNames())
    {
        const vx::GameObject* prefab = vx::PrefabLibrary::Current().Template(name);
        // Copied into a template, so that nothing wakes and changes what it was given.
        vx::GameObject* holder = m_World.CreateTemplate("Holder");
        vx::GameObject* copy = m_World.Instantiate(prefab, holder->transform());
        ASSERT_NE(copy, nullptr) << name;
        // Each dump measures paths from its own root. A reference in the copy that still pointed
        // into the template would never meet the copy's root on the way up, would read
        // "<outside>", and so would not match.
        EXPECT_EQ(Dump(*copy), Dump(*prefab)) << name;
        m_World.Destroy(holder);
        // Destroyed objects are flushed on each pass, so copies of large templates do not pile up
        // in the world while the loop runs.
        m_World.FlushDestroyed();
    }
}

} // namespace
} // namespace Voxloop
