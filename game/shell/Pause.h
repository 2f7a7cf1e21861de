#pragma once
// The modal pause: the game-speed factor (the runtime clock's) and
// GameState::pausedForAdvert, set and lifted together. The pause menu, the
// dungeon question and the adverts hold the whole game this way: no physics
// step, no game-time wait runs, and every rule that checks the flag (enemies,
// attacks, regeneration, the advert clock, deliveries) stands still.
//
// The character choice holds only the flag (HoldChoice): the menu behind it
// keeps running at its speed. Entering a level sets full speed alone
// (FullSpeed), whatever a pause left behind.
//
// `rt` may be null (a tool working on the state alone): the flag is still
// set, there is no clock to stop.
namespace engine {
class Runtime;
}

namespace outpost {

class Pause {
public:
    // Game speed 0 and the flag set.
    static void Begin(engine::Runtime* rt);
    // The flag cleared and game speed 1.
    static void End(engine::Runtime* rt);

    // The flag alone, time running: the character choice.
    static void HoldChoice(bool held);
    // Game speed 1, the flag left as it is.
    static void FullSpeed(engine::Runtime* rt);
};

}  // namespace outpost
