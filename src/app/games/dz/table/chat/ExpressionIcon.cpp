/*
 * Fills a row with face buttons from left to right, each raising the chat event with its own
 * captured face id when tapped.
 */
#include "app/games/dz/table/chat/ExpressionIcon.h"

#include <string>

#include "app/games/dz/table/chat/ChatBubble.h"
#include "app/games/dz/table/chat/ChatEvents.h"
#include "engine/ui/Button.h"
#include "packages/mvc/Require.h"

namespace felt {

void ExpressionIcon::initExpression(const ExpressionRow& row) {
    // Set before the icons, since createIcon centres them on the row's height; position 2 sits at
    // x 44.8 + 89.6 = 134.4.
    setContentSize(row.size);
    for (size_t i = 0; i < row.data.size(); ++i) createIcon(static_cast<int>(i + 1), row.data[i]);
}

void ExpressionIcon::createIcon(int position, int64_t faceID) {
    auto btn = eng::ui::Button::create(ChatBubble::faceFrame(faceID, 1));
    btn->ignoreContentAdaptWithSize(false);
    btn->setContentSize({ICON, ICON});
    btn->setScale(ICON_SCALE);
    btn->setName("Button_face" + std::to_string(faceID));
    btn->setPosition({iconCentreX(position), getContentSize().height / 2});
    felt::onClick(*btn, [faceID] { raise(EVENT_CHAT_FACE, faceID); });
    addChild(btn);
}

}  // namespace felt
