/*
 * Sets the clock's time scale and the shared flag by plain assignment. Nothing is counted, so one
 * End lifts the pause however many Begin calls came before.
 */
#include "game/shell/Pause.h"

#include "engine/scene/runtime.h"
#include "game/state/GameState.h"

namespace outpost {

void Pause::Begin(engine::Runtime* rt) {
    if (rt) rt->GetClock().SetTimeScale(0.0f);
    GameState::pausedForAdvert = true;
}

void Pause::End(engine::Runtime* rt) {
    GameState::pausedForAdvert = false;
    FullSpeed(rt);
}

void Pause::HoldChoice(bool held) { GameState::pausedForAdvert = held; }

void Pause::FullSpeed(engine::Runtime* rt) {
    if (rt) rt->GetClock().SetTimeScale(1.0f);
}

}  // namespace outpost
