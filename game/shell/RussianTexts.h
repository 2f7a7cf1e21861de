#pragma once
// Once the component that held the Russian text tables. The texts are message
// catalogues now (Language, content/locale/); the type stays registered and
// does nothing, so that scenes which list it (by this name or its old one,
// NameAliases.cpp) still load.
#include "engine/scene/component.h"

namespace outpost {

class RussianTexts : public engine::ComponentOf<RussianTexts> {};

}  // namespace outpost
