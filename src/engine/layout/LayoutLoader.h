#pragma once
// Builds node trees from our JSON layout files. The layout "dz/dz_table" is the file
// dz/dz_table.json under the search paths; its format is in docs/layout-format.md. A file that
// cannot be read or built throws LayoutError naming the file (and the node); nothing is half-built.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/layout/LayoutTypes.h"
#include "engine/layout/Timeline.h"

namespace eng {

struct LoadedLayout {
    NodePtr root;
    // The file's own timeline, driven by root; null when the file has none.
    TimelinePtr timeline;
    // Timelines of embedded files, by the node that stands for the FileNode.
    std::unordered_map<const Node*, TimelinePtr> embeddedTimelines;
    TimelinePtr timelineOf(const Node* fileNode) const {
        auto it = embeddedTimelines.find(fileNode);
        return it == embeddedTimelines.end() ? nullptr : it->second;
    }
};

class LayoutLoader {
public:
    explicit LayoutLoader(const LayoutTypes& types = LayoutTypes::defaults());
    // The client's loader: default types, the texture cache's search paths.
    static LayoutLoader& getInstance();

    // Directories searched in order; without any, the texture cache's search paths are used.
    void addSearchPath(const std::string& dir) { paths_.push_back(dir); }
    void clearSearchPaths() { paths_.clear(); }
    // The file of a layout name ("dz/dz_table" or "dz/dz_table.json"), or empty.
    std::string resolve(const std::string& name) const;

    LoadedLayout load(const std::string& name);
    NodePtr createNode(const std::string& name) { return load(name).root; }

    // Parsed files are kept (and read again when they change on disk); this forgets them.
    void clearCache() {
        cache_.clear();
        imagesOf_.clear();
    }
    size_t cachedFiles() const { return cache_.size(); }

private:
    friend class detail::LayoutBuild;
    struct Doc {
        std::filesystem::file_time_type mtime;
        uintmax_t size = 0;
        std::shared_ptr<const nlohmann::json> json;
        // Found on the first load: the image files it names and the layouts it embeds.
        std::shared_ptr<const std::vector<std::string>> images, embeds;
    };
    const LayoutTypes& types_;
    std::vector<std::string> paths_;
    std::unordered_map<std::string, Doc> cache_;
    // By layout name: the images it and its embedded layouts name, found on its first load (a
    // hint for decoding ahead, so it is not looked up on disk again).
    std::unordered_map<std::string, std::vector<std::string>> imagesOf_;

    std::shared_ptr<const nlohmann::json> read(const std::string& path, const std::string& name,
                                               const std::string& via);
    // The images of a layout and of every layout it embeds, so they can be decoded together.
    void collectImages(const std::string& name, std::vector<std::string>& seenFiles, std::vector<std::string>& out);
};

// The first node of that name: the root itself, then each child's subtree in order (depth first,
// so a match deep in the first child wins over a direct child further on). Null when none.
Node* findNode(Node* root, std::string_view name);
template <class T>
T* findNode(Node* root, std::string_view name) {
    return dynamic_cast<T*>(findNode(root, name));
}

}  // namespace eng
