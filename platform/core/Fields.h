// A component's template-set fields, declared once as a member
//   template <class V> void Fields(V& v) { v("m_Collider", m_Collider); v("Scale", m_Scale, vx::k_Positive);
//   }
// and visited by the template reader (platform/assets/FieldReader.h), by Instantiate's copier
// and by the reference re-pointer (ComponentT below). This header holds only what a component
// header needs to write that list: the options of a field.
// Depends on: the standard library only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <type_traits>

namespace vx
{

enum eFieldFlag : std::uint8_t
{
    k_FieldRequired = 1,    // present and not null
    k_FieldPositive = 2,    // a number above 0
    k_FieldAtLeastZero = 4, // a number of at least 0
    k_FieldNonEmpty = 8,    // a list of at least one entry (and required)
    // Not a key of the template: the component's reader hook fills it (from baked data, say);
    // copied and re-pointed like the others.
    k_FieldBuilt = 16,
};

struct FieldSpec
{
    std::uint8_t flags = 0;
    // Completes "expected ..." when a required field is missing or a list is empty.
    const char* expected = nullptr;
    // Names of an enumeration's values, in value order; the template writes the name.
    std::span<const char* const> names{};
};

inline constexpr FieldSpec k_Positive{k_FieldPositive};
inline constexpr FieldSpec k_AtLeastZero{k_FieldAtLeastZero};
inline constexpr FieldSpec k_Built{k_FieldBuilt};

constexpr FieldSpec Required(const char* i_Expected)
{
    return FieldSpec{k_FieldRequired, i_Expected};
}
constexpr FieldSpec NonEmpty(const char* i_Expected)
{
    return FieldSpec{k_FieldNonEmpty | k_FieldRequired, i_Expected};
}
constexpr FieldSpec Enum(std::span<const char* const> i_Names, std::uint8_t i_Flags = 0)
{
    return FieldSpec{i_Flags, nullptr, i_Names};
}

// A declared field by its template key, for code that builds a component by hand as a
// template would (tests, tools): FieldOf<vx::Transform*>(*turret, "m_Collider") = pivot.
// Stops at once when the component lists no field of that key and type.
template <class T>
class FieldFinder
{
public:
    explicit FieldFinder(std::string_view i_Key) : m_Key(i_Key) {}

    template <class U, class... Spec>
    void operator()(const char* i_Key, U& io_Field, const Spec&...)
    {
        if constexpr (std::is_same_v<T, U>)
            if (!m_Found && m_Key == i_Key)
                m_Found = &io_Field;
    }
    T* Found() const { return m_Found; }

private:
    std::string_view m_Key;
    T* m_Found = nullptr;
};

template <class T, class C>
T& FieldOf(C& io_Component, std::string_view i_Key)
{
    FieldFinder<T> finder(i_Key);
    io_Component.Fields(finder);
    if (!finder.Found())
        std::abort(); // no field of that key and type in the component's list
    return *finder.Found();
}

} // namespace vx
