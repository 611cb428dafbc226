/*
 * Moves a playhead over keyframe tracks and shows the result on nodes, with named events fired on
 * the way. Starting a range shows its first frame at once and puts a timer on the driver node;
 * each tick then goes through update(), which sets the tracks before it fires events, so a
 * callback sees the nodes already at the new frame. Callbacks may restart or stop the timeline in
 * mid-step, and playId_ is how the step notices. Keys and events must stay sorted by frame, since
 * both the lookup and the event scan rely on it.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Guard.h"

namespace eng {

namespace {
// Summed frame times are not exact: a playhead this close to a frame has reached it.
constexpr double EPS = 1e-3;
// Beyond this many loops in one step (a long stall) the playhead skips whole loops silently.
constexpr int MAX_WRAPS = 100;

// Rounds before clamping, so an interpolated 254.6 becomes 255 and a value below 0 becomes 0
// instead of wrapping round in the cast.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

// The object's address makes the key differ between living timelines, so several can keep their
// own timer on one driver.
Timeline::Timeline(float fps, std::string source)
    : fps_(fps > 0 ? fps : 60), source_(std::move(source)),
      timerKey_("eng.Timeline#" + std::to_string(reinterpret_cast<std::uintptr_t>(this))) {}

void Timeline::addAnimation(const std::string& name, int startFrame, int endFrame) {
    if (endFrame < startFrame) std::swap(startFrame, endFrame);
    animations_[name] = {startFrame, endFrame};
    duration_ = std::max(duration_, endFrame);
}

Timeline::Range Timeline::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end())
        throw Error("timeline of layout \"" + source_ + "\" has no animation \"" + name + "\"");
    return it->second;
}

void Timeline::addFrameEvent(int frame, std::string name) {
    // upper_bound inserts behind events of the same frame, so these fire in the order they were
    // added.
    auto pos = std::upper_bound(events_.begin(), events_.end(), frame,
                                [](int f, const auto& e) { return f < e.first; });
    events_.insert(pos, {frame, std::move(name)});
    duration_ = std::max(duration_, frame);
}

void Timeline::addTrack(Track track) {
    // Stable, so of two keys on the same frame the one added later stays last and is the one
    // apply() holds from that frame on.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const Key& a, const Key& b) { return a.frame < b.frame; });
    if (!track.keys.empty()) duration_ = std::max(duration_, static_cast<int>(std::ceil(track.keys.back().frame)));
    tracks_.push_back(std::move(track));
}

void Timeline::play(const std::string& animation, bool loop) {
    Range r = getAnimation(animation);
    play(r.start, r.end, loop);
}

void Timeline::play(int startFrame, int endFrame, bool loop) {
    start_ = startFrame;
    end_ = std::max(startFrame, endFrame);
    loop_ = loop && end_ > start_;  // a loop of no length would never leave its frame
    playing_ = true;
    // Makes the first update() include events on the start frame itself; play() shows that frame
    // but fires nothing.
    fresh_ = true;
    frame_ = start_;
    ++playId_;
    // Forgets the image shown last, so a new run sets it again even when the same key is in force.
    for (auto& t : tracks_) t.shownImage = -1;
    apply(frame_);
    if (auto d = driver_.lock())
        d->schedule([self = shared_from_this()](float dt) { self->update(dt); }, 0, timerKey_);
}

void Timeline::gotoFrameAndPause(int frame) {
    stop();
    frame_ = frame;
    apply(frame_);
}

void Timeline::stop() {
    playing_ = false;
    ++playId_;
    unscheduleTimer();
}

bool Timeline::isPlaying() const {
    if (!playing_) return false;
    auto d = driver_.lock();
    return !d || d->isScheduled(timerKey_);
}

void Timeline::unscheduleTimer() {
    if (auto d = driver_.lock()) d->unschedule(timerKey_);
}

void Timeline::update(float dt) {
    if (!playing_) return;
    auto keep = weak_from_this().lock();  // a callback may drop the last other owner
    double prev = frame_;
    bool withFrom = fresh_;
    fresh_ = false;
    double next = prev + static_cast<double>(dt) * fps_;
    for (int wraps = 0;; ++wraps) {
        // With 60 fps and a looped range 0-15, a step from 14.5 to 15.5 first shows and fires
        // frame 15, then wraps with 0.5 left over and goes on from frame 0 to 0.5.
        if (next < end_ - EPS) {
            frame_ = next;
            apply(next);
            fire(prev, next, withFrom);
            return;
        }
        frame_ = end_;
        apply(end_);
        if (!fire(prev, end_, withFrom)) return;
        if (!loop_) {
            // The state is settled before the callback runs, so the callback can call play()
            // without having its new run cancelled here.
            playing_ = false;
            ++playId_;
            unscheduleTimer();
            if (onLastFrame_) {
                auto fn = onLastFrame_;
                guard("Timeline:lastFrame", fn);
            }
            return;
        }
        double over = std::max(0.0, next - end_);
        if (wraps >= MAX_WRAPS) over = std::fmod(over, static_cast<double>(end_ - start_));
        prev = start_;
        next = start_ + over;
        withFrom = true;
    }
}

bool Timeline::fire(double from, double to, bool withFrom) {
    if (!onEvent_) return true;
    const unsigned id = playId_;
    for (size_t i = 0; i < events_.size(); ++i) {
        const double f = events_[i].first;
        if (f > to + EPS) break;
        // A normal step leaves out its start, which the step before has already fired: from 3 to 5
        // fires 4 and 5, and 3 only when withFrom is set.
        if (withFrom ? f < from - EPS : f <= from + EPS) continue;
        auto fn = onEvent_;
        // Copies, because the callback may replace onEvent_ or add events, which can move the
        // vector's storage.
        const auto e = events_[i];
        guard("Timeline:frameEvent", [&] { fn(e.second, e.first); });
        if (playId_ != id) return false;
    }
    return true;
}

void Timeline::apply(double frame) {
    for (auto& t : tracks_) {
        if (t.keys.empty()) continue;
        NodePtr n = t.node.lock();
        if (!n) continue;
        auto ub = std::upper_bound(t.keys.begin(), t.keys.end(), frame + EPS,
                                   [](double f, const Key& k) { return f < k.frame; });
        // The number of keys at or before the frame. With keys at 0, 10 and 20, frame 5 gives i =
        // 1 and u = 0.5; before the first key its value is used, after the last key that one is
        // held.
        const size_t i = static_cast<size_t>(ub - t.keys.begin());
        const size_t held = i == 0 ? 0 : i - 1;  // the key in force for switched properties
        std::array<float, 3> v = t.keys[held].value;
        if (i > 0 && i < t.keys.size()) {
            const Key& a = t.keys[i - 1];
            const Key& b = t.keys[i];
            const float u = std::clamp(static_cast<float>((frame - a.frame) / (b.frame - a.frame)), 0.0f, 1.0f);
            for (size_t c = 0; c < 3; ++c) v[c] = a.value[c] + (b.value[c] - a.value[c]) * u;
        }
        switch (t.property) {
        case Property::Position: n->setPosition(v[0], v[1]); break;
        case Property::Scale: n->setScale(v[0], v[1]); break;
        case Property::Rotation: n->setRotation(v[0]); break;
        case Property::Skew:
            n->setSkewX(v[0]);
            n->setSkewY(v[1]);
            break;
        case Property::Opacity: n->setOpacity(toByte(v[0])); break;
        case Property::Color: n->setColor({toByte(v[0]), toByte(v[1]), toByte(v[2])}); break;
        case Property::Visible: n->setVisible(t.keys[held].value[0] > 0.5f); break;
        case Property::Image:
            if (t.setImage && t.shownImage != static_cast<int>(held)) {
                t.shownImage = static_cast<int>(held);
                t.setImage(*n, t.keys[held].image);
            }
            break;
        }
    }
}

}  // namespace eng
