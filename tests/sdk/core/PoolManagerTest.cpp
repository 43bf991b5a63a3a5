/*
 * Builds pools of template copies in a bare world and checks where each copy goes: idle under its
 * type's holder, handed out by `Dequeue`, and back through `Queue` or the game reset.
 * `AvailableObjects` and `ActiveObjects` hold the two states per type, and the tests compare both
 * lists with the object tree. The manager must have its definitions before it wakes, because
 * waking builds the holders and copies. A second fixture writes JSON files to a temporary folder
 * and checks how definitions are read, how mistakes are reported and how a scene's manager is made
 * from them.
 */
#include "sdk/core/PoolManager.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Prefab.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/World.h"
#include "platform/json/AssetError.h"
#include "sdk/core/GameManagerBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{

using namespace TavroGamesSDKSlim;
using vx::GameObject;

// Counts what the pooled copies live through.
class PooledProbe final : public vx::ComponentT<PooledProbe>
{
public:
    // Shared by all probes, so one number sums over each pooled copy; the fixture resets both
    // because statics outlive a test.
    inline static int s_Enables = 0;
    inline static int s_Disables = 0;
    void OnEnable() override { ++s_Enables; }
    void OnDisable() override { ++s_Disables; }
};

class PoolManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PooledProbe::s_Enables = 0;
        PooledProbe::s_Disables = 0;
    }

    // The template carries a probe and one child. Each copy therefore adds two live objects to the
    // world, which the growth test counts on.
    vx::Handle<GameObject> MakeTemplate(const char* i_Name)
    {
        GameObject* t = m_World.CreateTemplate(i_Name);
        t->AddComponent<PooledProbe>();
        m_World.CreateTemplateChild("Part", t);
        return vx::Handle<GameObject>(t);
    }
    // Leaves the other fields at their defaults, so the definition uses one template and not a
    // list.
    static PoolConfig Single(vx::Handle<GameObject> i_Template, int i_Count)
    {
        PoolConfig c;
        c.Template = i_Template;
        c.InitialQuantity = i_Count;
        return c;
    }

    // The manager as a scene sets it up: definitions first, then it wakes.
    PoolManager* MakeManager(const std::function<void(PoolManager&)>& i_Define)
    {
        GameObject* go = m_World.CreateObject("PoolManager");
        // Adding the component to an active object would let it wake before `i_Define` has filled
        // in the definitions, and it would build nothing from them.
        go->SetActive(false);
        auto* pools = go->AddComponent<PoolManager>();
        i_Define(*pools);
        go->SetActive(true);
        return pools;
    }

    // Destroyed objects can stay in the tree until a later frame, so those already marked are left
    // out; the names returned are the children that will remain, in sibling order.
    static std::vector<std::string> ChildNames(const GameObject* i_Object)
    {
        std::vector<std::string> out;
        for (const vx::Transform* c : i_Object->transform()->Children())
            if (!c->gameObject()->IsPendingDestroy())
                out.push_back(c->gameObject()->Name());
        return out;
    }
    // The entry found is used without a test, so the type must be one the manager has a pool for.
    // The same holds for `InUse`.
    static std::size_t Idle(PoolManager& i_Pools, ePoolType i_Type)
    {
        return i_Pools.AvailableObjects.Find(i_Type)->List.size();
    }
    static std::size_t InUse(PoolManager& i_Pools, ePoolType i_Type)
    {
        return i_Pools.ActiveObjects.Find(i_Type)->List.size();
    }

    vx::World m_World;
};

// Covers three shapes of definition: one template, a list with a gap, and no template. Holders
// follow the order of definition, and the last one exists although its pool is empty.
TEST_F(PoolManagerTest, PreBuildsHoldersNamedAfterTheTypesWithHiddenCopiesPerPass)
{
    auto coin = MakeTemplate("CoinTemplate");
    auto burger = MakeTemplate("BurgerTemplate");
    auto donut = MakeTemplate("DonutTemplate");
    PoolManager* pools = MakeManager(
        [&](PoolManager& p)
        {
            p.PoolItemsDefinition.Set(ePoolType::Coin, Single(coin, 3));
            PoolConfig list;
            list.UseList = true;
            list.TemplateList = {burger, {}, donut};
            // For a list this counts passes over the whole list, not copies: two passes over two
            // usable templates give four copies, and both copies of a pass share its number.
            list.InitialQuantity = 2;
            p.PoolItemsDefinition.Set(ePoolType::Burger, list);
            p.PoolItemsDefinition.Set(ePoolType::Bullet, Single({}, 4)); // no template: an empty pool
        });
    EXPECT_EQ(PoolManager::Instance(), pools);

    GameObject* holder = pools->PoolHolder.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Name(), "Pool Holder");
    EXPECT_EQ(holder->transform()->Parent(), pools->transform());
    EXPECT_EQ(ChildNames(holder), (std::vector<std::string>{"Coin", "Burger", "Bullet"}));
    GameObject* coinHolder = pools->PoolHolderType.Find(ePoolType::Coin)->Get();
    EXPECT_EQ(ChildNames(coinHolder),
              (std::vector<std::string>{"Coin Pool 0", "Coin Pool 1", "Coin Pool 2"}));
    // Passes of the whole list, empty entries skipped: 2 passes x 2 templates.
    EXPECT_EQ(ChildNames(pools->PoolHolderType.Find(ePoolType::Burger)->Get()),
              (std::vector<std::string>{"Burger Pool 0", "Burger Pool 0", "Burger Pool 1", "Burger Pool 1"}));
    EXPECT_EQ(Idle(*pools, ePoolType::Bullet), 0u);
    for (ePoolType type : {ePoolType::Coin, ePoolType::Burger})
    {
        // A pre-built copy counts as idle, so nothing is in use until the first `Dequeue`.
        EXPECT_EQ(InUse(*pools, type), 0u);
        for (const auto& h : pools->AvailableObjects.Find(type)->List)
        {
            EXPECT_FALSE(h->ActiveSelf());
            EXPECT_FALSE(h->IsTemplate());
        }
    }

    // Last in, first out: the first hand-out is the copy of the last pass.
    GameObject* first = pools->Dequeue(ePoolType::Coin);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Coin Pool 2");
    // Handing out moves the copy between the lists: three idle become two idle and one in use.
    EXPECT_EQ(Idle(*pools, ePoolType::Coin), 2u);
    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 1u);
}

// Follows the three forms of a hand-out: with no placement, with position, scale and parent, and
// hidden. Optional arguments left empty or null keep the copy under its holder.
TEST_F(PoolManagerTest, ADequeuedObjectComesEnabledPlacedAsAskedAndStaysTheCallersUntilReturned)
{
    auto coin = MakeTemplate("CoinTemplate");
    PoolManager* pools =
        MakeManager([&](PoolManager& p) { p.PoolItemsDefinition.Set(ePoolType::Coin, Single(coin, 2)); });
    // Each pre-built copy woke enabled under its holder and was then hidden.
    EXPECT_EQ(PooledProbe::s_Enables, 2);
    EXPECT_EQ(PooledProbe::s_Disables, 2);

    GameObject* go = pools->Dequeue(ePoolType::Coin);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->ActiveInHierarchy());
    EXPECT_TRUE(go->GetComponent<PooledProbe>()->IsActiveAndEnabled());
    // The third enable comes from the hand-out itself, after the two from building.
    EXPECT_EQ(PooledProbe::s_Enables, 3);
    // No parent given: it stays under its holder.
    EXPECT_EQ(go->transform()->Parent(), pools->PoolHolderType.Find(ePoolType::Coin)->Get()->transform());

    // A given position is a world position even with a parent (placed before re-parenting).
    GameObject* parent = m_World.CreateObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale(glm::vec3(2));
    // The parent sits at x = 10 with scale 2, so treating the position as local would put the copy
    // at 10 + 2 * 1 = 12 instead of 1. The scale is a world value too: 0.5 is asked for and read
    // back, not 1.
    GameObject* placed = pools->Dequeue(ePoolType::Coin, glm::vec3(1, 2, 3), std::nullopt, glm::vec3(0.5f),
                                        parent->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->Parent(), parent->transform());
    const glm::vec3 p = placed->transform()->Position();
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
    EXPECT_NEAR(placed->transform()->LossyScale().x, 0.5f, 1e-5f);

    // Hidden on request, yet handed out.
    GameObject* hidden =
        pools->Dequeue(ePoolType::Coin, std::nullopt, std::nullopt, std::nullopt, nullptr, false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    // Two copies were pre-built and both are out, so the hidden one had to be grown. It counts as
    // in use although it is inactive.
    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 3u);
}

// An initial quantity of zero still makes the holder, so the first request has a parent for the
// copy it grows.
TEST_F(PoolManagerTest, AnEmptyPoolGrowsByOneCopyThatJoinsTheIdleListWhenReturned)
{
    auto coin = MakeTemplate("CoinTemplate");
    PoolManager* pools =
        MakeManager([&](PoolManager& p) { p.PoolItemsDefinition.Set(ePoolType::Coin, Single(coin, 0)); });
    GameObject* coinHolder = pools->PoolHolderType.Find(ePoolType::Coin)->Get();
    EXPECT_TRUE(ChildNames(coinHolder).empty());

    GameObject* grown = pools->Dequeue(ePoolType::Coin);
    ASSERT_NE(grown, nullptr);
    // A copy grown on demand gets no number; the name ends after the space.
    EXPECT_EQ(grown->Name(), "Coin Pool ");
    EXPECT_EQ(grown->transform()->Parent(), coinHolder->transform());
    EXPECT_EQ(Idle(*pools, ePoolType::Coin), 0u);
    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 1u);

    pools->Queue(ePoolType::Coin, grown);
    // The second call must not add the object again. Listed twice, it could be handed to two
    // callers at once.
    pools->Queue(ePoolType::Coin, grown); // a double return changes nothing more
    EXPECT_EQ(Idle(*pools, ePoolType::Coin), 1u);
    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 0u);
    EXPECT_FALSE(grown->ActiveSelf());

    // Warm now: the same object again, no new copy.
    const std::size_t live = m_World.LiveObjectCount();
    // The idle copy is used before anything new is made, which the unchanged object count
    // confirms.
    EXPECT_EQ(pools->Dequeue(ePoolType::Coin), grown);
    EXPECT_EQ(m_World.LiveObjectCount(), live);
    // A second one while the first is out grows again, by one.
    GameObject* second = pools->Dequeue(ePoolType::Coin);
    EXPECT_NE(second, grown);
    EXPECT_EQ(m_World.LiveObjectCount(), live + 2); // the copy and its child
    EXPECT_EQ(ChildNames(coinHolder).size(), 2u);
}

// Hands out copies with differing positions, a rotation, another parent and a hidden state, so the
// reset has something to undo in each respect.
TEST_F(PoolManagerTest, TheGameResetTakesEveryObjectBackHiddenAtTheOriginUnderItsHolder)
{
    auto coin = MakeTemplate("CoinTemplate");
    auto dropper = MakeTemplate("DropperTemplate");
    PoolManager* pools = MakeManager(
        [&](PoolManager& p)
        {
            p.PoolItemsDefinition.Set(ePoolType::Coin, Single(coin, 2));
            p.PoolItemsDefinition.Set(ePoolType::VoxelDropper, Single(dropper, 1));
        });
    GameObject* elsewhere = m_World.CreateObject("Level");
    elsewhere->transform()->SetPosition({5, 5, 5});
    std::vector<GameObject*> out;
    for (int i = 0; i < 4; ++i) // two pre-built, two grown
        out.push_back(pools->Dequeue(ePoolType::Coin, glm::vec3(float(i), 1, 0),
                                     glm::angleAxis(1.0f, glm::vec3(0, 1, 0)), std::nullopt,
                                     elsewhere->transform()));
    out.push_back(pools->Dequeue(ePoolType::VoxelDropper, glm::vec3(3, 3, 3)));
    // The single pre-built dropper is already out, so this one is grown, and it is handed out
    // hidden; the reset has to take it back all the same.
    out.push_back(
        pools->Dequeue(ePoolType::VoxelDropper, std::nullopt, std::nullopt, std::nullopt, nullptr, false));
    // One was destroyed while handed out (its level went away): the reset skips it.
    GameObject* doomed =
        pools->Dequeue(ePoolType::Coin, std::nullopt, std::nullopt, std::nullopt, elsewhere->transform());
    // Destroyed while still listed as in use. The reset must clear that entry without returning
    // the object, which is why four coins are idle afterwards and not five.
    m_World.Destroy(doomed);

    GameManagerBase::RaiseOnGameReset();

    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 0u);
    EXPECT_EQ(InUse(*pools, ePoolType::VoxelDropper), 0u);
    EXPECT_EQ(Idle(*pools, ePoolType::Coin), 4u);
    EXPECT_EQ(Idle(*pools, ePoolType::VoxelDropper), 2u);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The first four entries of `out` are coins and the last two droppers, matching the order
        // they were pushed.
        const ePoolType type = i < 4 ? ePoolType::Coin : ePoolType::VoxelDropper;
        GameObject* go = out[i];
        EXPECT_FALSE(go->ActiveSelf());
        EXPECT_EQ(go->transform()->Parent(), pools->PoolHolderType.Find(type)->Get()->transform());
        EXPECT_EQ(go->transform()->Position(), glm::vec3(0));
        // A quaternion and its negative are the same rotation, so the absolute dot product with
        // identity is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(go->transform()->Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
        // Returned objects lose their pass number, so pre-built and grown copies end up with the
        // same name.
        EXPECT_EQ(go->Name(), std::string(ToString(type)) + " Pool ");
    }
    // Reset order is last to first, so the first one handed out is on top of the idle list.
    EXPECT_EQ(pools->Dequeue(ePoolType::Coin), out[0]);

    // A disabled manager no longer listens.
    pools->gameObject()->SetActive(false);
    GameManagerBase::RaiseOnGameReset();
    // The coin taken just above is still in use: the event reached nobody who would collect it.
    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 1u);
}

// One holder matches one definition, so the tree is taken as already built. The quantity of 5 is
// then not applied: the pool holds the one parked copy found under its holder.
TEST_F(PoolManagerTest, AdoptsAnExistingHierarchyAndBuildsOnlyTheDefinitionsAddedLater)
{
    auto coin = MakeTemplate("CoinTemplate");
    // A scene that already holds the built tree: as many holders as definitions.
    GameObject* go = m_World.CreateObject("PoolManager");
    go->SetActive(false);
    GameObject* holder = m_World.CreateObject("Pool Holder", go->transform());
    GameObject* coinHolder = m_World.CreateObject("Coin", holder->transform());
    GameObject* parked = m_World.CreateObject("Coin Pool 0", coinHolder->transform());
    parked->SetActive(false);
    auto* pools = go->AddComponent<PoolManager>();
    // The holder must be set while the object is still inactive; on waking, the manager looks at
    // it to decide between adopting and building.
    pools->PoolHolder.Reset(holder);
    pools->PoolItemsDefinition.Set(ePoolType::Coin, Single(coin, 5));
    go->SetActive(true);

    EXPECT_EQ(pools->PoolHolder.Get(), holder);
    ASSERT_EQ(Idle(*pools, ePoolType::Coin), 1u);
    EXPECT_EQ(pools->Dequeue(ePoolType::Coin), parked);

    // The reveal sequence adds two definitions at run time.
    pools->PoolItemsDefinition.Set(ePoolType::BurgerConstructionTarget, Single(coin, 1));
    pools->PoolItemsDefinition.Set(ePoolType::DonutConstructionTarget, Single(coin, 2));
    // Setting a definition alone builds nothing; this call makes holders and copies for the types
    // that lack them. The quantities 1 and 2 are honoured here, unlike the adopted pool's.
    pools->CreateTransformsForNewObjects();
    EXPECT_EQ(ChildNames(holder),
              (std::vector<std::string>{"Coin", "BurgerConstructionTarget", "DonutConstructionTarget"}));
    EXPECT_EQ(Idle(*pools, ePoolType::DonutConstructionTarget), 2u);
    // The existing pool was left alone (its handed-out object is still its own).
    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 1u);
    EXPECT_EQ(ChildNames(coinHolder).size(), 1u);
}

// An undefined type yields null from `Dequeue`, and `Queue` leaves the object as it was, still
// active. A null object is ignored even for a known type.
TEST_F(PoolManagerTest, UndefinedTypesAndNothingAreRefusedWithoutHarm)
{
    auto coin = MakeTemplate("CoinTemplate");
    PoolManager* pools =
        MakeManager([&](PoolManager& p) { p.PoolItemsDefinition.Set(ePoolType::Coin, Single(coin, 1)); });
    EXPECT_EQ(pools->Dequeue(ePoolType::Burger), nullptr);
    GameObject* stray = m_World.CreateObject("Stray");
    pools->Queue(ePoolType::Burger, stray);
    EXPECT_TRUE(stray->ActiveSelf());
    pools->Queue(ePoolType::Coin, nullptr);
    EXPECT_EQ(Idle(*pools, ePoolType::Coin), 1u);
    // An object of another kind returned to this pool simply joins it.
    pools->Queue(ePoolType::Coin, stray);
    EXPECT_EQ(Idle(*pools, ePoolType::Coin), 2u);
    // There is no check of where an object came from: it is renamed like the pool's own copies and
    // can be handed out as a coin later.
    EXPECT_EQ(stray->Name(), "Coin Pool ");
}

// A copy still handed out does not survive in the lists: after `Prebake` the pool is back to two
// idle and none in use, under a new holder. `UnBake` removes the tree and also empties the pool
// entries.
TEST_F(PoolManagerTest, PrebakeTearsDownAndRebuildsTheWholeTree)
{
    auto coin = MakeTemplate("CoinTemplate");
    PoolManager* pools =
        MakeManager([&](PoolManager& p) { p.PoolItemsDefinition.Set(ePoolType::Coin, Single(coin, 2)); });
    GameObject* oldHolder = pools->PoolHolder.Get();
    pools->Dequeue(ePoolType::Coin);
    pools->Prebake();
    EXPECT_NE(pools->PoolHolder.Get(), oldHolder);
    EXPECT_EQ(Idle(*pools, ePoolType::Coin), 2u);
    EXPECT_EQ(InUse(*pools, ePoolType::Coin), 0u);
    // A frame lets the destruction of the old tree finish, so the name list then shows the one new
    // holder.
    m_World.Frame(1.0f / 60);
    EXPECT_EQ(ChildNames(pools->gameObject()), (std::vector<std::string>{"Pool Holder"}));
    pools->UnBake();
    m_World.Frame(1.0f / 60);
    EXPECT_TRUE(ChildNames(pools->gameObject()).empty());
    EXPECT_EQ(pools->AvailableObjects.Count(), 0u);
}

// ---- definitions as data ---------------------------------------------------------------

class PoolDefinitionsTest : public ::testing::Test
{
protected:
    // The process id in the folder name keeps test programs running side by side out of each
    // other's files. The folders must exist before `Write`, since opening a file stream does not
    // create them.
    void SetUp() override
    {
        m_Dir = std::filesystem::temp_directory_path() / ("voxloop-pools-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir / "config");
        std::filesystem::create_directories(m_Dir / "templates");
        Write("templates/Coin.json", R"({"name": "Coin", "children": [{"name": "Mesh"}]})");
        Write("templates/Burger.json", R"({"name": "Burger"})");
        vx::AssetStore::Current().SetRoot(m_Dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // cache is cleared. Without the clearing, a second version of the same file could be answered
    // from the first.
    void Write(const std::string& i_Name, const std::string& i_Text)
    {
        std::ofstream(m_Dir / i_Name) << i_Text;
        vx::AssetStore::Current().ClearCache();
    }
    // Loads into a fresh dictionary and returns the error text, or an empty string when loading
    // succeeds. An empty result can't match an expected prefix, so a mistake that goes unnoticed
    // fails the test. Other exception types pass through.
    std::string Error()
    {
        try
        {
            DictionaryPoolTypeListPoolConfig defs;
            LoadPoolDefinitions("config/Pools", defs);
        }
        catch (const vx::AssetError& e)
        {
            return e.what();
        }
        return "";
    }

    vx::World m_World;
    std::filesystem::path m_Dir;
};

// Keys and values are parallel arrays, so the second key takes the second value. A null and an
// empty string both become empty handles but keep their places, which is why the list has three
// entries.
TEST_F(PoolDefinitionsTest, ReadsTypesTemplatesAndCountsFromTheAsset)
{
    Write("config/Pools.json", R"({"PoolItemsDefinition": {
        "keyData": ["Coin", "Burger"],
        "valueData": [{"Template": "templates/Coin", "InitialQuantity": 3},
                      {"UseList": true, "TemplateList": ["templates/Burger", null, ""], "InitialQuantity": 1}]}})");
    DictionaryPoolTypeListPoolConfig defs;
    LoadPoolDefinitions("config/Pools", defs);
    ASSERT_EQ(defs.Count(), 2u);
    const PoolConfig* coin = defs.Find(ePoolType::Coin);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->InitialQuantity, 3);
    ASSERT_TRUE(coin->Template);
    EXPECT_TRUE(coin->Template->IsTemplate());
    // The handle points at the library's own template object, not at another copy of it.
    EXPECT_EQ(coin->Template.Get(), vx::PrefabLibrary::Current().Template("templates/Coin"));
    const PoolConfig* burger = defs.Find(ePoolType::Burger);
    ASSERT_TRUE(burger->UseList);
    ASSERT_EQ(burger->TemplateList.size(), 3u);
    EXPECT_TRUE(burger->TemplateList[0]);
    EXPECT_FALSE(burger->TemplateList[1]);
    EXPECT_FALSE(burger->TemplateList[2]);
}

// Each message starts with the file, then a JSON pointer to the faulty value, then what was
// expected. Array positions in the pointer count from zero, so a misspelt first key is reported at
// `keyData/0`.
TEST_F(PoolDefinitionsTest, AMistakeNamesTheFileThePointerAndWhatWasExpected)
{
    const std::string file = (m_Dir / "config/Pools.json").string();
    struct Case
    {
        const char* json;
        std::string message;
    };
    const Case cases[] = {
        {R"({"PoolItemsDefinition": {"keyData": ["Coin"], "valueData": [{"Template": "templates/Coin"}]}})",
         file + ": /PoolItemsDefinition/valueData/0/InitialQuantity: expected "},
        {R"({"PoolItemsDefinition": {"keyData": ["Coins"], "valueData": [{"InitialQuantity": 1}]}})",
         file + ": /PoolItemsDefinition/keyData/0: expected "},
        {R"({"PoolItemsDefinition": {"keyData": ["Coin"], "valueData": [{"Template": "templates/Nope", "InitialQuantity": 1}]}})",
         file +
             ": /PoolItemsDefinition/valueData/0/Template: expected the resource name of a template, found "
             "\"templates/Nope\" (no file "},
        {R"({"PoolItemsDefinition": {"keyData": ["Coin"], "valueData": [{"Template": 5, "InitialQuantity": 1}]}})",
         file + ": /PoolItemsDefinition/valueData/0/Template: expected string, found number"},
        {R"({"PoolItemsDefinition": {"keyData": ["Coin"], "valueData": [{"InitialQuantity": -1}]}})",
         file + ": /PoolItemsDefinition/valueData/0/InitialQuantity: expected an integer from 0 to 5000, "
                "found -1"},
        {R"({"PoolItemsDefinition": {"keyData": ["Coin"], "valueData": [{"InitialQuantity": 1, "Count": 2}]}})",
         file + ": /PoolItemsDefinition/valueData/0/Count: expected one of the known fields ("},
        {R"({"PoolItemsDefinition": {"keyData": ["Coin", "Burger"], "valueData": [{"InitialQuantity": 1}]}})",
         file + ": /PoolItemsDefinition/valueData: expected at least 2 entries"},
        {R"({"Pools": {}})", file + ": /PoolItemsDefinition: expected "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        Write("config/Pools.json", c.json);
        const std::string message = Error();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the message may change without breaking it.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    // A broken template is reported in its own file.
    Write("templates/Broken.json", R"({"name": "Coin", "children": [{"nmae": "Mesh"}]})");
    // The misspelt field leaves the child without a name, and the report points to that missing
    // name in the template's file, not to the pool file that refers to it.
    Write(
        "config/Pools.json",
        R"({"PoolItemsDefinition": {"keyData": ["Coin"], "valueData": [{"Template": "templates/Broken", "InitialQuantity": 1}]}})");
    const std::string message = Error();
    EXPECT_EQ(message.rfind((m_Dir / "templates/Broken.json").string() +
                                ": /children/0/name: expected string, found nothing",
                            0),
              0u)
        << message;
}

} // namespace

namespace
{

// Goes from asset to finished pool in one call: with no path given, the definitions come from
// `config/Pools`. The second copy carries the number 1 and keeps the template's child "Mesh", so
// whole trees are copied.
TEST_F(PoolDefinitionsTest, TheScenesPoolManagerPreBuildsWhatTheAssetDefines)
{
    Write("config/Pools.json", R"({"PoolItemsDefinition": {"keyData": ["Coin"],
        "valueData": [{"Template": "templates/Coin", "InitialQuantity": 2}]}})");
    PoolManager* pools = CreatePoolManager(nullptr);
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(PoolManager::Instance(), pools);
    EXPECT_EQ(pools->gameObject()->Name(), "PoolManager");
    GameObject* holder = pools->PoolHolderType.Find(ePoolType::Coin)->Get();
    ASSERT_EQ(holder->transform()->ChildCount(), 2u);
    EXPECT_EQ(holder->transform()->Child(1)->gameObject()->Name(), "Coin Pool 1");
    EXPECT_NE(holder->transform()->Child(1)->gameObject()->FindChild("Mesh"), nullptr);

    Write("config/Broken.json", R"({"PoolItemsDefinition": {"keyData": ["Coin"], "valueData": [{}]}})");
    // Counted before the failing call and compared after it, so an object left behind by a manager
    // that could not be finished would show up. The empty value entry fails for want of a
    // quantity.
    const std::size_t live = m_World.LiveObjectCount();
    EXPECT_THROW(CreatePoolManager(nullptr, "config/Broken"), vx::AssetError);
    EXPECT_EQ(m_World.LiveObjectCount(), live);
}

} // namespace

namespace
{

} // namespace
