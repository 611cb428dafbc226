#pragma once
// The chat panel of a table: three tabs (faces, set phrases, the table's chat history), an input
// line and a send button over a backdrop that closes it. It keeps no chat of its own: the history
// is the table model's. Only a seated player sends; a face, phrase or send from a spectator does
// nothing and the panel stays open.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/games/dz/table/chat/ChatMenuItem.h"
#include "app/games/dz/table/model/TableRecords.h"
#include "engine/Node.h"
#include "packages/mvc/Require.h"

namespace eng::ui {
class ListView;
class TextField;
}  // namespace eng::ui

namespace felt {

class DZGameLogic;
class TableModel;

class ChatPanelView : public eng::Node, public LayoutParts {
public:
    static constexpr const char* NAME = "ChatPanelView";
    static constexpr const char* LAYOUT = "dz/dz_table_communication";
    static constexpr const char* MENU_LAYOUT = "dz/dz_chatexpression_menu";
    static constexpr float PHRASE_STEP = 0.05f;
    static constexpr int FACE_ROWS = 6;
    static constexpr float FACE_ROW_HEIGHT = 72;
    static constexpr eng::Color3B MENU_DIM{153, 118, 177};

    // The panel over the registered table model and client (either may be given for tests).
    static std::shared_ptr<ChatPanelView> create(TableModel* model = nullptr, DZGameLogic* logic = nullptr);

    void closePanel();
    void expressionBtnCall();
    void wordPraseBtnCall();
    void recordChatBtnCall();
    void sendFace(int64_t faceID);
    void sendChat();
    void sendChatUsespeech(const std::string& phrase);
    void onReceiveData(const UserTalkData& talk);
    void changeBtnStant();
    void showInfoList();
    void showCommonUseSpeech();
    void showOneUseSpeech(const std::string& phrase);
    void showExpressMenu();
    void selectVipOrNormalFace();
    void showExpressionIcon();
    void initChatListView(bool full);
    // True while the player has no seat: nothing may be sent then.
    bool getCansendMessage() const;

    int chatType() const { return chatType_; }
    eng::ui::ListView* listView() const { return listView_; }
    const ChatMenuItem& tab(int i) const { return *tabs_[static_cast<size_t>(i - 1)]; }

    void onEnter() override;
    void onExit() override;

private:
    TableModel* model_ = nullptr;
    DZGameLogic* logic_ = nullptr;
    eng::NodePtr root_;
    eng::Node* content_ = nullptr;
    eng::ui::TextField* textField_ = nullptr;
    eng::ui::ListView* listView_ = nullptr;
    std::array<std::unique_ptr<ChatMenuItem>, 3> tabs_{};
    int chatType_ = 1;
    bool closed_ = false;

    void init();
    void addHistoryRow(const ChatEntry& entry);
    void markMenu(eng::Node& menu, int chosen);
};

}  // namespace felt
