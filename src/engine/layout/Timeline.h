#pragma once
// The animation of a layout file: keyframes of node properties on a frame axis, named frame
// ranges ("twoEye": 0-15) and named frame events ("animation_end"). Played on the scheduler's
// time through its root node, so it pauses and goes with the layout.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"

namespace eng {

class Timeline : public std::enable_shared_from_this<Timeline> {
public:
    // Position, scale, rotation, skew, opacity and colour are interpolated linearly between keys;
    // visible and image switch at their key.
    enum class Property { Position, Scale, Rotation, Skew, Opacity, Color, Visible, Image };

    struct Key {
        float frame = 0;
        std::array<float, 3> value{};  // x y / sx sy / degrees / opacity / r g b / visible 0 or 1
        std::string image;
    };
    struct Track {
        std::weak_ptr<Node> node;
        Property property = Property::Position;
        std::vector<Key> keys;  // by frame
        std::function<void(Node&, const std::string&)> setImage;
        int shownImage = -1;  // key whose image was set last, so a held image is not set again
    };
    struct Range {
        int start = 0, end = 0;
    };
    using FrameEventFn = std::function<void(const std::string& event, int frame)>;

    // `source` names the layout in error messages.
    explicit Timeline(float fps = 60, std::string source = {});
    static std::shared_ptr<Timeline> create(float fps = 60, std::string source = {}) {
        return std::make_shared<Timeline>(fps, std::move(source));
    }

    // --- content
    float getFps() const { return fps_; }
    // Last frame of the whole timeline.
    int getDuration() const { return duration_; }
    void setDuration(int lastFrame) { duration_ = lastFrame; }
    // A named range; an existing name is replaced.
    void addAnimation(const std::string& name, int startFrame, int endFrame);
    bool hasAnimation(const std::string& name) const { return animations_.count(name) > 0; }
    Range getAnimation(const std::string& name) const;
    void addFrameEvent(int frame, std::string name);
    void addTrack(Track track);
    size_t getTrackCount() const { return tracks_.size(); }
    // The node whose timers drive playback (the layout's root).
    void setDriver(const NodePtr& root) { driver_ = root; }

    // --- playback
    // Plays a named range once or looped; an unknown name is an error naming the layout.
    void play(const std::string& animation, bool loop);
    void play(int startFrame, int endFrame, bool loop);
    // From a frame to the end of the whole timeline.
    void gotoFrameAndPlay(int startFrame, bool loop) { play(startFrame, duration_, loop); }
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    // Stops where it is.
    void stop();
    // False too once the layout was removed with cleanup (its timers went with it).
    bool isPlaying() const;
    bool isLooping() const { return loop_; }
    float getCurrentFrame() const { return static_cast<float>(frame_); }

    // Called for every frame event the playhead reaches: the range's first frame when it starts
    // (and at each loop), then every frame it passes or lands on.
    void setFrameEventCallback(FrameEventFn fn) { onEvent_ = std::move(fn); }
    // Called when a range played once has reached its last frame (after that frame's events).
    void setLastFrameCallback(std::function<void()> fn) { onLastFrame_ = std::move(fn); }

    // Advances the playhead by dt seconds (the driver's timer calls this every frame).
    void update(float dt);
    // Sets every track to its value at a (fractional) frame.
    void apply(double frame);

private:
    float fps_;
    std::string source_;
    int duration_ = 0;
    std::unordered_map<std::string, Range> animations_;
    std::vector<std::pair<int, std::string>> events_;  // by frame, in order of adding
    std::vector<Track> tracks_;
    std::weak_ptr<Node> driver_;
    std::string timerKey_;

    bool playing_ = false, loop_ = false, fresh_ = false;
    int start_ = 0, end_ = 0;
    double frame_ = 0;  // double: a minute of 1/60 s steps must still land on whole frames
    unsigned playId_ = 0;  // changes with every play/stop, so callbacks that restart are noticed
    FrameEventFn onEvent_;
    std::function<void()> onLastFrame_;

    // Fires events in (from, to], or [from, to] when `withFrom`; false when a callback restarted
    // or stopped the timeline.
    bool fire(double from, double to, bool withFrom);
    void unscheduleTimer();
};
using TimelinePtr = std::shared_ptr<Timeline>;

}  // namespace eng
