/*
 * Collects references between template objects while the JSON is read, and resolves them once the
 * tree is complete. AddRef() checks the form of a reference and queues it with its place in the
 * file; ResolveAll() later walks each path from the root and hands the object found to the stored
 * callback.
 */
#include "platform/assets/PrefabFields.h"

#include "platform/json/AssetError.h"

#include <utility>

namespace vx
{

PrefabFields::PrefabFields(const JsonValue& i_Value, GameObject& io_Object, PrefabReferences& io_References)
    : JsonObject(i_Value), m_Object(io_Object), m_References(io_References)
{
}

void PrefabFields::AddRef(const JsonValue& i_Value, std::string i_Wanted,
                          PrefabReferences::Resolver i_Resolve)
{
    // An absent field and an explicit null both mean no reference: nothing is queued and the
    // callback does not run.
    if (!i_Value || i_Value.IsNull())
        return;
    if (!i_Value.IsObject())
        i_Value.Fail("a reference {\"ref\": \"path/from/the/root\"}");
    JsonObject ref(i_Value);
    std::string path;
    ref.Need("ref", path);
    ref.Finish();
    // Passes the inner "ref" value so that a later error points at the path itself.
    m_References.Add(ref.Value().Child("ref"), std::move(path), std::move(i_Wanted), std::move(i_Resolve));
}

void PrefabReferences::Add(const JsonValue& i_Value, std::string i_Path, std::string i_Wanted,
                           Resolver i_Resolve)
{
    m_Pending.push_back(Pending{i_Value.File(), i_Value.Pointer(), std::move(i_Path), std::move(i_Wanted),
                                std::move(i_Resolve)});
}

// Follows child names from the root: "Body/Muzzle" finds "Body", then "Muzzle" beneath it. An
// empty path is the root itself.
GameObject* PrefabReferences::Walk(GameObject& i_Root, std::string_view i_Path)
{
    if (i_Path.empty())
        return &i_Root;
    GameObject* at = &i_Root;
    std::size_t start = 0;
    for (;;)
    {
        std::size_t end = i_Path.find('/', start);
        if (end == std::string_view::npos)
            end = i_Path.size();
        const std::string_view part = i_Path.substr(start, end - start);
        GameObject* next = nullptr;
        for (Transform* child : at->transform()->Children())
        {
            if (child->gameObject()->Name() == part)
            {
                // The first sibling with the name wins and there is no going back, so a second
                // "Body" is not searched.
                next = child->gameObject();
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
        if (end == i_Path.size())
            return at;
        start = end + 1;
    }
}

void PrefabReferences::ResolveAll(GameObject& i_Root)
{
    for (Pending& p : m_Pending)
    {
        GameObject* target = Walk(i_Root, p.path);
        const char* why = nullptr;
        // A callback returning false means the object exists but lacks what was wanted.
        if (!target)
            why = " (no object at that path)";
        else if (!p.resolve(*target))
            why = " (that object has none)";
        if (why)
            throw AssetError(
                JsonErrorText(p.file, p.pointer, "a path to " + p.wanted, "\"" + p.path + "\"" + why));
    }
    m_Pending.clear();
}

} // namespace vx
