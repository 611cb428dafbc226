/*
 * Maps command ids to protobuf message types and back, from one constant table that also tells the
 * connection and the direction of each command. On receipt, findCommand turns an id into its row,
 * and the row's prototype gives the message object to parse into. On sending, commandId<T> passes
 * the type's name to commandIdOf, which asks findCommandOf and keeps the id for later sends. The
 * table is fixed at compile time and the name index is built from it at the first lookup by name,
 * so a new command needs only a new row, put in its place by id.
 */
#include "proto/Commands.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "ClientMessage.pb.h"
#include "GameMessage.pb.h"

namespace felt {

namespace {
// Gives every message type a function of the same signature, so that rows for unrelated types fit
// one array. The table stores the function's address, which is a compile-time constant, while the
// default instance is fetched only when someone calls prototype(). That is what lets COMMANDS be
// constexpr. In each row the quoted name and the type given here must be the same message: lookups
// by name use the string, parsing uses the type, and the compiler does not compare the two.
template <class T>
const google::protobuf::Message& proto() {
    // The generated object lives as long as the process, so returning a reference is fine. It is
    // shared and const: call New() on it for a message to fill. The conversion to Message needs
    // types generated for the full protobuf runtime, since lite messages derive only from
    // MessageLite.
    return T::default_instance();
}

// One row per id; 200 is the only command both sides send.
constexpr CommandInfo COMMANDS[] = {
    {100, Conversation::Login, Direction::ToServer, "QuickLoginClientMsg", &proto<QuickLoginClientMsg>},
    {101, Conversation::Login, Direction::FromServer, "QuickLoginResultServerMsg", &proto<QuickLoginResultServerMsg>},
    {102, Conversation::Login, Direction::ToServer, "QueryServerInfoClientMsg", &proto<QueryServerInfoClientMsg>},
    {103, Conversation::Login, Direction::FromServer, "UpdateServerInfoServerMsg", &proto<UpdateServerInfoServerMsg>},
    {104, Conversation::Login, Direction::ToServer, "ChoiceServerClientMsg", &proto<ChoiceServerClientMsg>},
    {105, Conversation::Login, Direction::FromServer, "SendConnectInfoServerMsg", &proto<SendConnectInfoServerMsg>},
    {110, Conversation::Login, Direction::ToServer, "VarloSDKLoginClientMsg", &proto<VarloSDKLoginClientMsg>},
    {111, Conversation::Login, Direction::FromServer, "VarloSDKLoginResultServerMsg", &proto<VarloSDKLoginResultServerMsg>},
    {200, Conversation::Game, Direction::Both, "HeartServerClientMsg", &proto<HeartServerClientMsg>},
    {201, Conversation::Game, Direction::ToServer, "LoginGameServerClientMsg", &proto<LoginGameServerClientMsg>},
    {202, Conversation::Game, Direction::FromServer, "LoginGameResultServerMsg", &proto<LoginGameResultServerMsg>},
    {203, Conversation::Game, Direction::ToServer, "QueryRoomInfoClientMsg", &proto<QueryRoomInfoClientMsg>},
    {204, Conversation::Game, Direction::FromServer, "UpdataRoomInfoServerMsg", &proto<UpdataRoomInfoServerMsg>},
    {205, Conversation::Game, Direction::ToServer, "WantEnterTableClientMsg", &proto<WantEnterTableClientMsg>},
    {206, Conversation::Game, Direction::FromServer, "EnterTableErrorServerMsg", &proto<EnterTableErrorServerMsg>},
    {207, Conversation::Game, Direction::ToServer, "QureyTableListClientMsg", &proto<QureyTableListClientMsg>},
    {208, Conversation::Game, Direction::FromServer, "UpdataTableListServerMsg", &proto<UpdataTableListServerMsg>},
    {209, Conversation::Game, Direction::ToServer, "QuickChangeTableClientMsg", &proto<QuickChangeTableClientMsg>},
    {210, Conversation::Game, Direction::ToServer, "QueryUserInfoServerMsg", &proto<QueryUserInfoServerMsg>},
    {211, Conversation::Game, Direction::FromServer, "UpdataUserBaseInfoServerMsg", &proto<UpdataUserBaseInfoServerMsg>},
    {212, Conversation::Game, Direction::FromServer, "UpdataUserGameInfoServerMsg", &proto<UpdataUserGameInfoServerMsg>},
    {213, Conversation::Game, Direction::FromServer, "UpdataUserMatchInfoServerMsg", &proto<UpdataUserMatchInfoServerMsg>},
    {215, Conversation::Game, Direction::FromServer, "UpdataUserExpAndLevelServerMsg", &proto<UpdataUserExpAndLevelServerMsg>},
    {216, Conversation::Game, Direction::FromServer, "UpdataUserMoneyServerMsg", &proto<UpdataUserMoneyServerMsg>},
    {217, Conversation::Game, Direction::FromServer, "UpdataUserTokenMoneyServerMsg", &proto<UpdataUserTokenMoneyServerMsg>},
    {218, Conversation::Game, Direction::ToServer, "SetUserInfoClientMsg", &proto<SetUserInfoClientMsg>},
    {219, Conversation::Game, Direction::FromServer, "SetUserInfoResultServerMsg", &proto<SetUserInfoResultServerMsg>},
    {220, Conversation::Game, Direction::FromServer, "SendNoticeServerMsg", &proto<SendNoticeServerMsg>},
    {221, Conversation::Game, Direction::FromServer, "EnterGameResultServerMsg", &proto<EnterGameResultServerMsg>},
    {222, Conversation::Game, Direction::FromServer, "UpdateSeatInfoServerMsg", &proto<UpdateSeatInfoServerMsg>},
    {223, Conversation::Game, Direction::FromServer, "SetBeginTexasGameServerMsg", &proto<SetBeginTexasGameServerMsg>},
    {224, Conversation::Game, Direction::FromServer, "PlayerBetServerMsg", &proto<PlayerBetServerMsg>},
    {225, Conversation::Game, Direction::FromServer, "PlayerCanOperationClientMsg", &proto<PlayerCanOperationClientMsg>},
    {226, Conversation::Game, Direction::ToServer, "PlayerOperationClientMsg", &proto<PlayerOperationClientMsg>},
    {227, Conversation::Game, Direction::FromServer, "PlayerOperationResultServerMsg", &proto<PlayerOperationResultServerMsg>},
    {228, Conversation::Game, Direction::FromServer, "DealCardServerMsg", &proto<DealCardServerMsg>},
    {229, Conversation::Game, Direction::FromServer, "PublishCardServerMsg", &proto<PublishCardServerMsg>},
    {230, Conversation::Game, Direction::FromServer, "SettlementServerMsg", &proto<SettlementServerMsg>},
    {231, Conversation::Game, Direction::FromServer, "EndOfTurnServerMsg", &proto<EndOfTurnServerMsg>},
    {232, Conversation::Game, Direction::ToServer, "BecomeViewerClientMsg", &proto<BecomeViewerClientMsg>},
    {233, Conversation::Game, Direction::FromServer, "BecomeViewerServerMsg", &proto<BecomeViewerServerMsg>},
    {234, Conversation::Game, Direction::ToServer, "BecomePlayerClientMsg", &proto<BecomePlayerClientMsg>},
    {235, Conversation::Game, Direction::FromServer, "BecomePlayerServerMsg", &proto<BecomePlayerServerMsg>},
    {236, Conversation::Game, Direction::ToServer, "QuitGameClientMsg", &proto<QuitGameClientMsg>},
    {237, Conversation::Game, Direction::FromServer, "QuitGameServerMsg", &proto<QuitGameServerMsg>},
    {238, Conversation::Game, Direction::ToServer, "BuyActionItemClientMsg", &proto<BuyActionItemClientMsg>},
    {239, Conversation::Game, Direction::FromServer, "BuyActionItemResultServerMsg", &proto<BuyActionItemResultServerMsg>},
    {240, Conversation::Game, Direction::FromServer, "GetExpInGameServerMsg", &proto<GetExpInGameServerMsg>},
    {247, Conversation::Game, Direction::ToServer, "QuerySNGMatchInfoClientMsg", &proto<QuerySNGMatchInfoClientMsg>},
    {248, Conversation::Game, Direction::FromServer, "UpdataSNGMatchInfoServerMsg", &proto<UpdataSNGMatchInfoServerMsg>},
    {249, Conversation::Game, Direction::FromServer, "UpdataAllSNGMatchInfoServerMsg", &proto<UpdataAllSNGMatchInfoServerMsg>},
    {250, Conversation::Game, Direction::ToServer, "QueryMatchInfoClientMsg", &proto<QueryMatchInfoClientMsg>},
    {251, Conversation::Game, Direction::FromServer, "UpdataMatchInfoServerMsg", &proto<UpdataMatchInfoServerMsg>},
    {252, Conversation::Game, Direction::FromServer, "UpdataAllMatchInfoServerMsg", &proto<UpdataAllMatchInfoServerMsg>},
    {254, Conversation::Game, Direction::ToServer, "QueryMatchUpBlindClientMsg", &proto<QueryMatchUpBlindClientMsg>},
    {255, Conversation::Game, Direction::FromServer, "UpdataMatchUpBlindServerMsg", &proto<UpdataMatchUpBlindServerMsg>},
    {256, Conversation::Game, Direction::ToServer, "QueryMatchPriceClientMsg", &proto<QueryMatchPriceClientMsg>},
    {257, Conversation::Game, Direction::FromServer, "UpdataMatchPriceServerMsg", &proto<UpdataMatchPriceServerMsg>},
    {258, Conversation::Game, Direction::ToServer, "QueryMatchPlayerNumClientMsg", &proto<QueryMatchPlayerNumClientMsg>},
    {259, Conversation::Game, Direction::FromServer, "UpdataMatchPlayerNumServerMsg", &proto<UpdataMatchPlayerNumServerMsg>},
    {260, Conversation::Game, Direction::ToServer, "EnrollMatchClientMsg", &proto<EnrollMatchClientMsg>},
    {261, Conversation::Game, Direction::FromServer, "EnrollMatchResultServerMsg", &proto<EnrollMatchResultServerMsg>},
    {262, Conversation::Game, Direction::ToServer, "EnterMatchClientMsg", &proto<EnterMatchClientMsg>},
    {263, Conversation::Game, Direction::FromServer, "EnterMatchResultServerMsg", &proto<EnterMatchResultServerMsg>},
    {264, Conversation::Game, Direction::ToServer, "ViewMatchClientMsg", &proto<ViewMatchClientMsg>},
    {265, Conversation::Game, Direction::FromServer, "ViewMatchResultServerMsg", &proto<ViewMatchResultServerMsg>},
    {266, Conversation::Game, Direction::FromServer, "SettlementMatchServerMsg", &proto<SettlementMatchServerMsg>},
    {267, Conversation::Game, Direction::FromServer, "NeedPlayerAdditionalInfoServerMsg", &proto<NeedPlayerAdditionalInfoServerMsg>},
    {268, Conversation::Game, Direction::ToServer, "PlayerAdditionalInfoClientMsg", &proto<PlayerAdditionalInfoClientMsg>},
    {269, Conversation::Game, Direction::FromServer, "MatchNoticeServerMsg", &proto<MatchNoticeServerMsg>},
    {270, Conversation::Game, Direction::FromServer, "UpBlindServerMsg", &proto<UpBlindServerMsg>},
    {271, Conversation::Game, Direction::FromServer, "UpdataRealTimeRankServerMsg", &proto<UpdataRealTimeRankServerMsg>},
    {272, Conversation::Game, Direction::ToServer, "CancelEnrollMatchClientMsg", &proto<CancelEnrollMatchClientMsg>},
    {273, Conversation::Game, Direction::FromServer, "CancelEnrollMatchResultServerMsg", &proto<CancelEnrollMatchResultServerMsg>},
    {274, Conversation::Game, Direction::ToServer, "QueryRealTimeTopClientMsg", &proto<QueryRealTimeTopClientMsg>},
    {275, Conversation::Game, Direction::FromServer, "UpdataRealTimeTopClientMsg", &proto<UpdataRealTimeTopClientMsg>},
    {276, Conversation::Game, Direction::FromServer, "UpdataPlayerRankClientMsg", &proto<UpdataPlayerRankClientMsg>},
    {277, Conversation::Game, Direction::FromServer, "UpdataAllPlayerRankClientMsg", &proto<UpdataAllPlayerRankClientMsg>},
    {300, Conversation::Game, Direction::ToServer, "WantTalkClientMsg", &proto<WantTalkClientMsg>},
    {301, Conversation::Game, Direction::FromServer, "PlayerTalkServerMsg", &proto<PlayerTalkServerMsg>},
    {306, Conversation::Game, Direction::FromServer, "AllBigboardNoticeServerMsg", &proto<AllBigboardNoticeServerMsg>},
    {310, Conversation::Game, Direction::ToServer, "QueryShopItemListClientMsg", &proto<QueryShopItemListClientMsg>},
    {311, Conversation::Game, Direction::FromServer, "UpdataShopItemListServerMsg", &proto<UpdataShopItemListServerMsg>},
    {312, Conversation::Game, Direction::ToServer, "BuyGoodInShopClientMsg", &proto<BuyGoodInShopClientMsg>},
    {313, Conversation::Game, Direction::FromServer, "BuyGoodResultServerMsg", &proto<BuyGoodResultServerMsg>},
    {319, Conversation::Game, Direction::ToServer, "QueryAllItemClientMsg", &proto<QueryAllItemClientMsg>},
    {320, Conversation::Game, Direction::FromServer, "UpdataOneItemServerMsg", &proto<UpdataOneItemServerMsg>},
    {321, Conversation::Game, Direction::FromServer, "UpdataAllItemServerMsg", &proto<UpdataAllItemServerMsg>},
    {322, Conversation::Game, Direction::ToServer, "UseItemClientMsg", &proto<UseItemClientMsg>},
    {323, Conversation::Game, Direction::FromServer, "UseItemResultServerMsg", &proto<UseItemResultServerMsg>},
    {330, Conversation::Game, Direction::ToServer, "QueryRankListClientMsg", &proto<QueryRankListClientMsg>},
    {331, Conversation::Game, Direction::FromServer, "UpdataLevelRankServerMsg", &proto<UpdataLevelRankServerMsg>},
    {332, Conversation::Game, Direction::FromServer, "UpdataChipRankServerMsg", &proto<UpdataChipRankServerMsg>},
    {333, Conversation::Game, Direction::FromServer, "UpdataProfitRankServerMsg", &proto<UpdataProfitRankServerMsg>},
    {340, Conversation::Game, Direction::ToServer, "VarloSDKPayClientMsg", &proto<VarloSDKPayClientMsg>},
    {341, Conversation::Game, Direction::FromServer, "VarloSDKPayResultServerMsg", &proto<VarloSDKPayResultServerMsg>},
};
}  // namespace

// The span takes its length from the array, so added rows are seen by callers without a count to
// update. The rows have static storage, and neither the span nor pointers into it expire. Read the
// direction from the row and not from the message's suffix: 210 carries QueryUserInfoServerMsg to
// the server, and 225 carries PlayerCanOperationClientMsg from it.
std::span<const CommandInfo> commandTable() { return COMMANDS; }

// A binary search, which relies on the rows standing in ascending id order. Nothing here checks
// that order: a row put in the wrong place could be missed, or hide others, although it is in the
// table. Gaps between ids are normal and need no filler rows.
const CommandInfo* findCommand(uint16_t id) {
    // Finds the first row whose id is not below the wanted one. For 216 that is the row itself;
    // for 214, which has no row, it is the row of 215; for 342 it is the end of the table.
    auto it = std::lower_bound(std::begin(COMMANDS), std::end(COMMANDS), id,
                               [](const CommandInfo& c, uint16_t v) { return c.id < v; });
    // The end test must come first, because an id above the last row leaves nothing to read. The
    // id test then turns down a neighbour, such as row 215 found for 214.
    return it != std::end(COMMANDS) && it->id == id ? &*it : nullptr;
}

// The name is the bare message name, without a package, because commandId<T> passes
// descriptor()->name(). It has to match the table letter for letter, so the spelling of names such
// as "UpdataRoomInfoServerMsg" must follow the generated type. The result points into COMMANDS,
// the same row findCommand returns for that id.
const CommandInfo* findCommandOf(std::string_view messageName) {
    // Every send by type asks this: a map built once instead of a scan of the table.
    static const auto* byName = [] {
        // Never deleted, so lookups still work while other static objects are being destroyed at
        // exit. The language runs this initialiser once even when several threads arrive together,
        // and afterwards the map is only read, so no lock is needed.
        auto* m = new std::unordered_map<std::string_view, const CommandInfo*>();
        // The keys are views of the string literals in the table and the values point at its rows;
        // both outlive the map. emplace keeps the first entry for a name, so a type listed in two
        // rows would be found only under the lower id.
        for (const auto& c : COMMANDS) m->emplace(c.messageName, &c);
        return m;
    }();
    // Hashes the characters the view covers, so the caller's text need not end in a zero and no
    // string is built for the lookup.
    auto it = byName->find(messageName);
    return it == byName->end() ? nullptr : it->second;
}

// The strict form of findCommandOf, for code that names its type at compile time and so has no use
// for a missing row. commandId<T> stores the result in a static; if this throws, that static stays
// unset and the next call tries, and throws, again.
uint16_t commandIdOf(std::string_view messageName) {
    const CommandInfo* c = findCommandOf(messageName);
    // The view is copied into a string because std::string has no operator+ that joins a literal
    // and a view here, and the name in the text tells which row to add.
    if (!c) throw std::logic_error("no command carries " + std::string(messageName));
    return c->id;
}

}  // namespace felt
