#pragma once
// Draws the scene's shapes and figures with OpenGL 3.3: one instanced draw
// call per unit mesh, lit by the scene's directional and ambient light, seen
// through the main camera.
#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"

namespace engine {
class Runtime;
}

namespace outpost_app {

struct SceneDrawStats {
    int pieces = 0;
    int drawCalls = 0;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the unit meshes; needs a current
    // OpenGL context. On failure `error` says what went wrong.
    bool Init(std::string& error);

    // Clears to the camera's background and draws the scene into the bound
    // framebuffer of `width` x `height` pixels. A scene without a camera is
    // drawn from a default viewpoint above and behind the origin.
    SceneDrawStats Draw(const engine::Runtime& runtime, int width, int height);

private:
    struct MeshBuffers {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
    };

    static std::size_t MeshSlot(const engine::ShapePiece& piece, const glm::vec3& eye);
    void DrawBatch(const MeshBuffers& mesh, const std::vector<Instance>& instances, SceneDrawStats& stats);

    GLuint program_ = 0;
    GLint viewProjection_ = -1;
    GLint lightDirection_ = -1;
    GLint lightColor_ = -1;
    GLint ambient_ = -1;
    GLuint instanceBuffer_ = 0;
    // Round shapes come in two levels of detail: pieces that look small from
    // the camera use the coarse mesh (index + kCoarse).
    static constexpr std::size_t kCoarse = 6;
    std::array<MeshBuffers, 12> meshes_{};
    std::vector<engine::ShapePiece> pieces_;
    std::array<std::vector<Instance>, 12> opaque_;
    std::vector<std::pair<float, engine::ShapePiece>> transparent_;
    bool warnedNoCamera_ = false;
};

}  // namespace outpost_app
