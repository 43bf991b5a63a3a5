// Re-points a component's declared fields (Fields.h) into an Instantiate copy. Kept out of
// Component.h because re-pointing needs the complete type of everything a component refers
// to. A component with a field list declares, next to it,
//   friend void RemapFields(Turret&, const vx::ReferenceMap&);
// and its module defines it once, where those types are known (the registration file):
//   VX_COMPONENT_FIELDS(Turret)
// Depends on: platform/core (Component, ReferenceMap, Fields).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/ReferenceMap.h"

#include <vector>

namespace vx
{

// Re-points every reference among the fields it visits; values are left alone.
class FieldRemapper
{
public:
    explicit FieldRemapper(const ReferenceMap& i_Map) : m_Map(i_Map) {}

    template <class T>
    void operator()(const char*, T& io_Field)
    {
        Remap(io_Field);
    }
    template <class T>
    void operator()(const char*, T& io_Field, const FieldSpec&)
    {
        Remap(io_Field);
    }

private:
    template <class T>
    void Remap(Handle<T>& io_Handle)
    {
        m_Map.Fix(io_Handle);
    }
    template <class T>
    void Remap(T*& io_Ptr)
    {
        m_Map.Fix(io_Ptr);
    }
    template <class T>
    void Remap(std::vector<T>& io_List)
    {
        for (T& item : io_List)
            Remap(item);
    }
    // A small record with a field list of its own.
    template <class T>
    requires requires(T& t, FieldRemapper& v) { t.Fields(v); }
    void Remap(T& io_Record) { io_Record.Fields(*this); }
    template <class T>
    void Remap(T&)
    {
    }

    const ReferenceMap& m_Map;
};

} // namespace vx

// Defines the RemapFields that a component with a field list declares as a friend; used in
// the component's namespace.
#define VX_COMPONENT_FIELDS(Type)                                                                            \
    void RemapFields(Type& io_Component, const vx::ReferenceMap& i_Map)                                      \
    {                                                                                                        \
        vx::FieldRemapper remapper(i_Map);                                                                   \
        io_Component.Fields(remapper);                                                                       \
    }
