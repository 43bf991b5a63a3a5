/*
 * Moves game data between a derived class's fields and JSON text through one field list,
 * VisitFields. The visitor passed in decides the direction: Writer copies fields into a JSON
 * object, while Reader checks or overwrites them from one. Init has the derived class load its
 * configuration and then lays the optional text over it with SetJson. SetJson visits the fields
 * twice, first to check and then to apply, so VisitFields must name the same fields on both
 * visits.
 */
#include "sdk/services/GameDataRemoteSettingsBase.h"

#include "platform/json/AssetError.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace TavroGamesSDKSlim
{

namespace
{

// A flat object of fields; anything deeper is refused before it is built.
constexpr int k_MaxDepth = 16;

// The ordered object keeps members in the order VisitFields names them, so the text follows the
// class and not the alphabet. The object is held by reference and must outlive the writer.
class Writer : public GameDataFields
{
public:
    explicit Writer(nlohmann::ordered_json& o_Object) : m_Object(o_Object) {}
    void Field(const char* i_Name, bool& io_Value) override { m_Object[i_Name] = io_Value; }
    void Field(const char* i_Name, int& io_Value) override { m_Object[i_Name] = io_Value; }
    void Field(const char* i_Name, float& io_Value) override { m_Object[i_Name] = io_Value; }
    void Field(const char* i_Name, std::string& io_Value) override { m_Object[i_Name] = io_Value; }

private:
    nlohmann::ordered_json& m_Object;
};

// Checks every named field first (i_Apply false), then writes them (i_Apply true), so a
// wrong kind anywhere leaves every field as it was.
class Reader : public GameDataFields
{
public:
    Reader(const nlohmann::json& i_Object, bool i_Apply) : m_Object(i_Object), m_Apply(i_Apply) {}
    bool Ok() const { return m_Ok; }

    void Field(const char* i_Name, bool& io_Value) override
    {
        if (const nlohmann::json* v = Find(i_Name))
            Take(v->is_boolean(), io_Value, [&] { return v->get<bool>(); });
    }
    void Field(const char* i_Name, int& io_Value) override
    {
        if (const nlohmann::json* v = Find(i_Name))
        {
            // The unsigned test is needed because a value beyond long long wraps when read as one:
            // 18446744073709551615 would come out as -1 and pass both range tests. A number
            // written with a fraction, such as 3.0, is not an integer and is refused.
            const bool whole = v->is_number_integer() &&
                               v->get<long long>() >= std::numeric_limits<int>::min() &&
                               v->get<long long>() <= std::numeric_limits<int>::max() &&
                               !(v->is_number_unsigned() &&
                                 v->get<unsigned long long>() >
                                     static_cast<unsigned long long>(std::numeric_limits<int>::max()));
            Take(whole, io_Value, [&] { return static_cast<int>(v->get<long long>()); });
        }
    }
    void Field(const char* i_Name, float& io_Value) override
    {
        // Whole numbers are accepted for a float field, but a value too large for float, such as
        // 1e39, turns infinite and is refused.
        if (const nlohmann::json* v = Find(i_Name))
            Take(v->is_number() && std::isfinite(v->get<float>()), io_Value, [&] { return v->get<float>(); });
    }
    void Field(const char* i_Name, std::string& io_Value) override
    {
        if (const nlohmann::json* v = Find(i_Name))
            Take(v->is_string(), io_Value, [&] { return v->get<std::string>(); });
    }

private:
    // An absent name gives nullptr, so the field is skipped and the check still passes. A member
    // that is present but null is found, fits no kind and so fails the whole text.
    const nlohmann::json* Find(const char* i_Name) const
    {
        const auto it = m_Object.find(i_Name);
        return it == m_Object.end() ? nullptr : &*it;
    }
    // A failure is never cleared, so one bad field decides the result whatever follows it. i_Get
    // runs only for a value that fits, since converting a wrong kind would throw.
    template <class T, class Get>
    void Take(bool i_Fits, T& io_Value, Get i_Get)
    {
        if (!i_Fits)
            m_Ok = false;
        else if (m_Apply)
            io_Value = i_Get();
    }

    const nlohmann::json& m_Object;
    bool m_Apply;
    bool m_Ok = true;
};

} // namespace

void GameDataRemoteSettingsBase::Init(const std::optional<std::string>& i_JsonString,
                                      std::function<void()> i_OnValueChangedCallback)
{
    (void)i_OnValueChangedCallback;
    LoadFromGameConfiguration();
    if (i_JsonString)
        SetJson(*i_JsonString);
}

void GameDataRemoteSettingsBase::SetJson(const std::string& i_JsonString)
{
    try
    {
        const vx::JsonDocument doc = vx::JsonDocument::Parse(i_JsonString, "game data", k_MaxDepth);
        if (!doc.Raw().is_object())
            return;
        // With an int field already read as good and a later bool field given as "x", this pass
        // fails before either has been written.
        Reader check(doc.Raw(), false);
        VisitFields(check);
        if (!check.Ok())
            return;
        Reader apply(doc.Raw(), true);
        VisitFields(apply);
    }
    catch (const vx::AssetError&)
    {
        // Text that does not parse leaves the object as it was.
    }
}

std::string GameDataRemoteSettingsBase::Json(int i_Indent) const
{
    // Starting from an explicit object makes a class without fields give {} where a default value
    // would give null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    Writer writer(object);
    // Writing reads the fields only; the visitor takes them by reference for both directions.
    const_cast<GameDataRemoteSettingsBase*>(this)->VisitFields(writer);
    // An indent of -1 puts everything on one line. Strings must be valid UTF-8, or dump throws.
    return object.dump(i_Indent);
}

std::string GameDataRemoteSettingsBase::SettingsJsonParsedPretty() const
{
    return Json(4);
}

std::string GameDataRemoteSettingsBase::SettingsJsonParsedNonPretty() const
{
    return Json(-1);
}

} // namespace TavroGamesSDKSlim
