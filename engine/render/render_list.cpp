/*
 * Flattens the scene's shapes and figures into one vector by having each enabled component append
 * its own pieces. CollectSceneryFirst also splits that vector in two and returns where the split
 * falls.
 */
#include "engine/render/render_list.h"

#include "engine/render/character_figure.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Appends without clearing, so a caller that reuses `out` has to empty it first.
void CollectScenePieces(const Runtime& runtime, std::vector<ShapePiece>& out) {
    for (const ShapeRenderer* shape : runtime.FindObjectsOfType<ShapeRenderer>()) {
        if (shape->Enabled()) shape->AppendPieces(out);
    }
    for (const CharacterFigure* figure : runtime.FindObjectsOfType<CharacterFigure>()) {
        if (figure->Enabled()) figure->AppendPieces(out);
    }
}

std::size_t CollectSceneryFirst(const Runtime& runtime, const SceneObject* focus, std::vector<ShapePiece>& out) {
    out.clear();
    std::vector<const ShapeRenderer*> held;
    for (const ShapeRenderer* shape : runtime.FindObjectsOfType<ShapeRenderer>()) {
        if (!shape->Enabled()) continue;
        const SceneObject& o = shape->Object();
        if (focus && (&o == focus || o.IsDescendantOf(focus))) {
            held.push_back(shape);
            continue;
        }
        shape->AppendPieces(out);
    }
    // Read between the two appends, since it marks the boundary: 10 scenery pieces and 3 held ones
    // give 10, so indices 0 to 9 are scenery.
    const std::size_t scenery = out.size();
    for (const ShapeRenderer* shape : held) shape->AppendPieces(out);
    for (const CharacterFigure* figure : runtime.FindObjectsOfType<CharacterFigure>()) {
        if (figure->Enabled()) figure->AppendPieces(out);
    }
    return scenery;
}

}  // namespace engine
