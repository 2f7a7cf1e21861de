#pragma once
// Draws the widget tree over the scene with ImGui draw lists, in the order
// UiSystem lays it out (parents under children, earlier siblings under later
// ones):
//   panels and images   their picture tinted by their colour, or a plain
//                       rectangle of the colour without a picture; images
//                       honour their fill (horizontal, vertical, radial)
//   buttons, toggles    their colour; greyed when not interactable, darker
//                       while held; a toggle that is on shows a check mark
//   sliders             a bar in their colour filled up to the value
//   labels              their runs (colour and size) wrapped to the rect
//                       and aligned in it
//   joysticks           a ring and a knob where the stick is held, when the
//                       joystick has no picture of its own
//   the keyboard's      a bright frame around it, drawn with the widget, so
//   highlight           whatever lies above the widget covers the frame too
// Pictures with pixels become textures once; pictures without pixels are
// drawn as badges made from their names (picture_art.h).
#include <map>
#include <string>

#include <epoxy/gl.h>

#include "apps/outpost/font_set.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

struct ImDrawList;

namespace engine {
class Runtime;
class SceneObject;
struct Picture;
class LabelBase;
struct WidgetView;
}  // namespace engine

namespace outpost_app {

class UiPainter {
public:
    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Draws every widget of `runtime` laid out for its UiSystem's screen size,
    // `highlight` (may be null) framed. Returns the number of widgets drawn.
    int Draw(engine::Runtime& runtime, ImDrawList& list, const FontSet& fonts,
             const engine::SceneObject* highlight = nullptr);

private:
    struct Texture {
        GLuint id = 0;
        int width = 0;
        int height = 0;
        std::size_t bytes = 0;
    };
    // Draws the picture over [p0, p1] tinted by `tint`; with `radial` from 0
    // to 1, only that part of a turn clockwise from the top.
    void DrawPicture(ImDrawList& list, const engine::Picture* picture, glm::vec2 p0, glm::vec2 p1,
                     const engine::Color& tint, const FontSet& fonts, float rounding, float radial = -1.0f);
    void DrawLabel(ImDrawList& list, const engine::LabelBase& label, const engine::WidgetView& view,
                   const FontSet& fonts);
    GLuint TextureFor(const engine::Picture& picture);

    std::map<const engine::Picture*, Texture> textures_;
};

}  // namespace outpost_app
