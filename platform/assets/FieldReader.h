// Reads a component's declared fields (platform/core/Fields.h) from its entry in a template
// file: values through FromJson, {"ref": path} references and lists of them, enumerations by
// name, required fields and simple bounds. RegisterComponent<T>("Name") makes T loadable by
// that type name; a component whose template entry needs more than its fields (building
// children from baked data, say) adds a member ReadExtras(PrefabFields&), run after them.
// Include it only where components are registered: it brings in the JSON readers.
// Depends on: platform/assets (PrefabFields, ComponentRegistry), platform/core/Fields.
#pragma once

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/PrefabFields.h"
#include "platform/core/Fields.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace vx
{

class FieldReader
{
public:
    explicit FieldReader(PrefabFields& io_Fields) : m_Fields(io_Fields) {}

    template <class T>
    void operator()(const char* i_Key, T& io_Field, const FieldSpec& i_Spec = {})
    {
        if (i_Spec.flags & k_FieldBuilt)
            return;
        const JsonValue v = m_Fields.Optional(i_Key);
        if ((i_Spec.flags & k_FieldRequired) && i_Spec.expected && (!v || v.IsNull()))
            v.Fail(i_Spec.expected, "nothing");
        Read(i_Key, v, io_Field, i_Spec);
    }

private:
    template <class T>
    void Read(const char* i_Key, const JsonValue&, Handle<T>& io_Field, const FieldSpec&)
    {
        m_Fields.Ref(i_Key, io_Field);
    }
    void Read(const char* i_Key, const JsonValue&, Transform*& io_Field, const FieldSpec&)
    {
        m_Fields.Ref(i_Key, io_Field);
    }
    // A plain pointer to a component of the same template (they live and die together).
    template <class T>
    void Read(const char* i_Key, const JsonValue&, T*& io_Field, const FieldSpec&)
    {
        m_Fields.RefWith<T>(i_Key, [&io_Field](T* i_Found) { io_Field = i_Found; });
    }
    template <class T>
    void Read(const char* i_Key, const JsonValue& i_Value, std::vector<T>& io_Field, const FieldSpec& i_Spec)
    {
        if (i_Spec.flags & k_FieldNonEmpty)
        {
            if (!i_Value.IsArray())
                i_Value.Fail(i_Spec.expected, i_Value ? i_Value.Describe() : "nothing");
            if (i_Value.ArraySize() == 0)
                i_Value.Fail(i_Spec.expected, "an empty list");
        }
        if constexpr (std::is_pointer_v<T> || IsHandle<T>::value)
            m_Fields.RefList(i_Key, io_Field);
        else if constexpr (requires(T & o_Item) { FromJson(i_Value, o_Item); })
        {
            if (i_Value)
                FromJson(i_Value, io_Field);
        }
        else if (i_Value)
            i_Value.Fail("no value (the component sets it itself)", i_Value.Describe());
    }
    template <class T>
    void Read(const char*, const JsonValue& i_Value, T& io_Field, const FieldSpec& i_Spec)
    {
        if (!i_Value && !(i_Spec.flags & k_FieldRequired))
            return;
        if constexpr (std::is_enum_v<T>)
            io_Field = static_cast<T>(i_Value.AsEnumIndex(i_Spec.names));
        else if constexpr (!requires { FromJson(i_Value, io_Field); })
            // Only built fields (never read) are of types the template cannot write.
            i_Value.Fail("no value (the component sets it itself)", i_Value.Describe());
        else
        {
            FromJson(i_Value, io_Field);
            if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
            {
                if ((i_Spec.flags & k_FieldPositive) && !(io_Field > 0))
                    i_Value.Fail("a positive number", i_Value.Describe());
                if ((i_Spec.flags & k_FieldAtLeastZero) && !(io_Field >= 0))
                    i_Value.Fail("a number of at least 0", i_Value.Describe());
            }
        }
    }

    template <class T>
    struct IsHandle : std::false_type
    {
    };
    template <class T>
    struct IsHandle<Handle<T>> : std::true_type
    {
    };

    PrefabFields& m_Fields;
};

// The reader ComponentRegistry keeps for T: adds a T, reads its fields, then its extras.
template <class T>
void ReadComponent(GameObject& io_Object, PrefabFields& io_Fields)
{
    T* component = io_Object.AddComponent<T>();
    if constexpr (HasFields<T>)
    {
        FieldReader reader(io_Fields);
        component->Fields(reader);
    }
    if constexpr (requires { component->ReadExtras(io_Fields); })
        component->ReadExtras(io_Fields);
}

template <class T>
void RegisterComponent(std::string_view i_TypeName)
{
    ComponentRegistry::Register(i_TypeName, &ReadComponent<T>);
}

} // namespace vx
