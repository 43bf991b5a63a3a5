// The player's vibration switch survives a relaunch, checked from outside: a replayed press on
// the welcome screen's vibration button, then a second run over the same data folder whose UI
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

// The dumped element whose path ends in "/VibrationButton" (or is it).
std::optional<nlohmann::json> VibrationButton(const nlohmann::json& i_Dump)
{
    const std::string name = "VibrationButton";
    for (const auto& e : i_Dump.at("elements"))
    {
        const std::string path = e.at("path").get<std::string>();
        if (path == name || (path.size() > name.size() && path.ends_with("/" + name)))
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
} // namespace

TEST(SwitchPersistence, AVibrationButtonPressedInOneRunIsOffInTheNext)
{
    ScratchDir scratch("vibration-persists");
    const std::string data = scratch.Path() + "/data";
    fs::create_directories(data);

    const nlohmann::json before = Dump(data, scratch.Path() + "/before.json", "1");
    const std::optional<nlohmann::json> button = VibrationButton(before);
    if (!button)
        GTEST_SKIP() << "the welcome screen shows no vibration button (UseScreenSettings, or no layout yet)";
    ASSERT_EQ(button->at("kind"), "toggle");
    ASSERT_EQ(button->at("on"), true) << "a fresh install has haptics on";
    ASSERT_TRUE(button->at("interactable").get<bool>());

    const auto& r = button->at("rect");
    const double x = r[0].get<double>() + r[2].get<double>() / 2,
                 y = r[1].get<double>() + r[3].get<double>() / 2;
    const std::string input = scratch.Path() + "/press.jsonl";
    std::ofstream(input) << nlohmann::json{{"t", 1.0}, {"type", "down"}, {"x", x}, {"y", y}}.dump() << "\n"
                         << nlohmann::json{{"t", 1.1}, {"type", "up"}, {"x", x}, {"y", y}}.dump() << "\n";
    const nlohmann::json pressed = Dump(data, scratch.Path() + "/pressed.json", "1.5", {"--input", input});
    ASSERT_TRUE(VibrationButton(pressed));
    EXPECT_EQ(VibrationButton(pressed)->at("on"), false) << "the press switched it off in that run";
    EXPECT_EQ(pressed.at("open_screens"), before.at("open_screens")) << "the press started nothing";

    const nlohmann::json relaunched = Dump(data, scratch.Path() + "/relaunched.json", "1");
    ASSERT_TRUE(VibrationButton(relaunched));
    EXPECT_EQ(VibrationButton(relaunched)->at("on"), false) << "stored across the relaunch";
}
