/*
 * Runs one Dear ImGui context with the OpenGL 3 backend as a source of draw lists. Init comes
 * first and prepares the fonts before the backend; each frame is then BeginFrame, drawing into
 * DrawList, and EndFrame, which renders at once. DrawList does not select the context itself, so
 * it relies on BeginFrame having done so.
 */
#include "apps/outpost/imgui_layer.h"

#include <algorithm>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/log.h"

namespace outpost_app {

ImGuiLayer::~ImGuiLayer() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    // An open frame is closed first, and the backend goes before the context that holds its state.
    if (inFrame_) ImGui::EndFrame();
    if (backend_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

bool ImGuiLayer::Init(const std::string& fontPath, float pixelScale, std::string& warning, std::string& error) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    fonts_.Load(fontPath, pixelScale, warning);
    io.Fonts->Build();
    engine::Log::Info("window", "font atlas " + std::to_string(io.Fonts->TexWidth) + "x" +
                                    std::to_string(io.Fonts->TexHeight));
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot set up 2D drawing on OpenGL";
        return false;
    }
    // Set only on success, so the destructor never shuts down a backend that did not start.
    backend_ = true;
    return true;
}

void ImGuiLayer::BeginFrame(glm::ivec2 windowSize, float pixelScale, float dt) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(windowSize.x, 1)), static_cast<float>(std::max(windowSize.y, 1)));
    io.DisplayFramebufferScale = ImVec2(pixelScale, pixelScale);
    // ImGui needs time to advance between frames, so a dt of zero or less counts as 1/60 s.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

ImDrawList* ImGuiLayer::DrawList() const { return ImGui::GetBackgroundDrawList(); }

void ImGuiLayer::EndFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    inFrame_ = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace outpost_app
