#pragma once
// The fight bot of outpost-sim (--bot fight): a new game played headless by a
// simple fighter. It picks up the pistol lying on the Meadow path, then again
// and again walks to the nearest living enemy of the overworld and stands to
// let the automatic attack work, for the given seconds. Every
// advert closes early, so a death takes the player back to his last save
// point by the game's own rules. Prints a JSON summary: kills, deaths, the
// gold in the backpack, the enemies engaged at the end, seconds played (of
// the game clock's real time, which runs on through pauses).
#include <iosfwd>

namespace outpost_play {
class PlaySession;
}

namespace outpost_sim {

// 0 when the game could be played to the end, the summary on `out`; 1 when
// it could not start or get into the overworld, with one line on stderr
// saying why.
int RunFightBot(outpost_play::PlaySession& session, double seconds, std::ostream& out);

}  // namespace outpost_sim
