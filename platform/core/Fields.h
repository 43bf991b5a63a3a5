// A component's template-set fields, declared once as a member
//   template <class V> void Fields(V& v) { v("m_Collider", m_Collider); v("Scale", m_Scale, vx::k_Positive);
//   }
// and visited by the template reader (platform/assets/FieldReader.h), by Instantiate's copier
// and by the reference re-pointer (ComponentT below). This header holds only what a component
// header needs to write that list: the options of a field.
// Depends on: the standard library only.
#pragma once

#include <cstdint>
#include <span>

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

} // namespace vx
