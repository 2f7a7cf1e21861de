#pragma once
// The gathering bot: plays the loop headless from a new game with the
// player's own controls (the stick and the buttons, no teleport), on the
// manual clock, for a number of game seconds:
//   - walks to the nearest live resource node it can reach and damage, and
//     stands beside it while the automatic attack fells it;
//   - when the backpack is full, declines the doubling offer, closes the
//     hint and walks into the camp stock pile to deliver;
//   - after a death declines the extra life and goes on from the return.
// The summary it prints is made of game-clock figures only, so the same seed
// gives the same summary: levels gained, what reached the treasury, trips
// (deliveries) and the one that gave the first level, deaths, game seconds and the clock's real seconds (time that
// runs on while the game is paused).
#include <iosfwd>

#include "apps/play/play_session.h"

namespace outpost_play {

struct GatherBotSummary {
    int levelsGained = 0;
    float wood = 0, stone = 0, iron = 0, gold = 0, experience = 0;  // delivered
    int trips = 0;
    int firstLevelTrip = 0;         // the delivery that gave the first level; 0 for none
    double firstLevelSeconds = 0;   // game seconds from the start to it
    int deaths = 0;
    double gameSeconds = 0;
    double realSeconds = 0;
    long long frames = 0;
};

// Plays until `gameSeconds` of game time have passed in the overworld; false
// with `error` when the game could not be started or left the overworld.
bool RunGatherBot(PlaySession& session, double gameSeconds, GatherBotSummary& summary, std::string* error);

// The summary as one JSON object.
void PrintGatherBotSummary(const GatherBotSummary& summary, std::ostream& out);

}  // namespace outpost_play
