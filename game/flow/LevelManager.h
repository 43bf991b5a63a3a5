// The level loader: throws the previous level away, picks the level configuration for the
// stored level number, creates the level object from its template under the level area and
// hands it its configuration. The global way to reach the live level.
// Depends on: sdk/core (Singleton, StorageManager, GameConfig), game/flow (Level, LevelConfig).
#pragma once

#include "sdk/core/Singleton.h"

#include <cstddef>

namespace Voxloop
{

class Level;

class LevelManager : public TavroGamesSDKSlim::Singleton<LevelManager>
{
public:
    // Parent of the level object; set by the scene.
    vx::Handle<vx::GameObject> levelArea;

    // Loads the level for the stored level number (spelled as the rest of the game knows it).
    void LoadCurentLevel();
    // Destroys every object under the level area.
    void ClearLevelArea();
    // The level created by the last LoadCurentLevel.
    Level* CurrentLevel() const;
    void SetCurrentLevel(Level*) {} // read-only: the loader alone decides

    // Index into a level list of i_ListLength entries for level number i_Level: the number
    // itself while it is inside the list, then entries 3..14 in the order of n mod 12.
    static std::size_t LevelIndex(int i_Level, std::size_t i_ListLength);

    void RemapReferences(const vx::ReferenceMap& i_Map) override;

private:
    vx::Handle<Level> m_CurrentLevel;
};

} // namespace Voxloop
