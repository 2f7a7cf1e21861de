/*
 * Holds just the registration of a component type without behaviour.
 */
#include "game/shell/RussianTexts.h"

#include "engine/scene/component_registry.h"

namespace outpost {

OUTPOST_COMPONENT(RussianTexts)

}  // namespace outpost
