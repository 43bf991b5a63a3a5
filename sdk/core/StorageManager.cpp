/*
 * Adds two integer preferences and a separate coin event to the base storage. A collectable write
 * runs through the base first, so the new balance is stored and the general event raised before
 * the coin listeners are told.
 */
#include "sdk/core/StorageManager.h"

#include "platform/prefs/PrefsService.h"
#include "sdk/core/StorageKeys.h"

namespace TavroGamesSDKSlim
{

int StorageManager::ExtendedVariablePersistent() const
{
    return vx::PrefsService::Current().GetInt(StorageKeys::k_ExtendedVariablePersistent, 0);
}
void StorageManager::SetExtendedVariablePersistent(int i_Value)
{
    vx::PrefsService::Current().SetInt(StorageKeys::k_ExtendedVariablePersistent, i_Value);
}

int StorageManager::TutorialHandShown() const
{
    return vx::PrefsService::Current().GetInt(StorageKeys::k_TutorialHandShown, 0);
}
void StorageManager::SetTutorialHandShown(int i_Value)
{
    vx::PrefsService::Current().SetInt(StorageKeys::k_TutorialHandShown, i_Value);
}

void StorageManager::SetCollectable(eCollectableType i_Type, int i_Amount)
{
    StorageManagerBase::SetCollectable(i_Type, i_Amount);
    // The name resolves to this class's event, which hides the base's, so listeners of the base
    // coin event hear nothing from here.
    if (i_Type == eCollectableType::Coin)
        RaiseOnCoinsAmountChanged(i_Amount);
}

} // namespace TavroGamesSDKSlim
