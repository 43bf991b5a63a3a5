// What the result screens' buttons do, for the players that have no screens to press yet: the
// built-in autoplay and a player at a window. Each call is the screen's own action: the
// welcome screen's tap to start, the completed screen's "no thanks" (its coins, then the
// reset into the next level), the new-figure screen's decline.
// Depends on: the game's state machine and menus (in the .cpp).
#pragma once

namespace Voxloop::ScreenStandIns
{

// Coins the completed screen's "no thanks" sends to the counter.
inline constexpr int k_CompletedScreenCoins = 90;

// The screen the game is waiting on, if any.
enum class eWaitingOn
{
    Nothing,
    Start,     // a loaded level waits for the welcome screen's tap
    Completed, // the completed screen is open
    NewItem,   // the new-figure offer is open (the game is paused behind it)
};

eWaitingOn WaitingOn();
// Answers the screen WaitingOn() names; does nothing when it names none.
void Answer(eWaitingOn i_Screen);

} // namespace Voxloop::ScreenStandIns
