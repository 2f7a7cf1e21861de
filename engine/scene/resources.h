#pragma once
// Resource folders: named folders of templates and pictures, loaded whole.
// The content loader fills a ResourceStore from the files under content/;
// tests fill one in code.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/scene_object.h"

namespace engine {

class ResourceSource {
public:
    virtual ~ResourceSource() = default;
    // Every template of the folder, in the folder's order; empty for an unknown folder.
    virtual std::vector<const SceneObject*> LoadAllTemplates(const std::string& folder) const = 0;
    // Every picture of the folder, in the folder's order.
    virtual std::vector<const Picture*> LoadAllPictures(const std::string& folder) const = 0;
};

// Resources held in memory; owns what is added to it.
class ResourceStore : public ResourceSource {
public:
    const SceneObject* AddTemplate(const std::string& folder, std::unique_ptr<SceneObject> templ);
    const Picture* AddPicture(const std::string& folder, std::unique_ptr<Picture> picture);
    // A picture with only a name (drawn procedurally by the window).
    const Picture* AddPicture(const std::string& folder, const std::string& name);
    const AudioClip* AddClip(const std::string& folder, std::unique_ptr<AudioClip> clip);

    std::vector<const SceneObject*> LoadAllTemplates(const std::string& folder) const override;
    std::vector<const Picture*> LoadAllPictures(const std::string& folder) const override;
    std::vector<const AudioClip*> LoadAllClips(const std::string& folder) const;
    const Picture* FindPicture(const std::string& folder, const std::string& name) const;

private:
    std::map<std::string, std::vector<std::unique_ptr<SceneObject>>> templates_;
    std::map<std::string, std::vector<std::unique_ptr<Picture>>> pictures_;
    std::map<std::string, std::vector<std::unique_ptr<AudioClip>>> clips_;
};

// The resource source the game reads (set by the app or the test).
class Resources {
public:
    static void SetSource(const ResourceSource* source) { source_ = source; }
    static const ResourceSource* Source() { return source_; }
    static std::vector<const SceneObject*> LoadAllTemplates(const std::string& folder);
    static std::vector<const Picture*> LoadAllPictures(const std::string& folder);

private:
    static inline const ResourceSource* source_ = nullptr;
};

}  // namespace engine
