/*
 * Turns a JSON layout into a node tree in two passes. load first gathers the image names in the
 * layout and the layouts it embeds and hands them to the texture cache, then a LayoutBuild made
 * for that one call builds the nodes recursively. A node factory can call NodeSpec::embed, which
 * leads back into the same LayoutBuild, so nesting depth, the chain of open files and the node
 * types are tracked across files. A file's timeline is built after its nodes, because tracks refer
 * to nodes by name. Parsed files stay in the loader's cache between loads, and problems surface as
 * LayoutError with the file, the node path and the chain of embedding files.
 */
#include "engine/layout/LayoutLoader.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <sstream>

#include "engine/Texture.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace detail {

// State of a single load call. It keeps references to the loader and the result, so both must
// outlive it; load declares the result first for that reason.
class LayoutBuild {
public:
    LayoutBuild(LayoutLoader& loader, LoadedLayout& out) : loader_(loader), out_(out) {}

    // The tree of one file. `via` says which FileNode embeds it, for messages.
    NodePtr buildFile(const std::string& name, const std::string& via);
    // Entered from a factory through NodeSpec::embed, while buildNode is still working on the node
    // at `at`.
    NodePtr embed(const std::string& name, const LayoutPlace& at);

private:
    LayoutLoader& loader_;
    LoadedLayout& out_;
    std::vector<std::string> stack_;  // files being built, outermost first
    int depth_ = 0;                   // nodes being built, across embedded files
    // Filled by buildNode and read by buildTimeline, which needs a node's type to find the setter
    // for its image keys.
    std::unordered_map<const Node*, const LayoutTypes::Type*> typeOf_;
    // Files met in this build: nine seats look their file up on disk once.
    std::unordered_map<std::string, std::shared_ptr<const json>> docs_;

    NodePtr buildNode(const json& j, const std::string& file, const std::string& via,
                      const std::string& parentPath, size_t index);
    TimelinePtr buildTimeline(const json& j, const std::string& file, const std::string& via, const NodePtr& root);
};

namespace {

// Deeper trees are refused rather than risking the stack.
constexpr int MAX_DEPTH = 200;

bool isStructural(const std::string& key) {
    return key == "type" || key == "name" || key == "children" || (!key.empty() && key[0] == '_');
}

std::string knownList(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

NodePtr LayoutBuild::buildFile(const std::string& name, const std::string& via) {
    // This reference stays valid while embedded files add entries to docs_, since an unordered_map
    // does not move its elements when it grows. The map also keeps the parsed JSON alive for the
    // pointers buildNode takes into it.
    auto& doc = docs_[name];
    if (!doc) {
        const std::string path = loader_.resolve(name);
        if (path.empty())
            throw LayoutError(name, "", "no such layout (looked for " + name + ".json under the search paths)" + via);
        doc = loader_.read(path, name, via);
    }
    // The check for "root" must come before the lookup below: operator[] on a const json object
    // has undefined behaviour for an absent key.
    if (!doc->is_object() || !doc->contains("root"))
        throw LayoutError(name, "", "a layout file is an object with a \"root\" node" + via);
    // An empty key is refused here too, because key[0] of an empty string reads the terminating
    // zero, not an underscore.
    for (const auto& [key, value] : doc->items())
        if (key != "root" && key != "timeline" && key[0] != '_')
            throw LayoutError(name, "", "unknown top-level key \"" + key + "\" (a file has \"root\" and \"timeline\")" + via);

    // The name goes on the stack before any node is built, so that a factory embedding this same
    // file further down is caught by embed.
    stack_.push_back(name);
    NodePtr root = buildNode((*doc)["root"], name, via, "", 0);
    // Tracks find their nodes by name, so the tree has to be complete first. The outermost file's
    // timeline is filed under its root as well; load moves it to LoadedLayout::timeline
    // afterwards.
    if (auto it = doc->find("timeline"); it != doc->end())
        out_.embeddedTimelines[root.get()] = buildTimeline(*it, name, via, root);
    stack_.pop_back();
    return root;
}

NodePtr LayoutBuild::embed(const std::string& name, const LayoutPlace& at) {
    // With the suffix dropped, "a/b" and "a/b.json" compare equal on the stack and share one entry
    // in docs_.
    const std::string file = name.ends_with(".json") ? name.substr(0, name.size() - 5) : name;
    // Just the files still open count as a cycle. The same file embedded by two siblings is fine,
    // as it has left the stack when the second begins. If a embeds b and b embeds a, the message
    // shows "a -> b -> a".
    if (std::find(stack_.begin(), stack_.end(), file) != stack_.end()) {
        std::string chain;
        for (const auto& f : stack_) chain += f + " -> ";
        throw LayoutError(at.file, at.node,
                          "embeds \"" + file + "\", which is already being built (" + chain + file + ")" + at.via);
    }
    // The new text goes in front of the older via, so a message lists the nearest embedding file
    // first and the outermost last.
    return buildFile(file, " (embedded by \"" + at.file + "\" at " + at.node + ")" + at.via);
}

NodePtr LayoutBuild::buildNode(const json& j, const std::string& file, const std::string& via,
                               const std::string& parentPath, size_t index) {
    const std::string here = parentPath.empty() ? "" : parentPath + "/";
    if (!j.is_object())
        throw LayoutError(file, here + "#" + std::to_string(index), "a node is an object, not " + j.dump() + via);
    auto nameIt = j.find("name");
    if (nameIt != j.end() && !nameIt->is_string())
        throw LayoutError(file, here + "#" + std::to_string(index), "\"name\" must be a string" + via);
    const std::string name = nameIt != j.end() ? nameIt->get<std::string>() : std::string();

    auto typeIt = j.find("type");
    const std::string typeName = typeIt != j.end() && typeIt->is_string() ? typeIt->get<std::string>() : std::string();
    // An unnamed node is shown by type and position: the third child of "panel" with type "Image"
    // becomes "panel/<Image #2>", or "panel/<node #2>" when the type is unusable. This is worked
    // out before the type is checked, so that those errors can name the node too.
    const std::string path = here + (name.empty() ? "<" + (typeName.empty() ? "node" : typeName) + " #" +
                                                        std::to_string(index) + ">"
                                                  : name);
    LayoutPlace place{file, path, via};
    // Counts this node for as long as the call runs. The destructor takes it off again on return
    // and on a throw alike.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(++v) {}
        ~Depth() { --d; }
    } depth(depth_);
    // Embedded files are built inside the call for the embedding node, so their levels add up: 150
    // levels that embed a file of 51 more reach 201 and are refused.
    if (depth_ > MAX_DEPTH)
        throw LayoutError(file, path, "nodes nested more than " + std::to_string(MAX_DEPTH) + " deep" + via);
    if (typeIt == j.end()) throw LayoutError(file, path, "node has no \"type\"" + via);
    if (!typeIt->is_string()) throw LayoutError(file, path, "\"type\" must be a string" + via);
    const LayoutTypes::Type* type = loader_.types_.find(typeName);
    if (!type)
        throw LayoutError(file, path,
                          "unknown node type \"" + typeName + "\" (known: " + knownList(loader_.types_.names()) + ")" + via);
    struct Pending {
        unsigned order;
        const std::string* key;
        const json* value;
        const LayoutTypes::Setter* setter;
    };
    // Fields are looked up before the factory runs, so an unknown key is reported without creating
    // the node. The entries point into the JSON and the type, and are used within this call.
    std::vector<Pending> fields;
    fields.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (isStructural(key)) continue;
        unsigned order = 0;
        const LayoutTypes::Setter* setter = type->find(key, &order);
        if (!setter) throw LayoutError(file, path, "unknown field \"" + key + "\" for a " + typeName + via);
        fields.push_back({order, &key, &*it, setter});
    }
    // Most derived type first, so that e.g. an explicit "size" lands after an image's size.
    std::sort(fields.begin(), fields.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });

    // Passing `this` is what allows the factory to embed another layout. Factory code can also
    // read fields from the spec directly, before any setter runs.
    NodeSpec spec(j, typeName, place, this);
    NodePtr node;
    // Stays null during the factory call, so an exception from there is reported without a field
    // name.
    const std::string* current = nullptr;  // the field being applied, for errors from deep inside a setter
    try {
        node = type->factory(spec);
        if (!node) throw LayoutError(file, path, "the " + typeName + " factory made no node" + via);
        // Recorded before the setters run, and for embedded nodes as well, since they pass through
        // this function in the same build.
        typeOf_.emplace(node.get(), type);
        if (!name.empty()) node->setName(name);
        for (const auto& f : fields) {
            // An empty setter means the key is known to the type but has nothing to apply here, so
            // it is accepted and passed over.
            if (!*f.setter) continue;
            current = f.key;
            (*f.setter)(*node, FieldValue(*f.value, *f.key, place));
        }
    } catch (const LayoutError&) {
        // It already carries its own file and node, possibly those of an embedded file, so
        // wrapping it again would bury the real place. This handler has to stand before the
        // general one, because the first match wins.
        throw;
    } catch (const std::exception& e) {
        throw LayoutError(file, path, (current ? "field \"" + *current + "\": " : std::string()) + e.what() + via);
    }

    // Children come after the node's own fields, so an adopter sees a parent that is already
    // configured.
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) throw LayoutError(file, path, "\"children\" must be an array of nodes" + via);
        // Null when neither the type nor a base of it has an adopter; children then go through
        // plain addChild.
        const LayoutTypes::Adopter* adopt = type->findAdopter();
        for (size_t i = 0; i < it->size(); ++i) {
            // The child is fully built, with its own subtree, before the parent takes it.
            NodePtr child = buildNode((*it)[i], file, via, path, i);
            if (!adopt) {
                node->addChild(child);
                continue;
            }
            try {
                (*adopt)(*node, child);
            } catch (const LayoutError&) {
                throw;
            } catch (const std::exception& e) {
                throw LayoutError(file, path, std::string("adding a child: ") + e.what() + via);
            }
        }
    }
    return node;
}

TimelinePtr LayoutBuild::buildTimeline(const json& j, const std::string& file, const std::string& via,
                                       const NodePtr& root) {
    LayoutPlace place{file, "timeline", via};
    if (!j.is_object()) throw LayoutError(file, "timeline", "the timeline is an object" + via);
    for (const auto& [key, value] : j.items())
        if (key != "fps" && key != "duration" && key != "animations" && key != "events" && key != "tracks" &&
            key[0] != '_')
            throw LayoutError(file, "timeline",
                              "unknown key \"" + key + "\" (fps, duration, animations, events, tracks)" + via);

    float fps = 60;
    if (j.contains("fps")) {
        // number() has narrowed the value to float before the test, so a positive value too small
        // for a float, such as 1e-50, becomes 0 and is refused as well.
        fps = FieldValue(j["fps"], "fps", place).number();
        if (!(fps > 0)) FieldValue(j["fps"], "fps", place).fail("frames per second above 0");
    }
    auto tl = Timeline::create(fps, file);
    tl->setDriver(root);

    if (auto it = j.find("animations"); it != j.end()) {
        FieldValue all(*it, "animations", place);
        if (!it->is_object()) all.fail("an object of name: [first frame, last frame]");
        for (const auto& [name, range] : it->items()) {
            FieldValue r(range, "animations." + name, place);
            if (!range.is_array() || range.size() != 2) r.fail("[first frame, last frame]");
            int a = r.at(0).integer(0, 1000000), b = r.at(1).integer(0, 1000000);
            // Both ends belong to the range, so [5, 5] is a valid animation of one frame, while
            // [5, 4] is refused.
            if (b < a) r.fail("[first frame, last frame] with the first not after the last");
            tl->addAnimation(name, a, b);
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        FieldValue all(*it, "events", place);
        if (!it->is_array()) all.fail("an array of {\"frame\", \"name\"}");
        for (size_t i = 0; i < it->size(); ++i) {
            // at() keeps the key "events", and operator[] adds the member, so a bad frame is
            // reported as field "events.frame".
            FieldValue e = all.at(i);
            if (!e.isObject()) e.fail("{\"frame\": n, \"name\": \"event\"}");
            tl->addFrameEvent(e["frame"].integer(0, 1000000), e["name"].string());
        }
    }
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_object()) FieldValue(*it, "tracks", place).fail("an object of node name: {property: keys}");
        using P = Timeline::Property;
        static const std::vector<std::pair<std::string, P>> props = {
            {"position", P::Position}, {"scale", P::Scale},     {"rotation", P::Rotation}, {"skew", P::Skew},
            {"opacity", P::Opacity},   {"color", P::Color},     {"visible", P::Visible},   {"image", P::Image}};
        for (const auto& [nodeName, perNode] : it->items()) {
            LayoutPlace tp{file, "timeline/tracks/" + nodeName, via};
            // If several nodes share the name, the track goes to the first one in depth-first
            // order.
            Node* target = findNode(root.get(), nodeName);
            if (!target) throw LayoutError(file, tp.node, "no node named \"" + nodeName + "\" in the layout" + via);
            if (!perNode.is_object()) FieldValue(perNode, nodeName, tp).fail("an object of property: keys");
            for (const auto& [propName, keys] : perNode.items()) {
                // propName is a structured binding; capturing it under a new name works even where
                // the compiler does not allow lambdas to capture bindings directly.
                auto p = std::find_if(props.begin(), props.end(), [&name = propName](const auto& e) { return e.first == name; });
                if (p == props.end())
                    throw LayoutError(file, tp.node,
                                      "unknown property \"" + propName +
                                          "\" (position, scale, rotation, skew, opacity, color, visible, image)" + via);
                FieldValue kv(keys, propName, tp);
                if (!keys.is_array()) kv.fail("an array of [frame, value] keys");
                Timeline::Track track;
                // findNode gives a raw pointer, so the owning handle is obtained from the node
                // itself. That requires the node to be held by a shared_ptr already, as tree nodes
                // are.
                track.node = target->shared_from_this();
                track.property = p->second;
                for (size_t i = 0; i < keys.size(); ++i) {
                    FieldValue k = kv.at(i);
                    if (!keys[i].is_array() || keys[i].size() != 2) k.fail("a key [frame, value]");
                    Timeline::Key key;
                    key.frame = k.at(0).number();
                    if (key.frame < 0) k.at(0).fail("a frame not below 0");
                    FieldValue v = k.at(1);
                    // Numeric properties share one value of three floats, with unused parts set to
                    // 0. A scale of 2 becomes {2, 2, 0}, the colour "#FF8000" becomes {255, 128,
                    // 0}, and true becomes {1, 0, 0}. Image keys use a separate string.
                    switch (p->second) {
                    case P::Position: {
                        Vec2 q = v.vec2();
                        key.value = {q.x, q.y, 0};
                        break;
                    }
                    case P::Scale:
                    case P::Skew: {
                        Vec2 q = v.vec2OrNumber();
                        key.value = {q.x, q.y, 0};
                        break;
                    }
                    case P::Rotation: key.value = {v.number(), 0, 0}; break;
                    case P::Opacity: key.value = {static_cast<float>(v.byte()), 0, 0}; break;
                    case P::Color: {
                        Color3B c = v.color3();
                        key.value = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
                        break;
                    }
                    case P::Visible: key.value = {v.boolean() ? 1.0f : 0.0f, 0, 0}; break;
                    case P::Image: key.image = v.string(); break;
                    }
                    track.keys.push_back(std::move(key));
                }
                // An image key is applied through the same "image" setter that the layout field
                // uses, which may come from a base type. A node without an entry in typeOf_, or
                // whose setter is empty, cannot take such keys.
                if (p->second == P::Image) {
                    auto t = typeOf_.find(target);
                    const LayoutTypes::Setter* set = t == typeOf_.end() ? nullptr : t->second->find("image");
                    if (!set || !*set)
                        throw LayoutError(file, tp.node, "has image keys, but its node has no \"image\" field" + via);
                    // The setter and the place are copied into the closure because it can run long
                    // after this build has ended. An error during playback can then still name the
                    // file and track.
                    track.setImage = [setter = *set, tp](Node& n, const std::string& image) {
                        // FieldValue refers to the JSON it is given, so the string is wrapped in a
                        // local that lives until the setter returns.
                        json value = image;
                        setter(n, FieldValue(value, "image", tp));
                    };
                }
                tl->addTrack(std::move(track));
            }
        }
    }
    if (auto it = j.find("duration"); it != j.end()) tl->setDuration(FieldValue(*it, "duration", place).integer(0, 1000000));
    return tl;
}

}  // namespace detail

NodePtr NodeSpec::embed(const std::string& layoutName) const {
    // A spec made without a build has nothing to build the other file with, so the request is an
    // error.
    if (!build_) fail("cannot embed \"" + layoutName + "\" here");
    return build_->embed(layoutName, *place_);
}

// The registry is kept by reference and must outlive the loader. Types added to it later are
// visible to later loads.
LayoutLoader::LayoutLoader(const LayoutTypes& types) : types_(types) {}

LayoutLoader& LayoutLoader::getInstance() {
    static LayoutLoader loader;
    return loader;
}

std::string LayoutLoader::resolve(const std::string& name) const {
    if (name.empty()) return {};
    const std::string file = name.ends_with(".json") ? name : name + ".json";
    // The error_code overloads make an unreadable or absent directory count as "not here" instead
    // of throwing, so the search goes on with the next one.
    std::error_code ec;
    // An absolute path skips the search directories altogether.
    if (file[0] == '/') return fs::is_regular_file(file, ec) ? file : std::string();
    if (paths_.empty()) return TextureCache::getInstance().resolve(file);
    for (const auto& dir : paths_) {
        fs::path p = fs::path(dir) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::shared_ptr<const json> LayoutLoader::read(const std::string& path, const std::string& name,
                                               const std::string& via) {
    std::error_code ec;
    // If the file has vanished, these calls return error values instead of throwing. Those do not
    // match the cached entry, and opening the file below then reports the problem.
    const auto mtime = fs::last_write_time(path, ec);
    const auto size = fs::file_size(path, ec);
    // Both time and size must match, which also catches a change of length within the resolution
    // of the file clock. Callers share the parsed document, so one still in use survives its
    // replacement in the cache.
    if (auto it = cache_.find(path); it != cache_.end() && it->second.mtime == mtime && it->second.size == size)
        return it->second.json;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw LayoutError(name, "", "cannot read " + path + via);
    std::stringstream buf;
    buf << in.rdbuf();
    std::shared_ptr<json> doc;
    try {
        doc = std::make_shared<json>(json::parse(buf.str(), nullptr, true, /*ignore_comments=*/true));
    } catch (const json::parse_error& e) {
        std::string msg = e.what();
        if (auto p = msg.find("] "); msg.starts_with("[json.exception") && p != std::string::npos) msg = msg.substr(p + 2);
        throw LayoutError(name, "", path + " is not valid JSON: " + msg + via);
    }
    // Replacing the whole entry also drops the image and embed lists, so collectImages scans the
    // new content. After a failed parse this line is not reached and the older entry stays.
    cache_[path] = Doc{mtime, size, doc, nullptr, nullptr};
    return doc;
}

namespace {

bool isImageFile(const std::string& s) {
    auto ends = [&](std::string_view suffix) {
        // The name must be longer than the suffix, so a bare ".png" does not count. Just the file
        // name is lowered, so suffixes have to be passed in lower case; "A.PNG" matches.
        return s.size() > suffix.size() &&
               std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

// Goes by the shape of strings, without knowing node types, so it may pick up names the build
// never uses. That is acceptable because the result merely drives decoding ahead. Array elements
// inherit the key of their array, so strings in a list under "file" count as embeds.
void scanLayout(const json& j, const std::string& key, std::vector<std::string>& images, std::vector<std::string>& embeds) {
    if (j.is_string()) {
        const auto& v = j.get_ref<const std::string&>();
        if (key == "file") embeds.push_back(v);
        else if (key != "frame" && isImageFile(v)) images.push_back(v);
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) scanLayout(*it, it.key(), images, embeds);
    } else if (j.is_array()) {
        for (const auto& e : j) scanLayout(e, key, images, embeds);
    }
}

}  // namespace

void LayoutLoader::collectImages(const std::string& name, std::vector<std::string>& seenFiles,
                                 std::vector<std::string>& out) {
    const std::string path = resolve(name);
    // Comparing resolved paths ends the recursion when layouts embed each other, and scans a file
    // once even if it is embedded many times. The real cycle error comes from LayoutBuild::embed.
    if (path.empty() || std::find(seenFiles.begin(), seenFiles.end(), path) != seenFiles.end()) return;
    seenFiles.push_back(path);
    try {
        read(path, name, "");
    } catch (const LayoutError&) {
        return;  // the build reports it
    }
    // read has just filled or confirmed this entry, so doc.json is set.
    Doc& doc = cache_[path];
    if (!doc.images) {
        auto images = std::make_shared<std::vector<std::string>>();
        auto embeds = std::make_shared<std::vector<std::string>>();
        scanLayout(*doc.json, "", *images, *embeds);
        doc.images = std::move(images);
        doc.embeds = std::move(embeds);
    }
    const auto images = doc.images, embeds = doc.embeds;  // the recursion may rehash cache_
    // A file's own images come before those of its embedded layouts. An image named twice appears
    // twice.
    out.insert(out.end(), images->begin(), images->end());
    for (const auto& e : *embeds) collectImages(e, seenFiles, out);
}

LoadedLayout LayoutLoader::load(const std::string& name) {
    // Keyed by the name as given, so "a" and "a.json" have separate lists.
    auto images = imagesOf_.find(name);
    if (images == imagesOf_.end()) {
        std::vector<std::string> seen, found;
        collectImages(name, seen, found);
        images = imagesOf_.emplace(name, std::move(found)).first;
    }
    TextureCache::getInstance().prefetch(images->second);
    LoadedLayout out;
    detail::LayoutBuild build(*this, out);
    // The suffix is removed just as in embed, so a file that embeds itself is recognised whichever
    // way it was requested.
    out.root = build.buildFile(name.ends_with(".json") ? name.substr(0, name.size() - 5) : name, "");
    // buildFile stored the outer timeline beside the embedded ones; taking it out leaves the map
    // with embedded files alone.
    if (auto it = out.embeddedTimelines.find(out.root.get()); it != out.embeddedTimelines.end()) {
        out.timeline = it->second;
        out.embeddedTimelines.erase(it);
    }
    return out;
}

// The result is borrowed from the tree and lasts no longer than the node does.
Node* findNode(Node* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (const auto& c : root->getChildren())
        if (Node* hit = findNode(c.get(), name)) return hit;
    return nullptr;
}

}  // namespace eng
