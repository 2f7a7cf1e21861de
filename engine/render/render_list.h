#pragma once
// Everything a frame draws, gathered from the scene.
#include <cstddef>
#include <vector>

#include "engine/render/shape_renderer.h"

namespace engine {

class Runtime;
class SceneObject;

// The pieces of every active and enabled ShapeRenderer and CharacterFigure,
// in creation order.
void CollectScenePieces(const Runtime& runtime, std::vector<ShapePiece>& out);

// The same pieces with the scenery first, in `out` (cleared first); returns
// how many pieces of scenery lead the list.
// Scenery is the pieces of ShapeRenderers outside `focus` and its children
// (an object the camera follows, and what it holds); the pieces of those and
// of every CharacterFigure follow it. With no focus every ShapeRenderer's
// pieces are scenery.
std::size_t CollectSceneryFirst(const Runtime& runtime, const SceneObject* focus, std::vector<ShapePiece>& out);

}  // namespace engine
