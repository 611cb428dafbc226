/*
 * Holds the item table as one JSON text built into the program and hands out a view of it; nothing
 * is parsed here. Rows point at one another by id, in "piece" and "giftItem", so an id cannot be
 * changed in its own row alone.
 */
#include "app/games/dz/config/ItemConfig.h"

namespace felt {

// A sub-entry is written either as one record or as a list; both forms occur here on purpose.
std::string_view itemConfigJson() {
    // The view refers to a string literal, which lives as long as the program, so a caller may
    // keep it. As an example of a reference, row 107 names configid "102" with amount "10": ten
    // fragments make one monthly ticket.
    return R"json({
  "Item": [
    {"id": "100", "name": "日赛门票", "notice": "消耗该道具可以免费报名一场日赛", "icon": "1", "type": "2",
     "priorityLevel": "1", "liveTime": "0", "match": {"id": "1"}},
    {"id": "101", "name": "周赛门票", "notice": "消耗该道具可以免费报名一场周赛", "icon": "2", "type": "2",
     "priorityLevel": "2", "liveTime": "0", "match": {"id": "1"}},
    {"id": "102", "name": "月赛门票", "notice": "消耗该道具可以免费报名一场月赛", "icon": "3", "type": "2",
     "priorityLevel": "3", "liveTime": "0", "match": [{"id": "1"}]},
    {"id": "103", "name": "双倍经验状态", "notice": "经验值x2状态的道具", "icon": "4", "type": "5",
     "priorityLevel": "4", "liveTime": "0"},
    {"id": "104", "name": "iPhone7兑换卡", "notice": "可获得iphone7一台", "icon": "5", "type": "6",
     "priorityLevel": "5", "liveTime": "0"},
    {"id": "105", "name": "礼包", "notice": "使用后活动消耗品10个，状态道具1个，礼品券1个", "icon": "6", "type": "1",
     "priorityLevel": "6", "liveTime": "0",
     "giftItem": [{"configid": "0", "amount": "200"}, {"configid": "100", "amount": "3"}]},
    {"id": "106", "name": "双倍经验卡", "notice": "使用后获得2小时的双倍经验状态", "icon": "4", "type": "4",
     "priorityLevel": "7", "liveTime": "0"},
    {"id": "107", "name": "月赛门票碎片", "notice": "消耗10个月赛门票碎片可以合成1个月赛门票", "icon": "8", "type": "3",
     "priorityLevel": "8", "liveTime": "0", "piece": {"configid": "102", "amount": "10"}},
    {"id": "108", "name": "周赛门票碎片", "notice": "消耗10个周赛门票碎片可以合成1个周赛门票", "icon": "9", "type": "3",
     "priorityLevel": "9", "liveTime": "0", "piece": {"configid": "101", "amount": "10"}}
  ]
})json";
}

}  // namespace felt
