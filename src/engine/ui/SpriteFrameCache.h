#pragma once
// Sprite sheets as our own index: a JSON file {"frames": ["dz/image/.../a.png", ...]} naming the
// images of the sheet, each of which the texture cache resolves on its own. Game code loads a
// sheet before it asks for its frames; a frame name is the full image name as listed, or its
// file name alone when no other loaded sheet has a frame of that file name.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Sprite.h"

namespace eng::ui {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads a sheet index found under the texture cache's search paths. A ".plist" name reads the
    // ".json" of the same stem. False (logged) when the file is missing or malformed.
    bool addSpriteFramesWithFile(const std::string& sheet);
    bool isSheetLoaded(const std::string& sheet) const;
    bool hasSpriteFrame(const std::string& frame) const;
    // The image name of a frame ("dz_paidi2.png" -> "dz/image/dz_common/dz_pai/dz_paidi2.png"),
    // empty when unknown.
    std::string imageOf(const std::string& frame) const;
    void removeSpriteFrames();

    // A sprite showing a frame; empty (logged) when the frame is unknown.
    static SpritePtr createSprite(const std::string& frame);
    // Shows a frame on a sprite and gives it the frame's size; false (logged, sprite unchanged) when
    // the frame is unknown.
    static bool setSpriteFrame(Sprite& sprite, const std::string& frame);

private:
    SpriteFrameCache() = default;
    std::unordered_set<std::string> sheets_;
    std::unordered_map<std::string, std::string> frames_;  // frame name or file name -> image name
    std::unordered_set<std::string> ambiguous_;             // file names listed by two sheets
};

}  // namespace eng::ui
