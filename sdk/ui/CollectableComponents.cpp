/*
 * Ties the money feedback's component classes to the names templates use for them, and gives each
 * class its field support. RegisterCollectableComponents fills the registry by name; the macro
 * lines below it cover the same eleven classes. The class headers only forward-declare the
 * interface types behind their handles, so those headers are included here.
 */
#include "sdk/ui/CollectableComponents.h"

#include "platform/assets/FieldReader.h"
#include "platform/core/FieldRemap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sdk/ui/CoinContainer.h"
#include "sdk/ui/CoinSender.h"
#include "sdk/ui/CollectableContainer.h"
#include "sdk/ui/CollectableManager.h"
#include "sdk/ui/CollectableSender.h"
#include "sdk/ui/CollectableUI.h"
#include "sdk/ui/CollectableUpdater.h"
#include "sdk/ui/EarnObjectUI.h"

namespace TavroGamesSDKSlim
{

// Each string is the key a template is matched by, so renaming a class here must leave the string
// alone unless the templates change with it.
void RegisterCollectableComponents()
{
    vx::RegisterComponent<CollectableSender>("CollectableSender");
    vx::RegisterComponent<CollectableUI>("CollectableUI");
    vx::RegisterComponent<CollectableContainer>("CollectableContainer");
    vx::RegisterComponent<CollectableUpdater>("CollectableUpdater");
    vx::RegisterComponent<CollectableEarnMessage>("CollectableEarnMessage");
    vx::RegisterComponent<FaceCamera>("FaceCamera");
    vx::RegisterComponent<CoinSender>("CoinSender");
    vx::RegisterComponent<EarnObjectUI>("EarnObjectUI");
    vx::RegisterComponent<EarnCoinUI>("EarnCoinUI");
    vx::RegisterComponent<CoinContainer>("CoinContainer");
    vx::RegisterComponent<CoinUpdater>("CoinUpdater");
}

// Same types in the same order as the registrations above, which makes a missing line easy to
// spot.
VX_COMPONENT_FIELDS(CollectableSender)
VX_COMPONENT_FIELDS(CollectableUI)
VX_COMPONENT_FIELDS(CollectableContainer)
VX_COMPONENT_FIELDS(CollectableUpdater)
VX_COMPONENT_FIELDS(CollectableEarnMessage)
VX_COMPONENT_FIELDS(FaceCamera)
VX_COMPONENT_FIELDS(CoinSender)
VX_COMPONENT_FIELDS(EarnObjectUI)
VX_COMPONENT_FIELDS(EarnCoinUI)
VX_COMPONENT_FIELDS(CoinContainer)
VX_COMPONENT_FIELDS(CoinUpdater)

} // namespace TavroGamesSDKSlim
