/*
 * Pays for and grants the upgrades of the four buttons. The loop and turret buttons use the
 * level's calls in two ways: with false first to ask whether an upgrade is possible, with true to
 * carry it out, and Upgrade puts the base's TryUpgrade between the two. GrantFreeUpgrade skips the
 * payment and leaves the display to ContinueFreeUpgrade, which calls Refresh after it.
 */
#include "game/economy/LevelUpButtons.h"

#include "game/track/LevelContext.h"
#include "game/track/TurretSpot.h"

namespace Voxloop
{

// Each paid upgrade: pay against the level's check; once paid, the badge check starts again and
// the level applies the upgrade (the price follows the counter it raised); then whatever is
// left decides the maxed flag. A failed payment changes only the flag and the display.

// ---- loops ----------------------------------------------------------------------------------

void LevelUpLoopsButton::Upgrade()
{
    UpgradableLevel* level = TheLevel();
    // Leaving before TryUpgrade keeps the coins when there is no level to apply the purchase to.
    if (!level)
        return;
    // The check is evaluated before the payment. With 50 coins and a price of 30, TryUpgrade
    // leaves 20 and raises OnLevelUp while m_CurrentCost is still 30; the refresh at the end shows
    // the new price.
    if (TryUpgrade(level->ActivateNextLoopPart(false, false)))
    {
        EnableRewardedAdIconWhenItsReady(false);
        if (level->ActivateNextLoopPart(true, false))
            CalculateCurrentCost();
    }
    // Asked afresh because the purchase may have used up the last part; the payment's result plays
    // no part in the flag.
    m_IsMaxed = !level->ActivateNextLoopPart(false, false);
    ReadCurrentLevel();
    Refresh();
}

void LevelUpLoopsButton::GrantFreeUpgrade()
{
    UpgradableLevel* level = TheLevel();
    if (!level)
        return;
    if (level->ActivateNextLoopPart(true, false))
        CalculateCurrentCost();
    m_IsMaxed = !level->ActivateNextLoopPart(false, false);
    ReadCurrentLevel();
}

// ---- add turret ----------------------------------------------------------------------------

void AddTurretButton::EnableButton()
{
    LevelUpButton::EnableButton();
    // The base's OnEnable reaches this override through the virtual call, so each enable adds the
    // handler and OnDisable has to remove it.
    LevelContext::OnNewLoopActivated.Add<&AddTurretButton::HandleNewLoopActivated>(this);
}

void AddTurretButton::OnDisable()
{
    LevelUpButton::OnDisable();
    LevelContext::OnNewLoopActivated.Remove<&AddTurretButton::HandleNewLoopActivated>(this);
}

void AddTurretButton::HandleNewLoopActivated(LoopPart* i_LoopPart)
{
    (void)i_LoopPart;
    // Cleared without asking the level; the next Upgrade works the flag out again.
    m_IsMaxed = false;
    Refresh();
}

void AddTurretButton::Upgrade()
{
    UpgradableLevel* level = TheLevel();
    if (!level)
        return;
    if (TryUpgrade(level->TryAddTurret(false, false)))
    {
        EnableRewardedAdIconWhenItsReady(false);
        if (level->TryAddTurret(true, true))
            CalculateCurrentCost();
    }
    m_IsMaxed = !level->TryAddTurret(false, false);
    ReadCurrentLevel();
    Refresh();
}

void AddTurretButton::GrantFreeUpgrade()
{
    UpgradableLevel* level = TheLevel();
    if (!level)
        return;
    if (level->TryAddTurret(true, true))
        CalculateCurrentCost();
    m_IsMaxed = !level->TryAddTurret(false, false);
    ReadCurrentLevel();
}

// ---- turret upgrade ------------------------------------------------------------------------

void LevelUpTurretsButton::EnableButton()
{
    LevelUpButton::EnableButton();
    TurretSpot::TurretActivatedEvent.Add<&LevelUpTurretsButton::HandleTurretActivated>(this);
}

void LevelUpTurretsButton::OnDisable()
{
    LevelUpButton::OnDisable();
    TurretSpot::TurretActivatedEvent.Remove<&LevelUpTurretsButton::HandleTurretActivated>(this);
}

void LevelUpTurretsButton::HandleTurretActivated()
{
    m_IsMaxed = false;
    Refresh();
}

void LevelUpTurretsButton::Upgrade()
{
    UpgradableLevel* level = TheLevel();
    if (!level)
        return;
    if (TryUpgrade(level->TryUpgradeTheLowestRankedTurret(false)))
    {
        EnableRewardedAdIconWhenItsReady(false);
        // The button counts this purchase itself; the level's own counting call is the free
        // upgrade's.
        if (level->TryUpgradeTheLowestRankedTurret(true))
        {
            // The counter goes up before pricing because CalculateCurrentCost reads it: with 3
            // raised to 4, the price is the one for 4. In the other order the button would keep
            // the price just paid.
            level->SetUpgradeCounter(Kind(), level->UpgradeCounter(Kind()) + 1);
            CalculateCurrentCost();
        }
    }
    m_IsMaxed = !level->TryUpgradeTheLowestRankedTurret(false);
    ReadCurrentLevel();
    Refresh();
}

void LevelUpTurretsButton::GrantFreeUpgrade()
{
    UpgradableLevel* level = TheLevel();
    if (!level)
        return;
    if (level->TryUpgradeTurrets(true, true))
        CalculateCurrentCost();
    m_IsMaxed = !level->TryUpgradeTurrets(false, false);
    ReadCurrentLevel();
}

// ---- income --------------------------------------------------------------------------------

void LevelUpIncomeButton::Upgrade()
{
    UpgradableLevel* level = TheLevel();
    if (!level)
        return;
    // With true passed in, the balance alone decides; a refused payment leaves price, level and
    // display as they were.
    if (TryUpgrade(true))
    {
        EnableRewardedAdIconWhenItsReady(false);
        level->SetUpgradeCounter(Kind(), level->UpgradeCounter(Kind()) + 1);
        CalculateCurrentCost();
        ReadCurrentLevel();
        Refresh();
    }
}

void LevelUpIncomeButton::GrantFreeUpgrade()
{
    UpgradableLevel* level = TheLevel();
    if (!level)
        return;
    level->UpgradeIncomeLevel();
    CalculateCurrentCost();
    ReadCurrentLevel();
}

} // namespace Voxloop
