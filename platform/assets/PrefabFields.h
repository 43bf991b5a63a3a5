// The fields of one component in a template file, as its reader sees them: every typed read
// of JsonObject (unknown fields are rejected after the reader returns), plus references to
// other objects of the same template written as {"ref": "Body/Muzzle"}, a path from the
// template's root ("" is the root itself). References are resolved once the whole hierarchy
// exists, so a component may point at an object that is read after it.
// Depends on: platform/json/JsonValue, platform/core (GameObject, Handle), TypeName.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/json/JsonValue.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vx
{

// References waiting for the hierarchy of one template file to be complete.
class PrefabReferences
{
public:
    // Applies the reference to the object found; false when that object does not carry what
    // the field needs.
    using Resolver = std::function<bool(GameObject&)>;

    // i_Wanted completes "expected a path to <i_Wanted>" in messages.
    void Add(const JsonValue& i_Value, std::string i_Path, std::string i_Wanted, Resolver i_Resolve);
    // Resolves every reference against i_Root; throws AssetError at the first bad one.
    void ResolveAll(GameObject& i_Root);
    std::size_t Count() const { return m_Pending.size(); }

    // The object at i_Path below i_Root, walking direct children by name ("" is i_Root).
    static GameObject* Walk(GameObject& i_Root, std::string_view i_Path);

private:
    struct Pending
    {
        std::string file;
        std::string pointer;
        std::string path;
        std::string wanted;
        Resolver resolve;
    };
    std::vector<Pending> m_Pending;
};

class PrefabFields : public JsonObject
{
public:
    PrefabFields(const JsonValue& i_Value, GameObject& io_Object, PrefabReferences& io_References);

    // The object the component is being added to (a template: it never wakes).
    GameObject& Object() const { return m_Object; }

    // {"ref": path} -> the object, its transform, or its first component of type T. An absent
    // field or null leaves o_Target as it is.
    template <class T>
    void Ref(std::string_view i_Key, Handle<T>& o_Target)
    {
        RefWith<T>(i_Key, [&o_Target](T* i_Found) { o_Target.Reset(i_Found); });
    }
    void Ref(std::string_view i_Key, Transform*& o_Target)
    {
        RefWith<Transform>(i_Key, [&o_Target](Transform* i_Found) { o_Target = i_Found; });
    }
    // The same for a setter: i_Apply(T*) runs at resolution time.
    template <class T, class F>
    void RefWith(std::string_view i_Key, F i_Apply)
    {
        AddRef(Optional(i_Key), WantedText<T>(),
               [i_Apply](GameObject& i_Found) mutable
               {
                   T* t = Pick<T>(i_Found);
                   if (!t)
                       return false;
                   i_Apply(t);
                   return true;
               });
    }

    // [{"ref": ...}, ...] -> one entry per element, in order (null elements stay empty).
    template <class T>
    void RefList(std::string_view i_Key, std::vector<Handle<T>>& o_List)
    {
        RefListImpl<T>(i_Key, o_List, [](Handle<T>& o_Slot, T* i_Found) { o_Slot.Reset(i_Found); });
    }
    void RefList(std::string_view i_Key, std::vector<Transform*>& o_List)
    {
        RefListImpl<Transform>(i_Key, o_List,
                               [](Transform*& o_Slot, Transform* i_Found) { o_Slot = i_Found; });
    }
    // The same into plain pointers to components of this template (they live and die together).
    template <class T>
    void RefList(std::string_view i_Key, std::vector<T*>& o_List)
    {
        RefListImpl<T>(i_Key, o_List, [](T*& o_Slot, T* i_Found) { o_Slot = i_Found; });
    }

private:
    template <class T>
    static T* Pick(GameObject& i_Object)
    {
        if constexpr (std::is_same_v<T, GameObject>)
            return &i_Object;
        else if constexpr (std::is_same_v<T, Transform>)
            return i_Object.transform();
        else
            return i_Object.GetComponent<T>();
    }
    template <class T>
    static std::string WantedText()
    {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>)
            return "an object of the template";
        else
            return "an object of the template with a " + TypeName<T>() + " component";
    }
    template <class T, class Slot, class Set>
    void RefListImpl(std::string_view i_Key, std::vector<Slot>& o_List, Set i_Set)
    {
        const JsonValue list = Optional(i_Key);
        if (!list || list.IsNull())
            return;
        const std::size_t n = list.ArraySize();
        o_List.assign(n, Slot{});
        for (std::size_t i = 0; i < n; ++i)
        {
            // Index, not element address: the list may still grow before resolution.
            std::vector<Slot>* owner = &o_List;
            AddRef(list.At(i), WantedText<T>(),
                   [owner, i, i_Set](GameObject& i_Found)
                   {
                       T* t = Pick<T>(i_Found);
                       if (!t || i >= owner->size())
                           return false;
                       i_Set((*owner)[i], t);
                       return true;
                   });
        }
    }
    void AddRef(const JsonValue& i_Value, std::string i_Wanted, PrefabReferences::Resolver i_Resolve);

    GameObject& m_Object;
    PrefabReferences& m_References;
};

} // namespace vx
