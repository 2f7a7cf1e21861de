/*
 * Draws a scene's shape pieces with OpenGL 3.3, using instancing to draw many copies of a mesh in
 * one call. Init builds the program and uploads the meshes; it needs a current context and must
 * succeed before Draw. Draw collects the pieces, puts opaque ones in a list per mesh slot and
 * see-through ones in a list sorted by distance, sets the camera and light, and hands both kinds
 * to DrawBatch, which refills one shared instance buffer each time. Slots from kCoarse on hold the
 * coarse versions of the round meshes.
 */
#include "apps/outpost/scene_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_list.h"
#include "engine/render/shape_mesh.h"
#include "engine/scene/runtime.h"

namespace outpost_app {
namespace {

// The attribute locations must agree with the numbers used in Init and DrawBatch; the matrix takes
// four of them, which is why the colour sits at 6. As an example of the cofactor, a scale of (2,
// 1, 1) gives the diagonal (1, 2, 2), turning the normal (1, 1, 0) into (1, 2, 0). The result is
// not of unit length, so the fragment shader normalizes it.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;   // locations 2 to 5
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    // The cofactor matrix keeps normals perpendicular under uneven scales,
    // and unlike the inverse it exists for flat (zero-size) shapes.
    mat3 m = mat3(iModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// A shape flattened along two axes can give a zero normal; the fallback to straight up avoids
// dividing by zero. The light direction is negated because it points away from the light, and it
// must have unit length for the dot product to be a cosine. Surfaces turned away receive just the
// ambient part.
const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    float len = length(vNormal);
    vec3 n = len > 0.0 ? vNormal / len : vec3(0.0, 1.0, 0.0);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 lit = vColor.rgb * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

// Returns 0 on failure, with the shader already deleted and the stage named in the error.
// Otherwise the caller owns the shader.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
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

constexpr int kFineSegments = 20;
constexpr int kCoarseSegments = 10;
// A piece whose size is below this fraction of its distance from the eye
// (under 2 degrees of view, some 25 pixels at 720 lines) is drawn with the coarse mesh.
constexpr float kCoarseBelow = 0.03f;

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

// Has to run while the GL context is still current. An id of 0 marks something that was not
// created, such as the slots Init skips.
SceneRenderer::~SceneRenderer() {
    for (MeshBuffers& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (program_) glDeleteProgram(program_);
}

bool SceneRenderer::Init(std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The program keeps attached shaders alive, so deleting them here merely makes them go away
    // along with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        // program_ keeps its id after a failed link, and the destructor deletes it.
        return false;
    }
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    lightDirection_ = glGetUniformLocation(program_, "uLightDirection");
    lightColor_ = glGetUniformLocation(program_, "uLightColor");
    ambient_ = glGetUniformLocation(program_, "uAmbient");

    glGenBuffers(1, &instanceBuffer_);
    for (std::size_t slot = 0; slot < meshes_.size(); ++slot) {
        // Undoes the numbering of MeshSlot: the remainder is the shape, and a slot at or above
        // kCoarse means the coarse version.
        const auto kind = static_cast<engine::ShapeKind>(slot % kCoarse);
        const bool coarse = slot >= kCoarse;
        // A skipped slot keeps a vao of 0, which DrawBatch takes as nothing to draw.
        if (kind == engine::ShapeKind::Capsule || (coarse && !IsRound(kind))) continue;
        const engine::ShapeMesh mesh = engine::BuildShapeMesh(kind, coarse ? kCoarseSegments : kFineSegments);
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
        // The vertex array remembers its index buffer, so this bind must happen while b.vao is
        // bound; DrawBatch then binds the vertex array alone to get the indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        b.indexCount = static_cast<GLsizei>(mesh.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // A divisor of 1 advances these attributes once per instance instead of once per vertex.
        // Their pointers are set in DrawBatch.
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

void SceneRenderer::DrawBatch(const MeshBuffers& mesh, const std::vector<Instance>& instances, SceneDrawStats& stats) {
    if (instances.empty() || !mesh.vao) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Specifying the storage anew lets the driver hand out fresh memory instead of waiting for an
    // earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    // A matrix attribute is fed as four vec4 columns; column 2, for instance, starts 32 bytes into
    // model. The pointer calls record the buffer bound at that moment, so instanceBuffer_ has to
    // be bound first.
    for (GLuint col = 0; col < 4; ++col) {
        glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + col * 4 * sizeof(float)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
}

// Takes the longest scaled axis as the size of a piece. Size 1 at distance 40 is below 40 * 0.03 =
// 1.2 and gets the coarse mesh; at distance 30 the limit is 0.9 and it stays fine. Shapes without
// a coarse version must return early, since their slot past kCoarse is empty.
std::size_t SceneRenderer::MeshSlot(const engine::ShapePiece& piece, const glm::vec3& eye) {
    const std::size_t index = MeshIndex(piece.mesh);
    if (!IsRound(piece.mesh)) return index;
    const float size = std::max({glm::length(glm::vec3(piece.model[0])), glm::length(glm::vec3(piece.model[1])),
                                 glm::length(glm::vec3(piece.model[2]))});
    const float distance = glm::length(glm::vec3(piece.model[3]) - eye);
    return size < distance * kCoarseBelow ? index + kCoarse : index;
}

SceneDrawStats SceneRenderer::Draw(const engine::Runtime& runtime, int width, int height) {
    SceneDrawStats stats;
    // A height of 0 would divide by zero, so the aspect falls back to 1.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const engine::Camera* camera = engine::Camera::Main(runtime);
    // A default-constructed Camera supplies the background for a scene that has none.
    engine::Color sky = engine::Camera().BackgroundColor();
    glm::mat4 viewProjection;
    glm::vec3 eye;
    if (camera) {
        sky = camera->BackgroundColor();
        viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
        eye = camera->Object().Position();
    } else {
        // The flag limits the warning to one per renderer; otherwise it would be logged on each
        // frame.
        if (!warnedNoCamera_) {
            engine::Log::Warning("render", "the scene has no active Camera; drawing from a default viewpoint");
            warnedNoCamera_ = true;
        }
        viewProjection = DefaultViewProjection(aspect);
        eye = kDefaultEye;
    }

    glViewport(0, 0, width, height);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The lists are members that get cleared rather than rebuilt, so their memory is reused from
    // frame to frame.
    pieces_.clear();
    engine::CollectScenePieces(runtime, pieces_);
    stats.pieces = static_cast<int>(pieces_.size());
    for (auto& list : opaque_) list.clear();
    transparent_.clear();
    for (const engine::ShapePiece& p : pieces_) {
        // An alpha of 254/255, about 0.996, already counts as see-through; the small margin below
        // 1 absorbs rounding.
        if (p.color.a < 0.999f) {
            const glm::vec3 centre(p.model[3]);
            transparent_.emplace_back(glm::length(centre - eye), p);
            continue;
        }
        Instance inst;
        // glm stores matrices column by column, the order in which DrawBatch describes model.
        std::memcpy(inst.model, glm::value_ptr(p.model), sizeof inst.model);
        inst.color[0] = p.color.r;
        inst.color[1] = p.color.g;
        inst.color[2] = p.color.b;
        inst.color[3] = 1.0f;
        opaque_[MeshSlot(p, eye)].push_back(inst);
    }

    const engine::Lighting light = engine::DirectionalLight::SceneLighting(runtime);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(lightDirection_, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(lightColor_, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(ambient_, light.ambient.r, light.ambient.g, light.ambient.b);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind counter-clockwise in right-handed terms; the view mirrors
    // the left-handed world, so front faces reach the screen clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Opaque pieces go first, so that their depths are in place to hide see-through pieces behind
    // them.
    for (std::size_t k = 0; k < opaque_.size(); ++k) DrawBatch(meshes_[k], opaque_[k], stats);

    if (!transparent_.empty()) {
        // Blending needs the farthest piece first. The stable sort keeps pieces at equal distance
        // in collection order, so they do not swap places between frames.
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through pieces are still tested against depth but do not write it, so one cannot cut
        // out another that is drawn after it.
        glDepthMask(GL_FALSE);
        // Each see-through piece gets its own draw call, because grouping by mesh would break the
        // far-to-near order.
        std::vector<Instance> one(1);
        for (const auto& [distance, p] : transparent_) {
            std::memcpy(one[0].model, glm::value_ptr(p.model), sizeof one[0].model);
            one[0].color[0] = p.color.r;
            one[0].color[1] = p.color.g;
            one[0].color[2] = p.color.b;
            one[0].color[3] = std::max(p.color.a, 0.0f);
            DrawBatch(meshes_[MeshSlot(p, eye)], one, stats);
        }
        // Depth writes must be back on before the next frame, since glClear leaves the depth
        // buffer untouched while they are off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // With no vertex array bound, later buffer calls elsewhere cannot alter the last mesh's setup.
    // Culling and depth testing are left off as well, so code that needs them has to enable them
    // itself.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return stats;
}

}  // namespace outpost_app
