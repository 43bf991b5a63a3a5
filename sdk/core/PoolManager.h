// The pool singleton the game uses (PoolManager::Instance()): the SDK's pools plus the editor
// step that takes the built hierarchy apart again.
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

} // namespace TavroGamesSDKSlim
