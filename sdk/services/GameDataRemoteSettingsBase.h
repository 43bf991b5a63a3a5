// A base for game data that remote or hand-written JSON text may overwrite: the derived class
// fills itself from the game's configuration and names its fields once (VisitFields); the base
// reads and writes them as a JSON object whose member names are the field names.
// Depends on: the standard library only (JSON stays in the .cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace TavroGamesSDKSlim
{

// Visits each serialisable field under its name.
class GameDataFields
{
public:
    virtual ~GameDataFields() = default;
    virtual void Field(const char* i_Name, bool& io_Value) = 0;
    virtual void Field(const char* i_Name, int& io_Value) = 0;
    virtual void Field(const char* i_Name, float& io_Value) = 0;
    virtual void Field(const char* i_Name, std::string& io_Value) = 0;
};

class GameDataRemoteSettingsBase
{
public:
    virtual ~GameDataRemoteSettingsBase() = default;

    // Kept for editors; the operations below never call it.
    std::function<void()> OnValueChangedEditorCallback;

    // ---- virtual operations, in slot order ----------------------------------------------------
    // Fills the object from the game's configuration.
    virtual void LoadFromGameConfiguration() = 0;
    // The configuration first, then the text over it when there is one. The callback is not kept.
    virtual void Init(const std::optional<std::string>& i_JsonString,
                      std::function<void()> i_OnValueChangedCallback);
    // Overwrites the fields the text names; the others keep their values. Text that does not
    // parse, is not an object, or holds a field of the wrong kind changes nothing.
    virtual void SetJson(const std::string& i_JsonString);

    // Every field, indented or compact.
    std::string SettingsJsonParsedPretty() const;
    void SetSettingsJsonParsedPretty(const std::string& i_JsonString) { SetJson(i_JsonString); }
    std::string SettingsJsonParsedNonPretty() const;

protected:
    virtual void VisitFields(GameDataFields& io_Fields) = 0;

private:
    std::string Json(int i_Indent) const;
};

} // namespace TavroGamesSDKSlim
