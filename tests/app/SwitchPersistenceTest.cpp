// The player's vibration switch survives a relaunch, checked from outside: a replayed press on
// the settings screen's vibration switch, then a second run over the same data folder whose UI
// dump shows the switch off.
#include "RunProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace VoxloopTest;
namespace fs = std::filesystem;

namespace
{
nlohmann::json ReadJson(const std::string& i_Path)
{
    std::ifstream in(i_Path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
}

// The dumped element whose path ends in "/<i_Name>" (or is it).
std::optional<nlohmann::json> Element(const nlohmann::json& i_Dump, const std::string& i_Name)
{
    for (const auto& e : i_Dump.at("elements"))
    {
        const std::string path = e.at("path").get<std::string>();
        if (path == i_Name || (path.size() > i_Name.size() && path.ends_with("/" + i_Name)))
            return e;
    }
    return std::nullopt;
}

nlohmann::json Dump(const std::string& i_Data, const std::string& i_Out, const char* i_At,
                    const std::vector<std::string>& i_Extra = {})
{
    std::vector<std::string> args{"--headless", "--data-dir", i_Data, "--ui-dump", i_Out, "--at", i_At};
    args.insert(args.end(), i_Extra.begin(), i_Extra.end());
    const ProcessResult run = RunVoxloop(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadJson(i_Out);
}

// A click (down, then up a tenth of a second later) at the centre of a dumped element.
std::string Click(const nlohmann::json& i_Element, double i_At)
{
    const auto& r = i_Element.at("rect");
    const double x = r[0].get<double>() + r[2].get<double>() / 2,
                 y = r[1].get<double>() + r[3].get<double>() / 2;
    return nlohmann::json{{"t", i_At}, {"type", "down"}, {"x", x}, {"y", y}}.dump() + "\n" +
           nlohmann::json{{"t", i_At + 0.1}, {"type", "up"}, {"x", x}, {"y", y}}.dump() + "\n";
}
} // namespace

// The welcome screen's settings button, then the settings screen's vibration switch: pressed in
// one run through --input, shown off in the next run's dump over the same data folder.
TEST(SwitchPersistence, AVibrationSwitchPressedInOneRunIsOffInTheNext)
{
    ScratchDir scratch("vibration-persists");
    const std::string data = scratch.Path() + "/data";
    fs::create_directories(data);

    const nlohmann::json welcome = Dump(data, scratch.Path() + "/welcome.json", "1");
    const std::optional<nlohmann::json> settings = Element(welcome, "SettingsButton");
    ASSERT_TRUE(settings) << "the shipped welcome screen shows the settings button";
    ASSERT_TRUE(settings->at("interactable").get<bool>());

    const std::string openSettings = scratch.Path() + "/open-settings.jsonl";
    std::ofstream(openSettings) << Click(*settings, 1.0);
    const nlohmann::json opened =
        Dump(data, scratch.Path() + "/opened.json", "1.6", {"--input", openSettings});
    const std::optional<nlohmann::json> toggle = Element(opened, "Vibration Toggle");
    ASSERT_TRUE(toggle) << "the settings screen is open with its vibration switch";
    ASSERT_EQ(toggle->at("kind"), "toggle");
    ASSERT_EQ(toggle->at("on"), true) << "a fresh install has haptics on";

    const std::string press = scratch.Path() + "/press.jsonl";
    std::ofstream(press) << Click(*settings, 1.0) << Click(*toggle, 2.0);
    const nlohmann::json pressed = Dump(data, scratch.Path() + "/pressed.json", "2.5", {"--input", press});
    ASSERT_TRUE(Element(pressed, "Vibration Toggle"));
    EXPECT_EQ(Element(pressed, "Vibration Toggle")->at("on"), false)
        << "the press switched it off in that run";

    const nlohmann::json relaunched =
        Dump(data, scratch.Path() + "/relaunched.json", "1.6", {"--input", openSettings});
    ASSERT_TRUE(Element(relaunched, "Vibration Toggle"));
    EXPECT_EQ(Element(relaunched, "Vibration Toggle")->at("on"), false) << "stored across the relaunch";
}
