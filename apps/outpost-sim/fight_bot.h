#pragma once
// The fight bot of outpost-sim (--bot fight): a new game played headless by a
// simple fighter. It picks up the pistol lying on the Meadow path, then again
// and again walks to the nearest living enemy it can reach (a path on the
// navigation mesh ends at it; the nearest by that path, the seed choosing
// among those about as near) and stands to let the automatic attack work,
// for the given seconds. An enemy it could not get to in time is left alone
// for two minutes. Every advert closes early; after a death the bot looks at
// the extra-life offer for a moment and declines it, so the player comes back
// at his last save point by the game's own rules. Prints a JSON summary:
// kills, deaths, extra-life offers declined, walks and the walks not finished in time, the gold in the
// backpack, the enemies engaged at the end, seconds played (of the game
// clock's real time, which runs on through pauses).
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
