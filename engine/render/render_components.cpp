/*
 * Connects the type and value names used in content to C++ component classes and enum values.
 * Components go into the registry the caller passes, while enum names go into the shared EnumNames
 * table.
 */
#include "engine/render/render_components.h"

#include "engine/render/camera.h"
#include "engine/render/character_figure.h"
#include "engine/render/directional_light.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/world_anchor.h"
#include "engine/scene/enum_names.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<ShapeRenderer>("ShapeRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<CharacterFigure>("CharacterFigure");
    registry.Register<HeldModel>("HeldModel");
    registry.Register<WorldAnchor>("WorldAnchor");
    // Goes to the global table whichever registry was passed, so a call with a separate registry
    // still changes shared state. The pairs are listed by hand: a new enumerator needs its own
    // entry here before content can name it.
    EnumNames::Global().Register<ShapeKind>(
        "ShapeKind", {{"Box", ShapeKind::Box}, {"Sphere", ShapeKind::Sphere}, {"Cylinder", ShapeKind::Cylinder},
                      {"Cone", ShapeKind::Cone}, {"Capsule", ShapeKind::Capsule}, {"Plane", ShapeKind::Plane}});
    EnumNames::Global().Register<HeldItem>("HeldItem", {{"Nothing", HeldItem::Nothing}, {"Tool", HeldItem::Tool},
                                                        {"Pistol", HeldItem::Pistol}, {"Autogun", HeldItem::Autogun},
                                                        {"Axe", HeldItem::Axe}, {"Hammer", HeldItem::Hammer},
                                                        {"Pickaxe", HeldItem::Pickaxe}});
}

}  // namespace engine
