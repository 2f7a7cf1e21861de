#pragma once
// Holds the resource pictures as designer data; no rule reads them.
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace outpost {

class SpriteResurs : public engine::ComponentOf<SpriteResurs> {
public:
    std::vector<const engine::Picture*> _spResurs;

    void DeclareFields(engine::Fields& f) override { f("_spResurs", _spResurs); }
};

}  // namespace outpost
