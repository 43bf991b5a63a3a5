/*
 * Checks how game data is filled from the configuration and then overlaid with JSON text.
 * TuningData supplies both halves: a loader with known values and one list of fields that serves
 * reading and writing alike. Init loads the configuration before applying the text, while SetJson
 * applies text to whatever the object holds.
 */
#include "sdk/services/GameDataRemoteSettingsBase.h"

#include <gtest/gtest.h>

namespace
{

using namespace TavroGamesSDKSlim;

// Game data of the kind a game would derive: four fields filled from "the configuration".
class TuningData : public GameDataRemoteSettingsBase
{
public:
    bool Enabled = false;
    int Waves = 0;
    float Speed = 0.0f;
    std::string Label;

    void LoadFromGameConfiguration() override
    {
        // Each value differs from the member's default, so a skipped load is noticed.
        Enabled = true;
        Waves = 3;
        Speed = 1.5f;
        Label = "base";
    }

protected:
    void VisitFields(GameDataFields& io_Fields) override
    {
        // The order here is the order of the keys in the written JSON.
        io_Fields.Field("Enabled", Enabled);
        io_Fields.Field("Waves", Waves);
        io_Fields.Field("Speed", Speed);
        io_Fields.Field("Label", Label);
    }
};

TEST(GameDataRemoteSettings, TextOverwritesTheFieldsItNamesOverTheConfiguration)
{
    TuningData data;
    data.Init(std::nullopt, nullptr);
    EXPECT_EQ(data.Waves, 3);
    data.Init(std::string(R"({"Waves": 5, "Label": "remote", "Unknown": 1})"), [] {});
    EXPECT_TRUE(data.Enabled);
    EXPECT_EQ(data.Waves, 5);
    EXPECT_FLOAT_EQ(data.Speed, 1.5f);
    EXPECT_EQ(data.Label, "remote");
}

TEST(GameDataRemoteSettings, TextThatCannotBeTakenWholeChangesNothing)
{
    // Waves comes before the bad Speed to catch a half-applied text; 4000000000 is beyond a 32-bit
    // int.
    for (const std::string& text :
         {std::string(R"({"Waves": 5, "Label": )"), std::string("[1, 2]"),
          std::string(R"({"Waves": 5, "Speed": "fast"})"), std::string(R"({"Waves": 4000000000})"),
          std::string(R"({"Waves": 2.5})"),
          "{\"Label\": " + std::string(100000, '[') + std::string(100000, ']') + "}"})
    {
        TuningData data;
        data.LoadFromGameConfiguration();
        // Called without Init, so a configuration reload cannot hide a partial change.
        data.SetJson(text);
        EXPECT_EQ(data.Waves, 3) << text.substr(0, 40);
        EXPECT_FLOAT_EQ(data.Speed, 1.5f) << text.substr(0, 40);
        EXPECT_EQ(data.Label, "base") << text.substr(0, 40);
    }
}

TEST(GameDataRemoteSettings, JsonGettersWriteEveryFieldAndTheSetterReadsItBack)
{
    TuningData data;
    data.LoadFromGameConfiguration();
    data.Label = "x\"y";
    EXPECT_EQ(data.SettingsJsonParsedNonPretty(), R"({"Enabled":true,"Waves":3,"Speed":1.5,"Label":"x\"y"})");
    const std::string pretty = data.SettingsJsonParsedPretty();
    EXPECT_NE(pretty.find("\n    \"Waves\": 3"), std::string::npos) << pretty;

    // Starts from the defaults, so equal output means the values came through the text.
    TuningData copy;
    copy.SetSettingsJsonParsedPretty(pretty);
    EXPECT_EQ(copy.SettingsJsonParsedNonPretty(), data.SettingsJsonParsedNonPretty());
}

} // namespace
