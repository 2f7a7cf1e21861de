#pragma once
// Draws the scene's shapes and figures with OpenGL 3.3, lit by the scene's
// directional and ambient light, seen through the main camera. Pieces
// outside the view are left out; the opaque rest goes in one instanced draw
// call per unit mesh, nearest first, then the translucent pieces farthest
// first. Scenery that stands between the camera and the player (the object
// tagged "Player") is drawn see-through, so the player is never hidden.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"

namespace engine {
class Runtime;
class SceneObject;
}

namespace outpost_app {

struct SceneDrawStats {
    int pieces = 0;      // gathered from the scene
    int culled = 0;      // of those, left out: outside the view
    int seeThrough = 0;  // scenery drawn see-through: it covers the player
    int drawCalls = 0;
    long triangles = 0;  // sent to be drawn (before back faces are dropped)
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

    // Off: every opaque piece gets a draw call of its own (to compare the
    // batched picture with). On by default.
    void SetBatching(bool on) { batching_ = on; }

    // How opaque scenery between the camera and the player is drawn.
    static constexpr float kSeeThroughAlpha = 0.3f;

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
    struct Placed {
        // The order key: the distance from the eye (in steps, for opaque
        // pieces), or the height of a ground layer's top, negated.
        float distance;
        Instance instance;
    };

    // `pixelsPerUnit`: the pixels one metre spans one metre from the eye.
    static std::size_t MeshSlot(const engine::ShapePiece& piece, const glm::vec3& eye, float pixelsPerUnit);
    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1;
        GLint lightDirection = -1;
        GLint lightColor = -1;
        GLint ambient = -1;
    };
    static bool Link(Program& program, const char* interpolation, std::string& error);
    // The program for a mesh slot, made current.
    void Use(std::size_t slot);
    void DrawBatch(std::size_t slot, const Instance* instances, std::size_t count, SceneDrawStats& stats);
    const engine::SceneObject* Focus(const engine::Runtime& runtime);

    // Colours blended across triangles (round shapes), and one colour a
    // triangle (boxes, planes: one normal a face).
    Program smooth_;
    Program flat_;
    GLuint used_ = 0;
    GLuint instanceBuffer_ = 0;
    // Round shapes come in four levels of detail, chosen by the size a
    // piece has on the screen (slot: kind + kKinds * level).
    static constexpr std::size_t kKinds = 6;
    static constexpr std::size_t kSlots = 4 * kKinds;
    std::array<MeshBuffers, kSlots> meshes_{};
    std::vector<engine::ShapePiece> pieces_;
    // Opaque pieces standing on the ground, and the flat layers of the ground
    // itself (drawn after them: whatever stands on them hides parts of them).
    std::array<std::vector<Placed>, kSlots> opaque_;
    std::array<std::vector<Placed>, kSlots> layers_;
    std::vector<std::pair<Placed, std::size_t>> transparent_;  // with its mesh slot
    std::vector<Instance> batch_;
    bool batching_ = true;
    bool warnedNoCamera_ = false;
    // The player, found again when the hierarchy changes.
    const engine::SceneObject* focus_ = nullptr;
    std::weak_ptr<bool> focusAlive_;
    std::uint64_t focusVersion_ = 0;
};

}  // namespace outpost_app
