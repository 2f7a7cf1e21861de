#pragma once
// Once the component that held the English text tables. The texts are message
// catalogues now (Language, content/locale/); the type stays registered and
// does nothing, so that scenes which list it (by this name or its old one,
// NameAliases.cpp) still load.
#include "engine/scene/component.h"

namespace outpost {

class EnglishTexts : public engine::ComponentOf<EnglishTexts> {};

}  // namespace outpost
