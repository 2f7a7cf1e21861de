#pragma once
// Dear ImGui set up for drawing 2D over the scene: the widget tree and the
// app's own overlays are drawn with its draw lists, in window units (the
// OpenGL backend scales them to drawable pixels). ImGui's own windows and
// input handling are not used.
#include <string>

#include "apps/outpost/font_set.h"
#include "engine/core/math.h"

struct ImDrawList;
struct ImGuiContext;

namespace outpost_app {

class ImGuiLayer {
public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Needs the window's context current. `warning` reports a font problem
    // (drawing goes on with the built-in font); false when OpenGL set-up failed.
    bool Init(const std::string& fontPath, float pixelScale, std::string& warning, std::string& error);

    void BeginFrame(glm::ivec2 windowSize, float pixelScale, float dt);
    // Drawn after the scene, in submission order.
    ImDrawList* DrawList() const;
    void EndFrame();

    const FontSet& Fonts() const { return fonts_; }

private:
    ImGuiContext* context_ = nullptr;
    bool backend_ = false;
    bool inFrame_ = false;
    FontSet fonts_;
};

}  // namespace outpost_app
