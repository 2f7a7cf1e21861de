#include "apps/outpost/scene_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_list.h"
#include "engine/render/shape_mesh.h"
#include "engine/render/view_culling.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/runtime.h"

namespace outpost_app {
namespace {

// The light is worked out per vertex: the shapes are low in polygons and
// one colour each, so a pixel has nothing to add to what its triangle's
// corners say, and the fragment shader only writes the colour it is given.
// Boxes and planes have one normal a face: their colour needs no blending
// across a triangle at all (INTERPOLATION flat, see Init).
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;   // locations 2 to 5
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
INTERPOLATION out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // The cofactor matrix keeps normals perpendicular under uneven scales,
    // and unlike the inverse it exists for flat (zero-size) shapes.
    mat3 m = mat3(iModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 normal = cofactor * aNormal;
    float len = length(normal);
    vec3 n = len > 0.0 ? normal / len : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vColor = vec4(min(iColor.rgb * (uAmbient + uLightColor * diffuse), vec3(1.0)), iColor.a);
    gl_Position = uViewProjection * world;
}
)";

const char* const kFragmentShader = R"(
INTERPOLATION in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

GLuint Compile(GLenum type, const char* interpolation, const char* body, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const std::string head = std::string("#version 330 core\n#define INTERPOLATION ") + interpolation + "\n";
    const char* sources[2] = {head.c_str(), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The enum's numeric value is the slot, so values have to stay below kCoarse, where the coarse
// meshes start.
constexpr std::size_t MeshIndex(engine::ShapeKind kind) { return static_cast<std::size_t>(kind); }

// Steps around a round mesh at each level of detail, and the largest radius
// on the screen (pixels) a level serves: there its outline strays from the
// true curve by under 3/4 of a pixel (r * (1 - cos(pi / steps))). Every
// triangle costs the software rasteriser far more than its pixels do.
constexpr int kLevelSegments[4] = {20, 14, 10, 6};
constexpr float kLevelUpToRadius[4] = {1e30f, 30.0f, 15.0f, 6.0f};

// A piece this thin, and this wide, is a layer of the ground (grass, paths,
// plazas) rather than something standing on it.
constexpr float kLayerThickness = 0.1f;
constexpr float kLayerWidth = 1.0f;

// The steps of distance the opaque pieces are sorted in (metres).
constexpr float kDistanceStep = 8.0f;

// The object the camera follows, kept in sight.
const char* const kFocusTag = "Player";
// Points of the player's body the sight lines go to, above its position.
constexpr float kSightHeights[3] = {0.3f, 0.9f, 1.6f};

// These are the shapes that get a coarse version. A capsule is absent because it is never drawn as
// a mesh of its own.
bool IsRound(engine::ShapeKind kind) {
    return kind == engine::ShapeKind::Sphere || kind == engine::ShapeKind::Cylinder || kind == engine::ShapeKind::Cone;
}

// Seen from above and behind the origin, for scenes without a camera; built
// the way Camera builds its matrices.
constexpr glm::vec3 kDefaultEye{0.0f, 12.0f, -14.0f};

glm::mat4 DefaultViewProjection(float aspect) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), kDefaultEye) *
                            glm::mat4_cast(engine::LookRotation(-kDefaultEye));
    // The flip of Z comes after the move into eye space: the left-handed world looks along +Z,
    // while glm::perspective expects -Z in front. The origin, about 18.4 units ahead of this eye,
    // thus ends at z = -18.4.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
    return glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f) * view;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (MeshBuffers& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    for (Program* p : {&smooth_, &flat_}) {
        if (p->id) glDeleteProgram(p->id);
    }
}

bool SceneRenderer::Link(Program& program, const char* interpolation, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, interpolation, kVertexShader, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, interpolation, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    program.viewProjection = glGetUniformLocation(program.id, "uViewProjection");
    program.lightDirection = glGetUniformLocation(program.id, "uLightDirection");
    program.lightColor = glGetUniformLocation(program.id, "uLightColor");
    program.ambient = glGetUniformLocation(program.id, "uAmbient");
    return true;
}

void SceneRenderer::Use(std::size_t slot) {
    const auto kind = static_cast<engine::ShapeKind>(slot % kKinds);
    const GLuint id = IsRound(kind) ? smooth_.id : flat_.id;
    if (id != used_) glUseProgram(id);
    used_ = id;
}

bool SceneRenderer::Init(std::string& error) {
    static_assert(std::size(kLevelSegments) * kKinds == kSlots && std::size(kLevelUpToRadius) * kKinds == kSlots);
    if (!Link(smooth_, "smooth", error) || !Link(flat_, "flat", error)) return false;

    glGenBuffers(1, &instanceBuffer_);
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        const auto kind = static_cast<engine::ShapeKind>(slot % kKinds);
        const std::size_t level = slot / kKinds;
        if (kind == engine::ShapeKind::Capsule || (level > 0 && !IsRound(kind))) continue;
        const engine::ShapeMesh mesh = engine::BuildShapeMesh(kind, kLevelSegments[level]);
        MeshBuffers& b = meshes_[slot];
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vertices);
        glGenBuffers(1, &b.indices);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(engine::MeshVertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        b.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint col = 0; col < 4; ++col) {
            glEnableVertexAttribArray(2 + col);
            glVertexAttribDivisor(2 + col, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribDivisor(6, 1);
    }
    glBindVertexArray(0);  // capsules have no mesh: they arrive as cylinders and spheres
    return true;
}

void SceneRenderer::DrawBatch(std::size_t slot, const Instance* instances, std::size_t count, SceneDrawStats& stats) {
    const MeshBuffers& mesh = meshes_[slot];
    if (count == 0 || !mesh.vao) return;
    Use(slot);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances, GL_STREAM_DRAW);
    for (GLuint col = 0; col < 4; ++col) {
        glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + col * 4 * sizeof(float)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.triangles += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(count);
}

const engine::SceneObject* SceneRenderer::Focus(const engine::Runtime& runtime) {
    // The one found stays while it lives, keeps its tag and is active; else
    // the scene is searched again, when it is gone or the hierarchy changed.
    const auto alive = focusAlive_.lock();
    const bool gone = focus_ && !(alive && *alive);
    if (gone) focus_ = nullptr;
    auto usable = [this] { return focus_ && focus_->CompareTag(kFocusTag) && focus_->ActiveInHierarchy(); };
    if (!usable() && (gone || focusVersion_ != engine::SceneObject::HierarchyVersion())) {
        focus_ = runtime.FindWithTag(kFocusTag);
        focusAlive_ = focus_ ? focus_->LifetimeToken() : std::weak_ptr<bool>();
        focusVersion_ = engine::SceneObject::HierarchyVersion();
    }
    return usable() ? focus_ : nullptr;
}

std::size_t SceneRenderer::MeshSlot(const engine::ShapePiece& piece, const glm::vec3& eye, float pixelsPerUnit) {
    const std::size_t index = MeshIndex(piece.mesh);
    if (!IsRound(piece.mesh)) return index;
    const float radius = 0.5f * std::max({glm::length(glm::vec3(piece.model[0])), glm::length(glm::vec3(piece.model[1])),
                                          glm::length(glm::vec3(piece.model[2]))});
    const float distance = std::max(glm::length(glm::vec3(piece.model[3]) - eye), 1e-3f);
    const float onScreen = radius / distance * pixelsPerUnit;
    std::size_t level = 0;
    while (level + 1 < std::size(kLevelUpToRadius) && onScreen <= kLevelUpToRadius[level + 1]) ++level;
    return index + kKinds * level;
}

SceneDrawStats SceneRenderer::Draw(const engine::Runtime& runtime, int width, int height) {
    SceneDrawStats stats;
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const engine::Camera* camera = engine::Camera::Main(runtime);
    engine::Color sky = engine::Camera().BackgroundColor();
    glm::mat4 viewProjection;
    glm::vec3 eye;
    float fieldOfView = 60.0f;
    if (camera) {
        fieldOfView = camera->SanitizedFieldOfView();
        sky = camera->BackgroundColor();
        viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
        eye = camera->Object().Position();
    } else {
        if (!warnedNoCamera_) {
            engine::Log::Warning("render", "the scene has no active Camera; drawing from a default viewpoint");
            warnedNoCamera_ = true;
        }
        viewProjection = DefaultViewProjection(aspect);
        eye = kDefaultEye;
    }

    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    // The stencil is cleared with the depth although nothing uses it: they
    // share one buffer, and the software rasteriser clears depth alone by a
    // read, mask and write of every pixel, but both together by a plain fill.
    glStencilMask(0xff);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const float pixelsPerUnit =
        static_cast<float>(std::max(height, 1)) / (2.0f * std::tan(glm::radians(fieldOfView) * 0.5f));
    const engine::SceneObject* focus = Focus(runtime);
    const std::size_t scenery = engine::CollectSceneryFirst(runtime, focus, pieces_);
    stats.pieces = static_cast<int>(pieces_.size());
    for (auto& list : opaque_) list.clear();
    for (auto& list : layers_) list.clear();
    transparent_.clear();
    const engine::Frustum frustum(viewProjection);
    // Sight lines from the eye to the player's feet, middle and head.
    std::array<glm::vec3, 3> sights{};
    if (focus) {
        const glm::vec3 base = focus->Position();
        for (std::size_t k = 0; k < sights.size(); ++k) sights[k] = base + glm::vec3(0.0f, kSightHeights[k], 0.0f);
    }
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const engine::ShapePiece& p = pieces_[i];
        const engine::Bounds bounds = engine::PieceBounds(p);
        if (!frustum.Intersects(bounds)) {
            ++stats.culled;
            continue;
        }
        Placed placed;
        // In steps: pieces at about the same distance keep the scene's order,
        // so where two surfaces coincide the same one wins as without sorting.
        const float distance = glm::length(glm::vec3(p.model[3]) - eye);
        placed.distance = std::floor(distance / kDistanceStep) * kDistanceStep;
        std::memcpy(placed.instance.model, glm::value_ptr(p.model), sizeof placed.instance.model);
        placed.instance.color[0] = p.color.r;
        placed.instance.color[1] = p.color.g;
        placed.instance.color[2] = p.color.b;
        float alpha = std::clamp(p.color.a, 0.0f, 1.0f);
        const bool layer = bounds.halfSize.y * 2.0f <= kLayerThickness &&
                           std::min(bounds.halfSize.x, bounds.halfSize.z) * 2.0f >= kLayerWidth;
        // The ground the player stands on is never in the way.
        if (focus && i < scenery && !layer && std::any_of(sights.begin(), sights.end(), [&](const glm::vec3& to) {
                return engine::PieceBlocksSight(p, eye, to);
            })) {
            alpha *= kSeeThroughAlpha;
            ++stats.seeThrough;
        }
        placed.instance.color[3] = alpha < 0.999f ? alpha : 1.0f;
        const std::size_t slot = MeshSlot(p, eye, pixelsPerUnit);
        if (alpha < 0.999f) {
            placed.distance = distance;  // farthest first, exactly
            transparent_.emplace_back(placed, slot);
        } else if (layer) {
            // The top layer first: it hides the ones under it.
            placed.distance = -(bounds.centre.y + bounds.halfSize.y);
            layers_[slot].push_back(placed);
        } else {
            opaque_[slot].push_back(placed);
        }
    }
    // Nearest first, so that the depth test spares the pixels of what lies
    // behind; the batches go in the order of their nearest pieces, and the
    // ground's layers after everything standing on them, topmost first.
    // Nearest first within each mesh's batch, so that the depth test spares
    // the pixels of what lies behind; the ground's layers after everything
    // standing on them, topmost first. Where two surfaces coincide the one
    // first in the scene wins, as it would drawn in the scene's order: the
    // opaque batches keep the order of the meshes, and the pieces in one
    // step of distance keep the scene's order (stable sorting); the layers
    // go in the reverse order, drawn where their depth equals what is there.
    for (auto& list : layers_) std::reverse(list.begin(), list.end());
    for (auto* lists : {&opaque_, &layers_}) {
        for (auto& list : *lists) {
            std::stable_sort(list.begin(), list.end(),
                             [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
        }
    }

    const engine::Lighting light = engine::DirectionalLight::SceneLighting(runtime);
    for (const Program* p : {&smooth_, &flat_}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3f(p->lightDirection, light.direction.x, light.direction.y, light.direction.z);
        glUniform3f(p->lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                    light.color.b * light.intensity);
        glUniform3f(p->ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    }
    used_ = flat_.id;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind counter-clockwise in right-handed terms; the view mirrors
    // the left-handed world, so front faces reach the screen clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    for (const auto* lists : {&opaque_, &layers_}) {
        const bool layers = lists == &layers_;
        glDepthFunc(layers ? GL_LEQUAL : GL_LESS);
        for (std::size_t n = 0; n < kSlots; ++n) {
            const std::size_t k = layers ? kSlots - 1 - n : n;
            batch_.clear();
            for (const Placed& p : (*lists)[k]) batch_.push_back(p.instance);
            if (batching_) {
                DrawBatch(k, batch_.data(), batch_.size(), stats);
            } else {
                for (const Instance& one : batch_) DrawBatch(k, &one, 1, stats);
            }
        }
    }

    if (!transparent_.empty()) {
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const auto& a, const auto& b) { return a.first.distance > b.first.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Farthest first; neighbours in that order with the same mesh share a draw.
        for (std::size_t i = 0; i < transparent_.size();) {
            const std::size_t slot = transparent_[i].second;
            batch_.clear();
            for (; i < transparent_.size() && transparent_[i].second == slot; ++i) {
                batch_.push_back(transparent_[i].first.instance);
            }
            DrawBatch(slot, batch_.data(), batch_.size(), stats);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDepthFunc(GL_LESS);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace outpost_app
