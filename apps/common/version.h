#pragma once
// What `--version` prints in every program: its name, the project's version
// (the one in the top CMakeLists.txt) and the save format the programs write.
#include <string>
#include <string_view>

namespace outpost_app {

// The project's version, "0.1.0".
std::string_view ProjectVersion();

// "outpost 0.1.0\nsave format: ...\n" for `program`.
std::string VersionText(std::string_view program);

}  // namespace outpost_app
