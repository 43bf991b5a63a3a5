// The SDK's object pools: per ePoolType a list of idle objects (hidden, parked under the type's
// holder) and a list of objects handed out, under the hierarchy
//   pool manager's object
//     "Pool Holder"
//       "<type name>"        one holder per type: "Coin Pool 0", "Coin Pool 1", ... and,
//                            once returned or grown, "Coin Pool " (trailing blank)
// Pools are pre-built as the manager wakes (from PoolItemsDefinition, set before that: see
// LoadPoolDefinitions), grow by one copy whenever an empty pool is asked, reuse idle objects
// last-in first-out (at random with UseList) and are all taken back by the game reset.
// Handing out and taking back a warm pool allocates nothing.
// Depends on: sdk/core (Singleton, PoolConfig, GameManagerBase events), platform/core, glm.
#pragma once

#include "sdk/core/PoolConfig.h"
#include "sdk/core/Singleton.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <string>

namespace TavroGamesSDKSlim
{

class PoolManager;

class PoolManagerBase : public Singleton<PoolManager>
{
public:
    static constexpr const char* k_PoolHolderName = "Pool Holder";

    PoolManagerBase();

    // The definitions (filled by the scene; the reveal sequence adds entries at run time).
    DictionaryPoolTypeListPoolConfig PoolItemsDefinition;
    DictionaryPoolTypeListObject AvailableObjects;
    DictionaryPoolTypeListObject ActiveObjects;
    // "Pool Holder", a child of this manager's object.
    vx::Handle<vx::GameObject> PoolHolder;
    DictionaryPoolTypeListTransform PoolHolderType;

    // ---- lifecycle ---------------------------------------------------------------------
    void OnAwakeEvent() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The game reset: every handed-out object of every type goes back to its pool.
    virtual void OnCoreLoop_Reset();

    // ---- hand out and take back --------------------------------------------------------
    // Takes an object (DequeueObject), then in this order: world position, world rotation,
    // local scale (each only when given), re-parenting under i_Parent keeping the world
    // placement (so a given position is a world position), then shown or hidden. None when
    // the type has no definition or a grown copy comes back empty.
    vx::GameObject* Dequeue(ePoolType i_Type, std::optional<glm::vec3> i_Position = std::nullopt,
                            std::optional<glm::quat> i_Rotation = std::nullopt,
                            std::optional<glm::vec3> i_Scale = std::nullopt,
                            vx::Transform* i_Parent = nullptr, bool i_Enabled = true);
    // An idle object (placement, parent and visibility untouched) or a grown copy, recorded
    // as active.
    vx::GameObject* DequeueObject(ePoolType i_type);
    // Parks the object under the type's holder at the origin, hidden, as idle. Returning it
    // twice changes nothing more; an object of another pool simply joins this one.
    void Queue(ePoolType i_Type, vx::GameObject* i_Object);

    // ---- building ----------------------------------------------------------------------
    // Builds holders and initial copies for definitions added since the build.
    void CreateTransformsForNewObjects();
    // RemoveTransforms, then CreateTransforms.
    void Prebake();
    // Destroys everything under this object (the "Pool Holder" tree included), then ClearLists.
    void RemoveTransforms();
    void CreateTransforms();
    // ClearLists, then RebuildLists: adopts objects already parked under the holders.
    void CreateFromExistingTransforms();
    void RebuildLists();
    void ClearLists();

private:
    void BuildType(ePoolType i_Type, const PoolConfig& i_Config);
    vx::GameObject* Copy(const vx::Handle<vx::GameObject>& i_Template, vx::GameObject* i_Holder) const;
    const std::string& ParkedName(ePoolType i_Type) const;

    // "<type> Pool " per type, so that renaming a returned object allocates nothing.
    std::array<std::string, k_PoolTypeCount> m_ParkedNames;
};

} // namespace TavroGamesSDKSlim
