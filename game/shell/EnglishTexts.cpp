#include "game/shell/EnglishTexts.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(EnglishTexts)

}  // namespace outpost
