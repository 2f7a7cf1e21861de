#pragma once
// The same helper as SetUvs (see there), kept under its own name for content
// that uses it: the two are identical.
#include "game/player/SetUvs.h"

namespace outpost {

class SetUvs64 : public UvIndexStamp<SetUvs64> {};

}  // namespace outpost
