#pragma once
// The loading overlays: the big one (a spinner with its text, on a backdrop when asked) that the
// login and the room list's search show, and the small reconnect one of the game session. Neither
// times out; the caller removes it, or it goes with its scene.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/layout/LayoutLoader.h"

namespace felt {

class BigLoadingView : public eng::Node {
public:
    static constexpr const char* LAYOUT = "dz/dz_loading";
    // The small spinner's shine turns this much each frame: a full circle every 24 frames.
    static constexpr float SMALL_STEP_DEGREES = 15;

    enum class Kind { Big, Small };

    // Throws eng::Error when the layout cannot be loaded or lacks one of its nodes.
    static std::shared_ptr<BigLoadingView> createBig(const std::string& text, bool useBg = false);
    static std::shared_ptr<BigLoadingView> createSmall(const std::string& text);

    Kind kind() const { return kind_; }
    const std::string& text() const;

private:
    eng::LoadedLayout layout_;
    Kind kind_ = Kind::Big;
    eng::Node* shine_ = nullptr;

    void init(Kind kind, const std::string& text, bool useBg);
};

}  // namespace felt
