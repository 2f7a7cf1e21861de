#pragma once
// The content loader: scenes, templates, resource folders and the scene list,
// read from JSON files under one content folder (content/README.md describes
// the files).
//
// Every load is all or nothing: a file is read and checked completely, with
// the templates, pictures and folders it reaches, before anything is kept;
// on the first problem the load stops with one ContentError and nothing of it
// stays in the loader. Scenes are read and checked when the scene list is
// loaded, so a scene load in the runtime cannot fail half-way.
//
// The loader owns the templates, pictures and clips it has loaded; scenes,
// scene entries and its resource store keep them alive (they share them).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"

namespace engine {

struct ContentLibrary;

// A scene file read and checked: its objects kept outside any runtime, built
// into a runtime as often as it is loaded.
class SceneFile {
public:
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    std::size_t RootCount() const { return roots_.size(); }
    const SceneObject& Root(std::size_t i) const { return *roots_[i]; }

    // Creates the scene's objects in `runtime`, references between them
    // pointing to the new objects. Call it from a scene build (as the entry
    // of MakeSceneEntry does) so that every object exists before the first
    // OnCreate runs.
    void Build(Runtime& runtime) const;

private:
    friend class ContentLoader;
    std::string name_;
    std::string path_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::shared_ptr<const ContentLibrary> library_;  // templates and pictures the objects refer to
};

// A scene-list entry that builds `scene`.
SceneEntry MakeSceneEntry(std::shared_ptr<const SceneFile> scene);

class ContentLoader {
public:
    // `root` is the content folder; paths in files and calls are relative to
    // it ("scenes/yard.json"). Resource folders are its folder "resources".
    explicit ContentLoader(std::filesystem::path root,
                           const ComponentRegistry& registry = ComponentRegistry::Global());
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    const std::filesystem::path& Root() const;

    // A template file: one object tree, kept by the loader (loaded once; the
    // same path gives the same root).
    ContentResult<const SceneObject*> LoadTemplate(const std::string& path);
    // A scene file, read and checked.
    ContentResult<std::shared_ptr<const SceneFile>> LoadScene(const std::string& path);
    // What a scene at a build index must be, beyond a sound scene file: the
    // problem, or empty when the scene fits.
    using SceneCheck = std::function<std::string(const SceneFile& scene, std::size_t buildIndex)>;
    // The scene list (build index -> scene file); reads and checks every
    // scene, and `check` when given. A list names one scene at least and each
    // file once, so that what it costs to read stays in proportion to the
    // files it names.
    ContentResult<std::vector<SceneEntry>> LoadSceneList(const std::string& path, const SceneCheck& check = {});

    // A resource folder ("ItemGo"), from resources/<folder>/, into Resources().
    // Loading a folder again does nothing.
    std::optional<ContentError> LoadResourceFolder(const std::string& folder);
    // Every folder under resources/, in name order.
    std::optional<ContentError> LoadResourceFolders();
    // What the resource folders loaded so far hold; give it to engine::Resources::SetSource.
    const ResourceStore& Resources() const;

    // The content path a template was loaded from; empty for other objects.
    std::string PathOf(const SceneObject& templ) const;

private:
    std::shared_ptr<ContentLibrary> library_;
};

// For tools and the headless runner: reads and checks a scene file, puts it
// at `buildIndex` of the runtime's scene list (the list grows with empty
// scenes as needed) and loads it at once. On an error the runtime is left as
// it was.
std::optional<ContentError> LoadSceneFileNow(Runtime& runtime, ContentLoader& loader, const std::string& path,
                                             int buildIndex = 0);

}  // namespace engine
