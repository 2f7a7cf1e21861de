#pragma once
// Holds the resource pictures as designer data; no rule reads them.
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace outpost {

class ResourcePictures : public engine::ComponentOf<ResourcePictures> {
public:
    std::vector<const engine::Picture*> resourcePicture;

    void DeclareFields(engine::Fields& f) override { f("resourcePicture", resourcePicture); }
};

}  // namespace outpost
