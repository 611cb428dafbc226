#pragma once
// A row of the chat panel's lists, 360 wide: a history text or voice row (the player's own on the
// right, another's on the left, each with its head) or a phrase row, which is one button.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Layout.h"

namespace eng {
class Label;
}

namespace felt {

class TableModel;

struct ChatRowData {
    std::string data;      // text or voice text
    int64_t role_uid = 0;  // sender
    int64_t type = 0;      // 3 text, 4 voice
};

class ChatVo : public eng::ui::Layout {
public:
    static constexpr float WIDTH = 360;
    static constexpr float TEXT_WRAP = 160;
    static constexpr float PHRASE_WRAP = 180;
    static constexpr float FONT_SIZE = 20;
    static constexpr const char* VOICE_BUTTON = "dz/image/dz_desk/desk_yuyin.png";
    static constexpr const char* SEPARATOR = "dz/image/dz_desk/desk_fenge.png";
    static constexpr const char* GONE_HEAD = "dz/image/dz_common/tykj/b1.png";

    static std::shared_ptr<ChatVo> create(TableModel* model = nullptr);

    void setContent(const ChatRowData& row, int64_t type);
    void setContentForOther(const ChatRowData& row, int64_t type);
    void setContentUseSpeech(const std::string& phrase);
    // The text with line breaks so that no line of it on that label is wider than `width`.
    static std::string getLabelStringByLimitWidth(const eng::Label& label, std::string_view text, float width);

    // The phrase of a phrase row.
    const std::string& speekstring() const { return speekstring_; }

private:
    TableModel* model_ = nullptr;
    std::string speekstring_;

    void textRow(const ChatRowData& row, bool own);
    void voiceRow(const ChatRowData& row, bool own);
    void addHead(const std::string& picture, bool own);
    void addSeparator();
    std::string headOf(int64_t uid, bool own) const;
};

}  // namespace felt
