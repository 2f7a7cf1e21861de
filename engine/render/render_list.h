#pragma once
// Everything a frame draws, gathered from the scene.
#include <vector>

#include "engine/render/shape_renderer.h"

namespace engine {

class Runtime;

// The pieces of every active and enabled ShapeRenderer and CharacterFigure,
// in creation order.
void CollectScenePieces(const Runtime& runtime, std::vector<ShapePiece>& out);

}  // namespace engine
