// One turret level of the configuration's TurretLevels: how fast it fires and how many
// neighbouring voxels each hit takes along.
// Depends on: nothing.
#pragma once

namespace TavroGamesSDKSlim
{

struct TurretLevel
{
    float FireRate = 1.0f;             // shots per second; the interval is 1 / FireRate
    int NeighbourCountToBeDropped = 0; // neighbour count passed to every hit
};

} // namespace TavroGamesSDKSlim
