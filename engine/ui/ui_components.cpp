/*
 * Ties the strings that content uses for widget types and enumeration values to the C++ types and
 * values, filling two tables in one call: the component registry handed in and the global enum
 * names.
 */
#include "engine/ui/ui_components.h"

#include "engine/scene/enum_names.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fit.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widgets.h"

namespace engine {

// Content selects a component by these strings, as in "type": "HudBar", so a renamed class must
// keep its old string or existing content stops matching.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectLayout>("RectLayout");
    registry.Register<FitContent>("FitContent");
    registry.Register<HudBar>("HudBar");
    registry.Register<Panel>("Panel");
    registry.Register<Image>("Image");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<Slider>("Slider");
    // LabelBase has no entry: its pure virtual ReadsTags makes it abstract, so only the two
    // concrete labels can be created.
    registry.Register<TextLabel>("TextLabel");
    registry.Register<RichLabel>("RichLabel");

    // Enum names go to the global table even when the caller passes its own registry, so a
    // separate registry does not isolate them.
    EnumNames::Global().Register<CanvasScaleMode>(
        "CanvasScaleMode",
        {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreen", CanvasScaleMode::ScaleWithScreen}});
    EnumNames::Global().Register<ImageFill>("ImageFill", {{"None", ImageFill::None},
                                                          {"Horizontal", ImageFill::Horizontal},
                                                          {"Vertical", ImageFill::Vertical},
                                                          {"Radial", ImageFill::Radial}});
    // The pairs are written by hand, so a value added to TextAlignment has no name here until it
    // is listed too.
    EnumNames::Global().Register<TextAlignment>(
        "TextAlignment", {{"TopLeft", TextAlignment::TopLeft}, {"Top", TextAlignment::Top},
                          {"TopRight", TextAlignment::TopRight}, {"Left", TextAlignment::Left},
                          {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right},
                          {"BottomLeft", TextAlignment::BottomLeft}, {"Bottom", TextAlignment::Bottom},
                          {"BottomRight", TextAlignment::BottomRight}});
}

}  // namespace engine
