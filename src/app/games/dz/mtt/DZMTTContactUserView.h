#pragma once
// The contact form of a real-goods prize: a QQ number, an e-mail address or a mobile number. The
// confirm button accepts it once at least one of them is valid; then the details go to the server
// and, when the form was opened for a bag item, that item is used. The close button, the backdrop
// and the back key accept it the same way when an entry is valid and otherwise just close it. The
// entries are never stored or logged. The caller adds it to the running scene.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"
#include "packages/mvc/Popup.h"

namespace eng::ui {
class TextField;
}

namespace felt {

class DZMTTContactUserView : public Popup {
public:
    static constexpr const char* LAYOUT = "dz/dz_mtt_contactuser";
    static constexpr float TITLE_FONT_SIZE = 20;
    static constexpr eng::Color3B TITLE_GOODS_COLOR{255, 255, 0};
    static constexpr size_t PHONE_MIN_LENGTH = 11;

    // goods: the names of the prizes to deliver; itemID: the bag item to use once accepted.
    // Throws eng::Error when the layout lacks a part.
    static std::shared_ptr<DZMTTContactUserView> create(std::vector<std::string> goods,
                                                        std::optional<int64_t> itemID = std::nullopt);

    // Accepts the form when one field is valid (sends, closes, uses the item); otherwise a toast.
    void sureCall();
    bool checkQQ() const;
    bool checkMail() const;
    bool checkPhoneNum() const;
    void useGoodsReal();
    // Plays the closing action, then removes the form. Once only.
    void closePanel() { close(); }
    // The way out of the close button, the backdrop and the back key.
    void dismiss();
    void setText(const std::vector<std::string>& goods);

    static bool isValidQQ(std::string_view text);
    static bool isValidMail(std::string_view text);
    static bool isValidPhoneNum(std::string_view text);

    eng::ui::RichText* titleText() const { return title_.get(); }

protected:
    void onBackKey() override { dismiss(); }

private:
    std::optional<int64_t> itemID_;
    eng::ui::TextField* qq_ = nullptr;
    eng::ui::TextField* mail_ = nullptr;
    eng::ui::TextField* phone_ = nullptr;
    eng::ui::RichTextPtr title_;

    void init(std::vector<std::string> goods, std::optional<int64_t> itemID);
};

}  // namespace felt
