// The game's storage singleton: the SDK's storage plus the game's own keys and a coin event of
// its own, raised after the collectable event whenever the coin balance changes. The HUD coin
// counter listens to this one.
// Depends on: sdk/core/StorageManagerBase.
#pragma once

#include "sdk/core/StorageManagerBase.h"

namespace TavroGamesSDKSlim
{

class StorageManager : public StorageManagerBase
{
public:
    // Spare game slot; nothing reads it.
    int ExtendedVariablePersistent() const;
    void SetExtendedVariablePersistent(int i_Value);
    // 1 once the tutorial hand has been shown.
    int TutorialHandShown() const;
    void SetTutorialHandShown(int i_Value);

    // The base behaviour, then, for the coin, OnCoinsAmountChanged with the new balance.
    void SetCollectable(eCollectableType i_Type, int i_Amount) override;

    // Hides the base class's event of the same name: this is the one raised for collectables.
    inline static vx::StaticEvent<int> OnCoinsAmountChanged;
    static void RaiseOnCoinsAmountChanged(int i_CoinsAmount) { OnCoinsAmountChanged.Raise(i_CoinsAmount); }
};

} // namespace TavroGamesSDKSlim
