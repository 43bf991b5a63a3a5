/*
 * Turns the stored level number into a live level object. Loading empties the level area, picks a
 * configuration by index, then builds its template and keeps a handle to the resulting level for
 * CurrentLevel.
 */
#include "game/flow/LevelManager.h"

#include "game/flow/Level.h"
#include "game/flow/LevelConfig.h"
#include "platform/assets/AssetStore.h"
#include "platform/assets/Prefab.h"
#include "platform/json/AssetError.h"
#include "sdk/core/GameConfig.h"
#include "sdk/core/StorageManager.h"

#include <vector>

namespace Voxloop
{

using namespace TavroGamesSDKSlim;

std::size_t LevelManager::LevelIndex(int i_Level, std::size_t i_ListLength)
{
    // Negative level numbers count as 0.
    const long n = i_Level < 0 ? 0 : i_Level;
    if (static_cast<std::size_t>(n) < i_ListLength)
        return static_cast<std::size_t>(n);
    // The remainder 0..11 shifts to 3..14, so the list needs 15 entries. With exactly 15, level 15
    // gives 3 + 3 = 6 and level 24 gives 0 + 3 = 3.
    return static_cast<std::size_t>(n % 12) + 3;
}

Level* LevelManager::CurrentLevel() const
{
    return m_CurrentLevel.Get();
}

void LevelManager::ClearLevelArea()
{
    vx::GameObject* area = levelArea.Get();
    if (!area)
        return;
    // Copy: destroying detaches nothing now, but keeps the walk independent of it.
    std::vector<vx::Transform*> children = area->transform()->Children();
    for (vx::Transform* child : children)
        vx::World::Current().Destroy(child->gameObject());
}

void LevelManager::LoadCurentLevel()
{
    ClearLevelArea();
    // Reset before the lookups below, which can throw, so the old level is not still reported as
    // current.
    m_CurrentLevel.Reset();

    const int n = StorageManager::Instance()->CurrentLevel();
    const std::vector<std::string>& levels = GameConfig::Instance()->Levels.Levels;
    const std::size_t index = LevelIndex(n, levels.size());
    // The start-up check guarantees at least 15 entries, so the index exists.
    const LevelConfig& config = LevelConfig::Get(levels.at(index));

    vx::Transform* parent = levelArea ? levelArea->transform() : nullptr;
    vx::GameObject* levelObject = nullptr;
    if (vx::AssetStore::Current().Exists(config.LevelTemplate))
        levelObject = vx::PrefabLibrary::Current().Instantiate(config.LevelTemplate, parent);
    else
        levelObject = vx::World::Current().CreateObject("Level", parent);
    // A template may bring its own Level component; one is added only when absent.
    Level* level = levelObject->GetComponent<Level>();
    if (!level)
        level = levelObject->AddComponent<Level>();
    m_CurrentLevel.Reset(level);
    level->SetLevelConfig(config);
}

// A new handle member needs its own Fix call here.
void LevelManager::RemapReferences(const vx::ReferenceMap& i_Map)
{
    i_Map.Fix(levelArea);
    i_Map.Fix(m_CurrentLevel);
}

} // namespace Voxloop
