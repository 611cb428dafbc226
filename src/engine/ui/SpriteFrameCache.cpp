/*
 * Maps frame names to image names from JSON sheet indexes and makes or updates sprites through
 * that map. A load resolves the index, parses and checks all of it, and only then adds its names,
 * so a rejected index changes nothing. Lookups go through imageOf, whose empty result means an
 * unknown frame.
 */
#include "engine/ui/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng::ui {

namespace {

std::string indexName(const std::string& sheet) {
    // "ui/cards.plist" becomes "ui/cards.json". A dot before the last slash belongs to a directory
    // and is no extension.
    const auto slash = sheet.find_last_of('/');
    const auto dot = sheet.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && sheet.compare(dot, 6, ".plist") == 0)
        return sheet.substr(0, dot) + ".json";
    return sheet;
}

std::string fileNameOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Allocated once and never deleted, so the cache can still be used while other static objects
    // are destroyed.
    static SpriteFrameCache* c = new SpriteFrameCache();
    return *c;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
    // The name is compared as passed, so the ".plist" and ".json" names of one index count as two
    // sheets.
    if (sheets_.count(sheet)) return true;
    const std::string file = indexName(sheet);
    const std::string path = TextureCache::getInstance().resolve(file);
    if (path.empty()) {
        log::warn("SpriteFrameCache: {}: no such sheet index", file);
        return false;
    }
    nlohmann::json doc;
    try {
        std::ifstream in(path);
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        log::warn("SpriteFrameCache: {}: {}", file, e.what());
        return false;
    }
    const auto it = doc.find("frames");
    if (!doc.is_object() || it == doc.end() || !it->is_array()) {
        log::warn("SpriteFrameCache: {}: needs a \"frames\" array of image names", file);
        return false;
    }
    // A separate pass before any insertion, so a bad entry late in the list cannot leave half a
    // sheet behind.
    for (const auto& f : *it) {
        if (!f.is_string() || f.get_ref<const std::string&>().empty()) {
            log::warn("SpriteFrameCache: {}: a frame that is not an image name", file);
            return false;
        }
    }
    for (const auto& f : *it) {
        const std::string& image = f.get_ref<const std::string&>();
        frames_[image] = image;
        const std::string shortName = fileNameOf(image);
        if (shortName == image || ambiguous_.count(shortName)) continue;
        // After "x/a.png", "a.png" leads to it. A later "y/a.png" finds a different image there,
        // so the short name is erased and marked ambiguous, which keeps a third "z/a.png" from
        // claiming it. Listing the same image twice is no conflict.
        auto [slot, added] = frames_.try_emplace(shortName, image);
        if (!added && slot->second != image) {
            frames_.erase(slot);
            ambiguous_.insert(shortName);
        }
    }
    sheets_.insert(sheet);
    return true;
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheet) const { return sheets_.count(sheet) > 0; }

bool SpriteFrameCache::hasSpriteFrame(const std::string& frame) const { return frames_.count(frame) > 0; }

std::string SpriteFrameCache::imageOf(const std::string& frame) const {
    auto it = frames_.find(frame);
    return it == frames_.end() ? std::string() : it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    // The three sets go together: a name left in sheets_ would make the next load of that sheet
    // return early without its frames.
    sheets_.clear();
    frames_.clear();
    ambiguous_.clear();
}

SpritePtr SpriteFrameCache::createSprite(const std::string& frame) {
    const std::string image = getInstance().imageOf(frame);
    if (image.empty()) {
        log::warn("SpriteFrameCache: {}: not a frame of a loaded sheet", frame);
        return Sprite::create();
    }
    return Sprite::create(image);
}

bool SpriteFrameCache::setSpriteFrame(Sprite& sprite, const std::string& frame) {
    const std::string image = getInstance().imageOf(frame);
    if (image.empty()) {
        log::warn("SpriteFrameCache: {}: not a frame of a loaded sheet", frame);
        return false;
    }
    sprite.setTexture(image);
    return true;
}

}  // namespace eng::ui
