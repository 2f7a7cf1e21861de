#pragma once
// A listing of the objects in a runtime, for the headless runner and tools:
// every object with its name, tag, layer, active flag and components, and
// optionally the components' designer values.
#include <string>

#include "engine/scene/component_registry.h"
#include "engine/scene/runtime.h"

namespace engine {

enum class ListingFormat {
    Text,  // one line per object, children indented by two spaces
    Json,  // {"scene": {...}, "objects": [{"name", "path", "tag", "layer", "active", "components", "children"}]}
};

struct ListingOptions {
    ListingFormat format = ListingFormat::Text;
    bool fields = false;  // also each component's designer values
};

// Values are written as content files write them, except references: an
// object of the runtime as its path of names, a template as
// {"template": name}, a component as {"object": path, "type": name}.
std::string ListObjects(const Runtime& runtime, const ListingOptions& options = {},
                        const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace engine
