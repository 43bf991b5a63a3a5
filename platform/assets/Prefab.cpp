/*
 * Builds object templates from JSON and keeps one per resource name. Template() returns the kept
 * object while its handle still resolves, and otherwise hands the stored document to Build().
 * Build() creates the root, lets ReadNode() descend through components and children, and resolves
 * the collected references once the whole tree stands. A nested "prefab" leads from ReadChild()
 * back into Template(), and the names in m_Building stop that recursion from running in a circle.
 */
#include "platform/assets/Prefab.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/GameObject.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonValue.h"

#include <algorithm>

namespace vx
{

namespace
{

// Gives "Burger" for "figures/Burger", and the whole name when it has no slash.
std::string LastPart(std::string_view i_ResourceName)
{
    const auto slash = i_ResourceName.rfind('/');
    return std::string(slash == std::string_view::npos ? i_ResourceName : i_ResourceName.substr(slash + 1));
}

std::string Quoted(std::string_view i_Text)
{
    // Appended piece by piece: GCC 12 at -O3 misreads `"x" + std::string&&` as an overlapping copy.
    std::string out;
    out.reserve(i_Text.size() + 2);
    out += '"';
    out += i_Text;
    out += '"';
    return out;
}

// Keeps the chain of templates being built while one is read (nesting), exception-safe.
class BuildingScope
{
public:
    BuildingScope(std::vector<std::string>& io_Stack, std::string_view i_Name) : m_Stack(io_Stack)
    {
        m_Stack.emplace_back(i_Name);
    }
    // Runs when a build throws as well. A name left behind would make later templates that include
    // it look as if they contained themselves.
    ~BuildingScope() { m_Stack.pop_back(); }
    // A copy would pop the stack a second time and remove the name of an outer build.
    BuildingScope(const BuildingScope&) = delete;
    BuildingScope& operator=(const BuildingScope&) = delete;

private:
    std::vector<std::string>& m_Stack;
};

} // namespace

PrefabLibrary& PrefabLibrary::Current()
{
    return World::Current().Service<PrefabLibrary>();
}

bool PrefabLibrary::IsLoaded(std::string_view i_ResourceName) const
{
    auto it = m_Templates.find(std::string(i_ResourceName));
    // An entry can outlast its object, so a handle that no longer resolves counts as not loaded
    // and Template() builds again.
    return it != m_Templates.end() && it->second.Get() != nullptr;
}

GameObject* PrefabLibrary::Template(std::string_view i_ResourceName)
{
    auto it = m_Templates.find(std::string(i_ResourceName));
    if (it != m_Templates.end())
        if (GameObject* cached = it->second.Get())
            return cached;
    const JsonDocument& doc = AssetStore::Current().Json(i_ResourceName);
    return Build(i_ResourceName, doc);
}

GameObject* PrefabLibrary::Instantiate(std::string_view i_ResourceName, Transform* i_Parent)
{
    GameObject* source = Template(i_ResourceName);
    return World::Current().Instantiate(source, i_Parent);
}

GameObject* PrefabLibrary::Build(std::string_view i_ResourceName, const JsonDocument& i_Document)
{
    World& world = World::Current();
    // Pushed before any node is read, so that a child naming this same template is caught.
    BuildingScope scope(m_Building, i_ResourceName);
    const JsonValue root = i_Document.Root();
    if (!root.IsObject())
        root.Fail("object");
    std::string name = LastPart(i_ResourceName);
    if (const JsonValue n = root.Child("name"))
        name = n.AsString();

    GameObject* made = world.CreateTemplate(std::move(name));
    try
    {
        // One collection per build: references inside a nested template resolve against that
        // template's root, not against the file including it.
        PrefabReferences refs;
        ReadNode(root, *made, true, refs);
        // Has to wait for the full tree, since a component may refer to an object that appears
        // later in the file.
        refs.ResolveAll(*made);
    }
    catch (...)
    {
        // Removes the partly built tree. The map has not been written at this point, so an earlier
        // template under the same name stays usable.
        world.Destroy(made);
        throw;
    }
    Handle<GameObject>& slot = m_Templates[std::string(i_ResourceName)];
    if (GameObject* old = slot.Get())
        world.Destroy(old);
    slot.Reset(made);
    return made;
}

void PrefabLibrary::ReadNode(const JsonValue& i_Node, GameObject& io_Object, bool i_IsRoot,
                             PrefabReferences& io_Refs)
{
    JsonObject node(i_Node);
    // Read by the caller, which had to know them before the object existed.
    node.Optional("name");
    if (!i_IsRoot)
        node.Optional("prefab");

    // Starting from the object's present state matters for a copied prefab: fields missing from
    // the entry keep what the nested template set.
    bool active = io_Object.ActiveSelf();
    if (node.Get("active", active))
        io_Object.SetActive(active);
    Transform* t = io_Object.transform();
    glm::vec3 v(0.0f);
    if (node.Get("position", v))
        t->SetLocalPosition(v);
    if (node.Get("rotation", v))
        t->SetLocalEuler(v);
    // A single number scales evenly, so 2 becomes (2, 2, 2).
    if (const JsonValue scale = node.Optional("scale"))
        t->SetLocalScale(scale.IsNumber() ? glm::vec3(scale.AsFloat()) : scale.AsVec3());

    // Both lists are fetched before Finish() so that it counts them as known keys, though their
    // contents are read after it.
    const JsonValue components = node.Optional("components");
    const JsonValue children = node.Optional("children");
    // This object's own mistakes before those of what it contains.
    node.Finish();
    if (components)
        for (std::size_t i = 0, n = components.ArraySize(); i < n; ++i)
            ReadComponent(components.At(i), io_Object, io_Refs);
    if (children)
        for (std::size_t i = 0, n = children.ArraySize(); i < n; ++i)
            ReadChild(children.At(i), io_Object, io_Refs);
}

GameObject* PrefabLibrary::ReadChild(const JsonValue& i_Node, GameObject& io_Parent,
                                     PrefabReferences& io_Refs)
{
    if (!i_Node.IsObject())
        i_Node.Fail("object");
    World& world = World::Current();
    GameObject* child = nullptr;
    if (const JsonValue prefab = i_Node.Child("prefab"))
    {
        const std::string nestedName = prefab.AsString();
        std::string why;
        if (!AssetStore::IsValidName(nestedName, &why))
            prefab.Fail("a template resource name", Quoted(nestedName) + " (" + why + ")");
        // If A includes B and B includes A, the stack holds A and B when the inner "A" is met, and
        // this fails instead of recursing without end. It comes before the IsLoaded test because
        // an older A may still be loaded while a new one is being built.
        if (std::find(m_Building.begin(), m_Building.end(), nestedName) != m_Building.end())
            prefab.Fail("a template that does not contain itself", Quoted(nestedName));
        // A loaded template needs no file, which lets one registered through Build() be nested
        // too.
        if (!IsLoaded(nestedName))
        {
            AssetStore& store = AssetStore::Current();
            if (!store.Exists(nestedName))
                prefab.Fail("the resource name of a template",
                            Quoted(nestedName) + " (no file " + store.PathOf(nestedName, ".json") + ")");
        }
        GameObject* nested = Template(nestedName);
        // The entry's changes are made to a copy, so the shared nested template stays as its own
        // file describes it.
        child = world.Instantiate(nested, io_Parent.transform());
        if (const JsonValue n = i_Node.Child("name"))
            child->SetName(n.AsString());
    }
    else
    {
        child = world.CreateTemplateChild(i_Node.Child("name").AsString(), &io_Parent);
    }
    // Plain children and prefab copies both continue here with the outer file's references, so
    // paths in this entry start at the outer root.
    ReadNode(i_Node, *child, false, io_Refs);
    return child;
}

void PrefabLibrary::ReadComponent(const JsonValue& i_Entry, GameObject& io_Object, PrefabReferences& io_Refs)
{
    PrefabFields fields(i_Entry, io_Object, io_Refs);
    std::string type;
    fields.Need("type", type);
    const ComponentReader reader = ComponentRegistry::Find(type);
    if (!reader)
    {
        // The message lists the registered names, joined as "A, B, C", so a misspelt type can be
        // corrected from the error alone.
        std::string known;
        for (const std::string& n : ComponentRegistry::Names())
            known += (known.empty() ? "" : ", ") + n;
        fields.Value().Child("type").Fail("a registered component type (" + known + ")", Quoted(type));
    }
    reader(io_Object, fields);
    // Must follow the reader, whose requests determine which fields of the entry are known.
    fields.Finish();
}

} // namespace vx
