// The built-in player buys only by pressing the upgrade buttons, and the run report counts
// exactly what those presses bought: the report's per-kind counts match the level's own upgrade
// counters when each level completes, and the coins it spent are the buttons' prices.
#include "tests/game/flow/FlowFixture.h"

#include "app/lib/Autoplay.h"
#include "app/lib/RunReport.h"
#include "game/economy/LevelUpButton.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "sdk/core/GameManagerBase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace VoxloopTest;
using namespace TavroGamesSDKSlim;
using Voxloop::eUpgradeKind;

namespace
{

const char* ReportKey(eUpgradeKind i_Kind)
{
    switch (i_Kind)
    {
    case eUpgradeKind::Loops:
        return "loop";
    case eUpgradeKind::AddTurret:
        return "turret";
    case eUpgradeKind::Turrets:
        return "turret_upgrade";
    case eUpgradeKind::Income:
        return "income";
    }
    return "?";
}

// At each completion: what the level itself counts as bought (its counters start at 1), and
// the prices the buttons showed for every purchase as it was paid.
class Ledger : public vx::ComponentT<Ledger>
{
public:
    void OnEnable() override
    {
        GameManagerBase::OnLevelCompleted.Add<&Ledger::Completed>(this);
        Voxloop::LevelUpButton::OnUpgradeBought.Add<&Ledger::Bought>(this);
        // One of the two is raised for a change, as the configuration stores coins as a
        // collectable or not.
        StorageManagerBase::OnCoinsAmountChanged.Add<&Ledger::Coins>(this);
        StorageManager::OnCoinsAmountChanged.Add<&Ledger::Coins>(this);
        m_Last = StorageManager::Instance()->CoinsAmount();
    }
    void OnDisable() override
    {
        GameManagerBase::OnLevelCompleted.Remove<&Ledger::Completed>(this);
        Voxloop::LevelUpButton::OnUpgradeBought.Remove<&Ledger::Bought>(this);
        StorageManagerBase::OnCoinsAmountChanged.Remove<&Ledger::Coins>(this);
        StorageManager::OnCoinsAmountChanged.Remove<&Ledger::Coins>(this);
    }
    void Completed()
    {
        std::map<std::string, int> bought;
        if (Voxloop::Level* level = Voxloop::LevelManager::Instance()->CurrentLevel())
            for (eUpgradeKind kind :
                 {eUpgradeKind::Loops, eUpgradeKind::AddTurret, eUpgradeKind::Turrets, eUpgradeKind::Income})
                bought[ReportKey(kind)] = level->UpgradeCounter(kind) - 1;
        levels.push_back(bought);
        paid.push_back(m_Paid);
        m_Paid = 0;
    }
    // Raised after the coins went: the balance's last fall is the price.
    void Bought(eUpgradeKind) { m_Paid += m_Before - m_Last; }
    void Coins(int i_Balance)
    {
        m_Before = m_Last;
        m_Last = i_Balance;
    }

    std::vector<std::map<std::string, int>> levels;
    std::vector<int> paid;

private:
    int m_Paid = 0;
    int m_Before = 0;
    int m_Last = 0;
};

class AutoplayUpgrades : public FlowFixture
{
};

TEST_F(AutoplayUpgrades, TheReportCountsWhatThePressesOnTheButtonsBought)
{
    Launch();
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    vx::GameObject* runner = m_World->CreateObject("Run");
    Voxloop::RunReport* report = runner->AddComponent<Voxloop::RunReport>();
    report->SetOutput(out);
    runner->AddComponent<Voxloop::Autoplay>()->SetReport(report);
    Ledger* ledger = runner->AddComponent<Ledger>();

    for (int frame = 0; frame < 60 * 600 && report->CompletedLevels() < 2; ++frame)
        Step(1);
    ASSERT_EQ(report->CompletedLevels(), 2);

    std::rewind(out);
    std::vector<nlohmann::json> lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out))
        lines.push_back(nlohmann::json::parse(buffer));
    std::fclose(out);
    ASSERT_EQ(lines.size(), 2u);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        SCOPED_TRACE(i + 1);
        int total = 0;
        for (const auto& [kind, count] : ledger->levels[i])
        {
            EXPECT_EQ(lines[i].at("upgrades").at(kind).get<int>(), count) << kind;
            total += count;
        }
        EXPECT_GT(total, 0) << "the player bought something";
        EXPECT_EQ(lines[i].at("coins_spent").get<int>(), ledger->paid[i]) << "spent only on the buttons";
    }
}

} // namespace
