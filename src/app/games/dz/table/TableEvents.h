#pragma once
// The table's custom events: what the table model and the table client raise for the table
// scene, and what the pieces of the scene tell each other.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/games/dz/table/TablePlayRecords.h"
#include "app/games/dz/table/model/TableRecords.h"
#include "engine/Types.h"
#include "packages/mvc/Event.h"

namespace felt {

struct FoldAnimationData {
    eng::Vec2 startPos;  // world position the folded card flies from
};

// Raised by the model.
inline constexpr Event<SeatRecordPtr> EVENT_TABLE_SITDOWN{"table_sitdown"};
// The countdown of the seat to act, when one acts.
inline constexpr Event<std::optional<TurnTimeData>> EVENT_TABLE_UPDATE_TABLE_DATA{"table_updateTableData"};
inline constexpr Event<UpdateSeatData> EVENT_TABLE_UPDATE_SEAT{"table_updateSeat"};
inline constexpr Event<> EVENT_TABLE_SET_DEALER{"table_setDealer"};
inline constexpr Event<SeatRecordPtr> EVENT_TABLE_UPDATE_PLAYER_DATA{"table_updatePlayerData"};
inline constexpr Event<PlayerTurnData> EVENT_TABLE_PLAYER_TURN{"table_playerTurn"};  // client seat
inline constexpr Event<OpenPublicCardData> EVENT_TABLE_OPEN_PUBLIC_CARD{"table_openPublicCard"};
inline constexpr Event<RoleTable> EVENT_TABLE_DEAL_CARD{"table_dealCard"};
inline constexpr Event<SeatRecordPtr> EVENT_TABLE_SHOW_CARD_TYPE{"table_showCardType"};
inline constexpr Event<std::vector<SettleEntry>> EVENT_TABLE_SETTLE_POND{"table_settlePond"};
inline constexpr Event<std::vector<int64_t>> EVENT_TABLE_ROUND_OVER{"table_roundOver"};
inline constexpr Event<> EVENT_TABLE_ENTER_STAND_BY{"table_enterStandBy"};
inline constexpr Event<> EVENT_TABLE_ENTER_PLAY{"table_enterPlay"};
// Raised by the table client straight from replies.
inline constexpr Event<int64_t> EVENT_TABLE_PLAY_REP{"table_playRep"};      // result
inline constexpr Event<int64_t> EVENT_TABLE_QUIT_TABLE{"table_quitTable"};  // result
inline constexpr Event<UsePropData> EVENT_TABLE_USE_PROP{"table_useProp"};
inline constexpr Event<UserTalkData> EVENT_TABLE_USER_TALK{"table_userTalk"};

// Between the pieces of the scene.
inline constexpr Event<PrePlayCheckData> EVENT_PRE_PLAY_CHECK{"PrePlay_Check"};
inline constexpr Event<bool> EVENT_TABLE_HIDE_OR_SHOW_CHAT_BTN{"table_hideOrShowChatBtn"};  // shown
inline constexpr Event<> EVENT_DZ_GUIDE_SLIDE_GET_GUIDE_VALUE{"DZGuide_Slide_Get_Guide_Value"};
inline constexpr Event<> EVENT_ROLE_SHOW_SELF_CARD_TYPE{"role_showSelfCardType"};
inline constexpr Event<> EVENT_TABLE_HIDE_OPERATE{"table_hideOperate"};
inline constexpr Event<FoldAnimationData> EVENT_TABLE_PLAY_FOLD_ANIMATION{"table_playFoldAnimation"};
inline constexpr Event<> EVENT_TABLE_BACK_BUTTON_RECYCLING{"TablebackButtonView_recycling"};
inline constexpr Event<> EVENT_TABLE_QUIT{"table_quit"};

}  // namespace felt
