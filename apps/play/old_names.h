#pragma once
// Play scripts written before a rename keep running: the names a command
// gives (component types, their fields, the @Type.Operation of a button) are
// turned into today's names when the script is read, through the game's
// alias tables (engine/scene/name_aliases.h). State fields and record
// members are found by their old names when a query reads them
// (PlayValue::Member), so they need nothing here.
#include "apps/play/play_script.h"

namespace outpost_play {

// "@OldType.OldOperation" -> "@Type.Operation"; anything else as it is.
std::string CurrentCallTarget(const std::string& target);
void UseCurrentNames(Command& command);

}  // namespace outpost_play
