/*
 * Keeps templates, pictures and clips in memory, grouped by folder name, and hands out plain
 * pointers to them. Adding moves ownership into the store and returns the address; loading lists a
 * folder's addresses in the order they were added. The static Resources functions pass requests to
 * whichever source was set.
 */
#include "engine/scene/resources.h"

namespace engine {

const SceneObject* ResourceStore::AddTemplate(const std::string& folder, std::unique_ptr<SceneObject> templ) {
    // Taken before the move empties `templ`. The object itself stays where it is, so the pointer
    // remains good as the folder's vector grows, until the store is destroyed.
    const SceneObject* raw = templ.get();
    templates_[folder].push_back(std::move(templ));
    return raw;
}

const Picture* ResourceStore::AddPicture(const std::string& folder, std::unique_ptr<Picture> picture) {
    const Picture* raw = picture.get();
    pictures_[folder].push_back(std::move(picture));
    return raw;
}

const Picture* ResourceStore::AddPicture(const std::string& folder, const std::string& name) {
    auto p = std::make_unique<Picture>();
    p->name = name;
    return AddPicture(folder, std::move(p));
}

const AudioClip* ResourceStore::AddClip(const std::string& folder, std::unique_ptr<AudioClip> clip) {
    const AudioClip* raw = clip.get();
    clips_[folder].push_back(std::move(clip));
    return raw;
}

std::vector<const SceneObject*> ResourceStore::LoadAllTemplates(const std::string& folder) const {
    std::vector<const SceneObject*> out;
    // find rather than [], which would add an empty folder and can't be called on a const map.
    auto it = templates_.find(folder);
    if (it != templates_.end()) {
        for (const auto& t : it->second) out.push_back(t.get());
    }
    return out;
}

std::vector<const Picture*> ResourceStore::LoadAllPictures(const std::string& folder) const {
    std::vector<const Picture*> out;
    auto it = pictures_.find(folder);
    if (it != pictures_.end()) {
        for (const auto& p : it->second) out.push_back(p.get());
    }
    return out;
}

std::vector<const AudioClip*> ResourceStore::LoadAllClips(const std::string& folder) const {
    std::vector<const AudioClip*> out;
    auto it = clips_.find(folder);
    if (it != clips_.end()) {
        for (const auto& c : it->second) out.push_back(c.get());
    }
    return out;
}

const Picture* ResourceStore::FindPicture(const std::string& folder, const std::string& name) const {
    auto it = pictures_.find(folder);
    if (it == pictures_.end()) return nullptr;
    // With two pictures of one name, the first added is returned.
    for (const auto& p : it->second) {
        if (p->name == name) return p.get();
    }
    return nullptr;
}

std::vector<const SceneObject*> Resources::LoadAllTemplates(const std::string& folder) {
    // With no source set, a folder reads as empty.
    return source_ ? source_->LoadAllTemplates(folder) : std::vector<const SceneObject*>{};
}

std::vector<const Picture*> Resources::LoadAllPictures(const std::string& folder) {
    return source_ ? source_->LoadAllPictures(folder) : std::vector<const Picture*>{};
}

}  // namespace engine
