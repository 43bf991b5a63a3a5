// The pool singleton the game uses (PoolManager::Instance()): the SDK's pools plus the editor
// step that takes the built hierarchy apart again, and the scene step that sets it up.
// Depends on: sdk/core/PoolManagerBase.
#pragma once

#include "sdk/core/PoolManagerBase.h"

namespace TavroGamesSDKSlim
{

class PoolManager : public PoolManagerBase
{
public:
    // Editor: undoes a bake.
    void UnBake() { RemoveTransforms(); }
};

// The scene's pool manager: a new object "PoolManager" under i_Parent (a root when none),
// given the definitions of the asset before it wakes, so that it pre-builds them as it wakes.
// Throws vx::AssetError (and creates nothing) when the asset or a template in it is bad.
PoolManager* CreatePoolManager(vx::Transform* i_Parent,
                               std::string_view i_DefinitionsAsset = k_PoolDefinitionsAsset);

} // namespace TavroGamesSDKSlim
