/*
 * Builds the --version text from the OUTPOST_VERSION macro, which must be a string when this
 * compiles, and from the save code's own file and library names, so the text follows those
 * constants.
 */
#include "apps/common/version.h"

#include "game/state/SaveGraph.h"
#include "game/state/SaveLoad.h"

namespace outpost_app {

std::string_view ProjectVersion() { return OUTPOST_VERSION; }

std::string VersionText(std::string_view program) {
    return std::string(program) + " " + std::string(ProjectVersion()) + "\n" +
           "save format: " + outpost::SaveLoad::kFileName +
           ", .NET binary serialization (NRBF) records of the library \"" +
           outpost::SaveGraph::kDefaultLibrary + "\"\n";
}

}  // namespace outpost_app
