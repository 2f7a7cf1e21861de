#pragma once
// One reset of everything process-wide, for running many independent games
// (or tests) in one process.
namespace outpost {

// Puts every piece of process-wide state back as a newly started process has
// it: the game state (GameState), the event hub's listeners, the chosen
// language and both text tables, the save file's library name, and the
// engine's settings: system language and decimal separator overrides, the
// data folder override, network reachability, the adverts' outcome, the
// resource source and log verbosity. Log sinks stay: they belong to whoever installed them.
//
// The game itself never calls it. Whatever a reset cannot reach (scene
// objects, runtimes) belongs to its owner and goes with it.
void ResetProcess();

}  // namespace outpost
