// The four upgrade buttons: another loop segment, another turret, a turret upgrade and a higher
// income. Each asks the level whether its upgrade is possible, pays through LevelUpButton and
// has the level apply it; the add-turret and turret buttons also hear when their upgrade may
// have become possible again.
// Depends on: game/economy/LevelUpButton, game/track (LoopPart forward declared, TurretSpot).
#pragma once

#include "game/economy/LevelUpButton.h"

namespace Voxloop
{

class LoopPart;

class LevelUpLoopsButton : public vx::ComponentT<LevelUpLoopsButton, LevelUpButton>
{
public:
    friend void RemapFields(LevelUpLoopsButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        LevelUpButtonFields(v);
    }

    eUpgradeKind Kind() const override { return eUpgradeKind::Loops; }
    void Upgrade() override;

protected:
    void GrantFreeUpgrade() override;
};

class AddTurretButton : public vx::ComponentT<AddTurretButton, LevelUpButton>
{
public:
    friend void RemapFields(AddTurretButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        LevelUpButtonFields(v);
    }

    eUpgradeKind Kind() const override { return eUpgradeKind::AddTurret; }
    void EnableButton() override;
    void OnDisable() override;
    void Upgrade() override;
    // A new segment brings free turret spots.
    void HandleNewLoopActivated(LoopPart* i_LoopPart);

protected:
    void GrantFreeUpgrade() override;
};

class LevelUpTurretsButton : public vx::ComponentT<LevelUpTurretsButton, LevelUpButton>
{
public:
    friend void RemapFields(LevelUpTurretsButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        LevelUpButtonFields(v);
    }

    eUpgradeKind Kind() const override { return eUpgradeKind::Turrets; }
    void EnableButton() override;
    void OnDisable() override;
    void Upgrade() override;
    // A new turret may be below the others' level.
    void HandleTurretActivated();

protected:
    void GrantFreeUpgrade() override;
};

class LevelUpIncomeButton : public vx::ComponentT<LevelUpIncomeButton, LevelUpButton>
{
public:
    friend void RemapFields(LevelUpIncomeButton&, const vx::ReferenceMap&);
    template <class V>
    void Fields(V& v)
    {
        LevelUpButtonFields(v);
    }

    eUpgradeKind Kind() const override { return eUpgradeKind::Income; }
    // Income never runs out: the button is never maxed.
    void Upgrade() override;

protected:
    void GrantFreeUpgrade() override;
};

} // namespace Voxloop
