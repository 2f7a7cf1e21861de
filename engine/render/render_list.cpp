/*
 * Appends the pieces of enabled shapes, then those of enabled figures, to the caller's list. The
 * list isn't cleared here, so pieces already in it stay.
 */
#include "engine/render/render_list.h"

#include "engine/render/character_figure.h"
#include "engine/scene/runtime.h"

namespace engine {

void CollectScenePieces(const Runtime& runtime, std::vector<ShapePiece>& out) {
    for (const ShapeRenderer* shape : runtime.FindObjectsOfType<ShapeRenderer>()) {
        if (shape->Enabled()) shape->AppendPieces(out);
    }
    for (const CharacterFigure* figure : runtime.FindObjectsOfType<CharacterFigure>()) {
        if (figure->Enabled()) figure->AppendPieces(out);
    }
}

}  // namespace engine
