// Load time of large generated scene files: read, parse and check, as the
// scene list does for every scene before play. Two shapes:
//   plain      objects with a name and a position, one a line;
//   furnished  objects with an id, a tag, a rotation, a child, and a
//              component with a number, a list and a reference to the
//              object before it.
// The time should grow with the file, not faster: the last column is the
// cost of an object relative to the smallest scene of the same shape.
// Usage: bench_scene_load [OBJECTS...]   (default 10000 100000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/scene/component_registry.h"

namespace {

namespace fs = std::filesystem;

class Marker : public engine::ComponentOf<Marker> {
public:
    int weight = 0;
    std::vector<float> steps;
    engine::SceneObject* previous = nullptr;
    void DeclareFields(engine::Fields& f) override { f("weight", weight)("steps", steps)("previous", previous); }
};

std::string PlainScene(int objects) {
    std::string s = "{\n  \"name\": \"Plain\",\n  \"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        s += "    {\"name\": \"Object " + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 1000) +
             ", 0, " + std::to_string(i / 1000) + "]}";
        s += i + 1 < objects ? ",\n" : "\n";
    }
    return s + "  ]\n}\n";
}

std::string FurnishedScene(int objects) {
    std::string s = "{\n  \"name\": \"Furnished\",\n  \"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        s += "    {\n      \"id\": \"o" + n + "\",\n      \"name\": \"Object " + n +
             "\",\n      \"tag\": \"Finish\",\n      \"position\": [" + std::to_string(i % 1000) + ", 0, " +
             std::to_string(i / 1000) + "],\n      \"rotation\": [0, 90, 0],\n";
        s += "      \"components\": [{\"type\": \"Marker\", \"fields\": {\"weight\": " + n +
             ", \"steps\": [1.5, 2.5, 3.5], \"previous\": " + (i > 0 ? "\"#o" + std::to_string(i - 1) + "\"" : "null") +
             "}}],\n";
        s += "      \"children\": [{\"name\": \"Child\", \"position\": [0, 1, 0]}]\n    }";
        s += i + 1 < objects ? ",\n" : "\n";
    }
    return s + "  ]\n}\n";
}

struct Shape {
    const char* name;
    std::string (*make)(int);
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (*argv[i] == '\0' || *end != '\0' || n < 1 || n > 10'000'000) {
            std::fprintf(stderr, "bench_scene_load: \"%s\" is not an object count (1 to 10000000)\n", argv[i]);
            return 2;
        }
        sizes.push_back(static_cast<int>(n));
    }
    if (sizes.empty()) sizes = {10'000, 100'000};

    engine::ComponentRegistry registry;
    registry.Register<Marker>("Marker");
    const fs::path root = fs::temp_directory_path() / ("outpost-bench-scene-load-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");

    int status = 0;
    std::printf("scene load (read, parse, check)\n");
    std::fflush(stdout);
    for (const Shape& shape : {Shape{"plain", &PlainScene}, Shape{"furnished", &FurnishedScene}}) {
        double firstPerObject = 0.0;
        for (int objects : sizes) {
            const std::string text = shape.make(objects);
            const std::string path = "scenes/" + std::string(shape.name) + ".json";
            std::ofstream(root / path, std::ios::binary | std::ios::trunc) << text;

            engine::ContentLoader loader(root, registry);
            const auto start = std::chrono::steady_clock::now();
            const auto scene = loader.LoadScene(path);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!scene) {
                std::fprintf(stderr, "bench_scene_load: %s\n", scene.Message().c_str());
                status = 1;
                break;
            }
            const double perObject = seconds / objects;
            if (firstPerObject == 0.0) firstPerObject = perObject;
            std::printf("  %-9s %8d objects  %6.1f MB  %9.3f s  %7.2f us an object  %5.2fx\n", shape.name, objects,
                        static_cast<double>(text.size()) / 1e6, seconds, perObject * 1e6, perObject / firstPerObject);
            std::fflush(stdout);
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return status;
}
