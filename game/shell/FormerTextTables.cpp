// The components that once held the English and Russian text tables. The
// texts are message catalogues now (Language, content/locale/); the two
// types stay registered, doing nothing, so that scenes which list them (by
// these names or their old ones, NameAliases.cpp) still load.
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace outpost {

class EnglishTexts : public engine::ComponentOf<EnglishTexts> {};
class RussianTexts : public engine::ComponentOf<RussianTexts> {};

OUTPOST_COMPONENT(EnglishTexts)
OUTPOST_COMPONENT(RussianTexts)

}  // namespace outpost
