#pragma once
// The same helper as TextureIndexStamp (see there), kept under its own name for content
// that uses it: the two are identical.
#include "game/player/TextureIndexStamp.h"

namespace outpost {

class TextureIndexStamp64 : public TextureIndexStampBase<TextureIndexStamp64> {};

}  // namespace outpost
