/*
 * Silences logging as the registry wakes and maintains its manager references. ResetReferences and
 * RemapReferences walk the same seven handles, so a handle added to the class needs a line in
 * both.
 */
#include "sdk/core/ManagersBase.h"

#include "platform/core/Log.h"
#include "sdk/ads/AdsManagerBase.h"
#include "sdk/core/GameManagerBase.h"
#include "sdk/core/HapticManager.h"
#include "sdk/core/InteractionManager.h"
#include "sdk/core/StorageManager.h"
#include "sdk/services/AnalyticsManagerBase.h"
#include "sdk/services/RemoteSettingsManager.h"

namespace TavroGamesSDKSlim
{

void ManagersBase::OnAwakeEvent()
{
    Singleton::OnAwakeEvent();
    // Diagnostic messages of the running game reach no log from here on.
    vx::Log::SetEnabled(false);
}

namespace
{
// T is deduced from the handle, so each field searches for its own component type; a filled handle
// skips the search.
template <class T>
void FillIfEmpty(vx::Handle<T>& io_Ref, vx::GameObject* i_Root)
{
    if (!io_Ref)
        io_Ref = vx::Handle<T>(i_Root->GetComponentInChildren<T>(true));
}
} // namespace

void ManagersBase::ResetReferences()
{
    vx::GameObject* root = gameObject();
    FillIfEmpty(Ads, root);
    FillIfEmpty(Analytics, root);
    FillIfEmpty(RemoteSettings, root);
    FillIfEmpty(Storage, root);
    FillIfEmpty(GameManager, root);
    // Inside the class this name means the field, not the type.
    FillIfEmpty(HapticManager, root);
    FillIfEmpty(InteractionManager, root);
}

void ManagersBase::RemapReferences(const vx::ReferenceMap& i_Map)
{
    i_Map.Fix(Ads);
    i_Map.Fix(Analytics);
    i_Map.Fix(RemoteSettings);
    i_Map.Fix(Storage);
    i_Map.Fix(GameManager);
    i_Map.Fix(HapticManager);
    i_Map.Fix(InteractionManager);
}

} // namespace TavroGamesSDKSlim
