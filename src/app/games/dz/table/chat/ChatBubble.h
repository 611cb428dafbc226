#pragma once
// The marks drawn over the seats of a table: a text bubble (the player's own or another's), an
// animated face, the voice mark of a seat whose message plays, and the recording indicator of
// push-to-talk. Each mark is a node on the scene's root at drawing order 10, tagged with the drawn
// seat (1-9), so a new mark replaces the seat's old one; the recording indicator has tag 100.
// Positions are world positions (a seat's player position).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"

namespace felt {

class ChatBubble : public eng::Node {
public:
    static constexpr int Z_ORDER = 10;
    static constexpr int RECORD_TIP_TAG = 100;
    static constexpr float SHOW_SECONDS = 4;    // a text that fits
    static constexpr float SCROLL_DELAY = 2;    // before a long text scrolls
    static constexpr float SCROLL_SPEED = 20;   // design units a second
    static constexpr float SCROLL_KEEP = 120;   // the part of a long text left in view
    static constexpr float FACE_SECONDS = 3;
    static constexpr float FACE_FRAME = 0.2f;
    static constexpr float FACE_SCALE = 1.5f;
    // A bubble shows at most this many characters and "…": a longer line would be too wide to draw
    // (and to scroll through); the history keeps the whole text.
    static constexpr size_t MAX_CHARS = 200;
    static constexpr int FACE_COUNT = 24;
    static constexpr int FACE_FRAMES = 4;
    static constexpr const char* FACE_SHEET = "dz/image/dz_common/bq/bq_list.plist";
    static constexpr const char* OWN_BUBBLE = "dz/image/dz_desk/desk_qipao1.png";
    static constexpr const char* OWN_TAIL = "dz/image/dz_desk/desk_qipao1a.png";
    static constexpr const char* OTHER_BUBBLE = "dz/image/dz_desk/desk_qipao2.png";
    static constexpr const char* VOICE_PICTURE = "dz/image/dz_desk/desk_yuyin.png";
    static constexpr const char* RECORD_TIP = "dz/image/dz_desk/desk_ts.png";
    static constexpr const char* RECORD_MIC = "dz/image/dz_desk/desk_ts2.png";
    static constexpr const char* RECORDING_TEXT = "正在录音";
    static constexpr const char* SLIDE_CANCEL_TEXT = "滑动取消发送";

    // Frame 1-4 of a face 1-24.
    static std::string faceFrame(int64_t faceID, int frame);
    // How long a text of that width stays: shown 4 s when it fits, else waits 2 s and scrolls
    // until the last 120 units of it are in view.
    static float textSeconds(float textWidth, float viewWidth);
    // The text a bubble shows: one line, at most MAX_CHARS characters.
    static std::string bubbleText(const std::string& text);
    // Where another player's bubble holder goes (its lower-left corner) for a seat whose player
    // position is `pos`, and whether the bubble is mirrored (its tail on the right).
    static eng::Vec2 otherHolderPosition(eng::Vec2 pos, int seat, bool& mirrored);

    // A mark that will be drawn on `parent`; nothing is shown until one of the init calls.
    static std::shared_ptr<ChatBubble> create(eng::Node* parent);

    void initContent(eng::Vec2 pos, const std::string& text, int seat);
    void initOtherContent(eng::Vec2 pos, const std::string& text, int seat);
    void initshowFace(eng::Vec2 pos, int64_t faceID, int seat);
    void showRoleVoiceTps(eng::Vec2 pos, int seat, int64_t seconds);
    void showVoiceTps();

    void destoryBubble();
    // The text node of a text bubble (nullptr for other marks).
    eng::Node* textNode() const { return text_; }

private:
    eng::Node* parent_ = nullptr;
    eng::Node* text_ = nullptr;

    void place(int tag);
    void addScrollingText(eng::Node& bubble, const std::string& text, eng::Vec2 at, eng::Size view, float inset,
                          eng::Color4B colour);
    void removeLabelByTime(float seconds);
    void moveLabel(float distance);
};

}  // namespace felt
