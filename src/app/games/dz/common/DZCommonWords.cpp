/*
 * Holds the game's display texts under string keys and fills values into those that are formats. A
 * key leads either to one text or to a list of texts; get() and getList() each serve one kind and
 * throw for the other, while find() and has() answer without throwing. format() joins get() with
 * fill(), which replaces the placeholders in a single pass. All look-ups go through table(), which
 * builds the data once and does not change it afterwards.
 */
#include "app/games/dz/common/DZCommonWords.h"

#include "engine/Guard.h"

namespace felt {

namespace {

// Look-ups go by key, so the entries may stand in any order, but each key should appear once.
// Inside a list the position carries the meaning, so a line may not be added or moved without
// regard to the code that picks by index. Leading and trailing blanks belong to the text, as in
// the two bankrupt pieces, whose blanks face each other across a gap. The number and order of the
// %s marks is an agreement with the callers of format().
DZCommonWords::Table buildTable() {
    using List = DZCommonWords::List;
    // A plain literal becomes the single-text kind of value; the explicit List{...} picks the list
    // kind.
    return {
        {"GLOBALE_DZ_RANK_PROFIT_PROMPT", "今日赢取"},
        {"GLOBAL_DZ_ACCOUNT_CODE_NULL", "账号或者密码为空"},
        {"GLOBAL_DZ_ALLIN", "ALLIN"},
        {"GLOBAL_DZ_AUTOCHECK", "自动看牌"},
        {"GLOBAL_DZ_BANKRUPT_HAVE_TIMES_1", "哎呀，一不小心你破产了，我们为你准备了 "},
        {"GLOBAL_DZ_BANKRUPT_HAVE_TIMES_2", " 筹码救济金，相信你一定可以卷土重来。"},
        {"GLOBAL_DZ_BANKRUPT_NO_TIMES", "您破产了，我们准备了超值的优惠在商城里，去看看吧！"},
        {"GLOBAL_DZ_BUYFAIL", "购买%s失败"},
        {"GLOBAL_DZ_BUYSUCCESS", "购买%s成功"},
        {"GLOBAL_DZ_BUY_CHIPS", "购买筹码"},
        {"GLOBAL_DZ_BUY_CHIPS_FAILED", "购买失败"},
        {"GLOBAL_DZ_BUY_CHIPS_SUCCESS", "恭喜你，成功购买了 %s"},
        {"GLOBAL_DZ_CANCEL_BTN", "取消"},
        {"GLOBAL_DZ_CANCEL_BTN_KNOW", "我知道了"},
        {"GLOBAL_DZ_CANCEL_BTN_THINK", "我再想想"},
        {"GLOBAL_DZ_CHANGENAME_ERROR", "修改失败"},
        {"GLOBAL_DZ_CHANGENAME_SUCCESS", "修改成功"},
        {"GLOBAL_DZ_CHECKORFOLD", "看或弃"},
        {"GLOBAL_DZ_CODE_ERROR", "两次密码不一样"},
        {"GLOBAL_DZ_COMMON_GAME_MONEY", "筹码"},
        {"GLOBAL_DZ_COMMON_TAKEN_MONEY", "钻石"},
        {"GLOBAL_DZ_COMMON_WAN", "万"},
        {"GLOBAL_DZ_COMMON_YI", "亿"},
        {"GLOBAL_DZ_COMMON_YUAN", "元"},
        {"GLOBAL_DZ_COMPE_PIECES", "碎片合成失败"},
        {"GLOBAL_DZ_DAY", "日"},
        {"GLOBAL_DZ_DZSV_NOT_ENOUGH_MONEY", "你没有足够的%s，是否购买？"},
        {"GLOBAL_DZ_EXITWARING", "亲！是否要退出游戏？"},
        {"GLOBAL_DZ_FLUSH", "同花"},
        {"GLOBAL_DZ_FOLLOW", "跟注%s"},
        {"GLOBAL_DZ_FOLLOWANY", "跟任何注"},
        {"GLOBAL_DZ_FOUR_OF_A_KIND", "四条"},
        {"GLOBAL_DZ_FREE", "免费"},
        {"GLOBAL_DZ_FULL_HOUSE", "葫芦"},
        {"GLOBAL_DZ_FUNCTION_NOT_READY_YET", "敬请期待"},
        {"GLOBAL_DZ_FUNCTION_NOT_READY_YET_FRIENDS", "好友功能还未开放，敬请期待"},
        {"GLOBAL_DZ_FUNCTION_NOT_READY_YET_VIP", "VIP功能还未开放，敬请期待"},
        {"GLOBAL_DZ_GUIDE_ALL_PATTERNS_CONTINUE", "点击屏幕继续..."},
        {"GLOBAL_DZ_GUIDE_ALL_PATTERNS_PROMPT", "上面是德州扑克能够组成的所有牌型，皇家同花顺最大，高牌最小。"},

        // hand names, in hand-type order from royal flush to high card
        {"GLOBAL_DZ_ROYAL_FLUSH", "皇家同花顺"},
        {"GLOBAL_DZ_STRAIGHT_FLUSH", "同花顺"},
        {"GLOBAL_DZ_STRAIGHT", "顺子"},
        {"GLOBAL_DZ_THREE_OF_A_KIND", "三条"},
        {"GLOBAL_DZ_TWO_PAIRS", "两对"},
        {"GLOBAL_DZ_ONE_PAIR", "一对"},
        {"GLOBAL_DZ_HIGH_CARD", "高牌"},

        // dialog buttons
        {"GLOBAL_DZ_OK_BUTTON", "确定"},
        {"GLOBAL_DZ_OK_BUY_BTN", "确认购买"},
        {"GLOBAL_DZ_RETRY_BTN", "重试"},
        {"GLOBAL_DZ_SHOP_BTN", "去商城"},

        // player data and profile
        {"GLOBAL_DZ_TWO_ROUND_TIMEOUT", "您已连续两轮操作超时，请注意及时操作哦。"},
        {"GLOBAL_DZ_NO_MONEY_STANDUP", "您的筹码已经输光，已自动站起。"},
        {"GLOBAL_DZ_OFFLINE", "离线"},
        {"GLOBAL_DZ_ONLINE", "在线"},
        {"GLOBAL_DZ_PLAYING", "游戏中"},
        {"GLOBAL_DZ_NOTHING", "暂无"},

        // connection
        {"GLOBAL_DZ_OFFLINE_RECONNECT_TIP", "网络已断开，正在重新连接..."},
        {"GLOBAL_DZ_OFFLINE_RECONNECT_CONTENT", "网络连接失败，请检查网络后重新连接。"},
        {"GLOBAL_DZ_OFFLINE_RECONNECT_RECONNECT_BTN", "重新连接"},
        {"GLOBAL_DZ_OFFLINE_RECONNECT_QUITGAME_BTN", "退出游戏"},

        // login road: each failure returns the player to the login scene
        {"GLOBAL_DZ_LOGIN_FAILED", "登录失败，请稍后再试。"},
        {"GLOBAL_DZ_LOGIN_NO_SERVER", "暂无可用的服务器，请稍后再试。"},
        {"GLOBAL_DZ_LOGIN_GAME_FAILED", "进入游戏失败，请重新登录。"},
        {"GLOBAL_DZ_LOGIN_NET_ERROR", "网络连接失败，请检查网络后重新登录。"},
        {"GLOBAL_DZ_LOGIN_HALL_FAILED", "大厅加载失败，请稍后重新进入游戏。"},
        {"GLOBAL_DZ_LOGIN_NOT_CONNECTED", "正在连接服务器，请稍后再试。"},

        // table; the blind format takes the small blind, then the big blind
        {"GLOBAL_DZ_TABLE_BLIND", "盲注：%s/%s"},
        {"GLOBAL_DZ_TV_NOT_ENOUGH_MONEY", "您的筹码不足，快去购买筹码吧！"},
        {"GLOBAL_DZ_ONLY_VIEW", "旁观"},
        {"GLOBAL_DZ_QUIT_PLAY", "牌局正在进行，现在离开将自动弃牌，确定要离开吗？"},

        // room list: a table list that never came, a table number too long to search for
        {"GLOBAL_DZ_ROOM_LIST_TIMEOUT", "牌桌列表加载超时，请稍后再试。"},
        {"GLOBAL_DZ_ROOM_SEARCH_INVALID", "没有这个牌桌号，请重新输入。"},

        // shop and bag
        {"GLOBAL_DZ_PAY_SUCCESS", "支付成功"},
        {"GLOBAL_DZ_PAY_FAIL", "支付失败"},
        {"GLOBAL_DZ_USE_PIECES", "合成"},
        {"GLOBAL_DZ_USEITEM_SUCCESS", "使用成功"},
        {"GLOBAL_DZ_USEITEM_FAIL", "使用失败"},
        {"GLOBAL_DZ_USEREALGOODS_SUCCESS", "兑换成功，工作人员会尽快与您联系。"},
        {"GLOBAL_DZ_ITEMUSE_HAVESE", "恭喜您获得："},
        {"GLOBAL_DZ_NOITEMS", "背包里还没有物品"},

        // rank list
        {"GLOBAL_DZ_RANK_NOT_IN_RANK", "未上榜"},

        // mailbox rows: number, this, time, "进入", "比赛一场", "消费", amount, unit
        {"GLOBAL_DZ_SYS_BEGIEN", ". 您于今天 "},
        {"GLOBAL_DZ_SYS_GOLD", "筹码"},

        // tournament notices and lobby
        {"GLOBAL_DZ_MATCH_ENTER_TIPS", "您报名的比赛%s即将开始，是否立即进入？"},
        {"GLOBAL_DZ_MATCH_BTN_IGNORE", "忽略"},
        {"GLOBAL_DZ_MATCH_BTN_IMMEDIATE_ENTER", "立即进入"},
        {"GLOBAL_DZ_MTT_SIGN_UP_TIPS", "确定要报名参加这场比赛吗？"},
        {"GLOBAL_DZ_MTT_SIGN_UP_SUCCESS", "报名成功，请在比赛开始时准时参赛！"},
        {"GLOBAL_DZ_MTT_SIGN_UP_FAILED", "报名失败，请稍后再试。"},
        {"GLOBAL_DZ_MTT_SIGN_UP_FAILED_MAXPLAYER", "报名人数已满，请选择其他比赛。"},
        {"GLOBAL_DZ_MTT_SIGN_UP_FAILED_NOT_ENOUGH_MONEY", "您的报名费不足，报名失败。"},
        {"GLOBAL_DZ_MTT_SIGN_UP_FAILED_WRONG_TIME", "现在不在报名时间内。"},
        {"GLOBAL_DZ_MTT_SIGN_OUT_TIPS", "确定要退出报名吗？报名费将退还给您。"},
        {"GLOBAL_DZ_MTT_SIGN_OUT_OK_BTN", "确定退赛"},
        {"GLOBAL_DZ_MTT_SIGN_OUT_FAILED", "退赛失败"},
        {"GLOBAL_DZ_MTT_SIGN_UP_NOT_OPEN", "报名未开始"},
        // the argument is the time before the start, already followed by its units
        {"GLOBAL_DZ_MTT_SIGN_OPEN_TIME", "开赛前%s开放报名"},
        {"GLOBAL_DZ_HOUR_1", "小时"},
        {"GLOBAL_DZ_MINUTE_1", "分钟"},
        {"GLOBAL_DZ_MTT_MATCH_IS_RUNNING", "比赛进行中"},
        {"GLOBAL_DZ_MTT_DISTANCE_START", "距离开赛"},
        {"GLOBAL_DZ_TODAY", "今天"},
        {"GLOBAL_DZ_TOMORROW", "明天"},
        {"GLOBAL_DZ_MONTH_DAY", "%s月%s日"},

        // match detail
        {"GLOBAL_DZ_MONTH", "月"},
        {"GLOBAL_DZ_MTT_SIGN_IN_BTN", "报名"},
        {"GLOBAL_DZ_MTT_SIGN_OUT_BTN", "退赛"},
        {"GLOBAL_DZ_MTT_REWARD", "奖励"},

        // match tables; the waiting lines are followed by cycling dots
        {"GLOBAL_DZ_MATCH_READY", "比赛即将开始"},
        {"GLOBAL_DZ_SNG_WAIT", "等待其他玩家加入"},
        {"GLOBAL_DZ_MATCH_MERGE_TABLE", "正在为您合并牌桌，请稍候"},
        {"GLOBAL_DZ_UP_BLIND", "盲注即将升至%s/%s"},
        {"GLOBAL_DZ_MATCH_START_ENDTIME", "距离比赛开始还有%s"},
        {"GLOBAL_DZ_MINUTE", "分"},
        {"GLOBAL_DZ_SECOND", "秒"},
        {"GLOBAL_DZ_MATCH_QUIT", "比赛正在进行，离开后将无法继续本场比赛，确定要退出吗？"},
        {"GLOBAL_DZ_MATCH_BTN_QUIT", "退出比赛"},
        {"GLOBAL_DZ_MATCH_BTN_CONTINUE", "继续比赛"},
        {"GLOBAL_DZ_SNG_QUIT", "比赛还没有结束，退出后报名费不予退还，确定要退出吗？"},

        // match result and contact form; the win format takes the place, then the prize lines
        {"GLOBAL_DZ_MTT_WIN_RESULT", "恭喜您在本场比赛中获得第%s名，获得奖励：\n%s"},
        {"GLOBAL_DZ_MTT_LOSE_RESULT", "您在本场比赛中获得第%s名，再接再厉！"},
        {"GLOBAL_DZ_MTT_BACK_HALL", "返回大厅"},
        {"GLOBAL_DZ_MTT_STAY_VIEW", "留下观战"},
        {"GLOBAL_DZ_MTT_CONTACTUSER_PART", "恭喜您获得"},
        {"GLOBAL_DZ_MTT_CONTACTUSER_END", "，请留下您的联系方式，以便我们为您寄送奖品。"},
        {"GLOBAL_DZ_MTT_FILL_USERINFO", "请填写正确的联系方式"},

        // tutorial
        {"GLOBAL_DZ_GUIDE_START_GUIDE_PROMPT", "新手教学，几分钟学会德州扑克"},
        {"GLOBAL_DZ_GUIDE_SKIP_GUIDE_PROMPT", "我会玩，直接开始游戏"},
        {"GLOBAL_DZ_GUIDE_END_PROMPT", "恭喜你完成了新手教学！快去牌桌上大显身手吧！"},
        {"GLOBAL_DZ_GUIDE_DEAL_FIRST_CARDS_PROMPT", "牌局开始时，每位玩家会拿到两张手牌，只有自己能看到。"},
        {"GLOBAL_DZ_GUIDE_DEAL_PUBLIC_CARDS_PROMPT", "接着桌面中间会发出五张公共牌，所有玩家都可以使用。"},
        {"GLOBAL_DZ_GUIDE_FIND_MAX_PATTERNS_PROMPT", "从两张手牌和五张公共牌中，选出最大的五张牌组成牌型。"},
        {"GLOBAL_DZ_GUIDE_WIN_JUDGEMENT_PROMPT", "比较双方的牌型，牌型大的一方获胜：顺子大于三条。"},
        {"GLOBAL_DZ_GUIDE_HAND_CARD", "手牌"},
        {"GLOBAL_DZ_GUIDE_PUBLIC_CARD", "公共牌"},
        {"GLOBAL_DZ_GUIDE_DEAL_CONTINUE", "点击屏幕继续..."},
        {"GLOBAL_DZ_GUIDE_PLAYER_A", "玩家A"},
        {"GLOBAL_DZ_GUIDE_PLAYER_B", "玩家B"},
        // one description per hand type, royal flush first
        {"GLOBAL_DZ_GUIDE_ALL_PATTERNS_DETAILS",
         List{"同一花色的A、K、Q、J、10", "同一花色的五张连续的牌", "四张点数相同的牌加一张单牌",
              "三张点数相同的牌加一对", "五张同一花色的牌", "五张点数连续的牌", "三张点数相同的牌",
              "两个对子加一张单牌", "两张点数相同的牌", "不能组成以上牌型时，比最大的单张"}},
        // the prompts of the mock hand, in the order the hand shows them
        {"GLOBAL_DZ_GUIDE_MOCK_GAME_PROMPT",
         List{"小盲和大盲已经下注，每人发到两张手牌。你的手牌是红桃A和黑桃8。",
              "轮到你了，点击“跟注”，跟上大盲注20。",
              "翻牌圈发出三张公共牌，你的8和桌面上的8组成了一对。",
              "现在没有人下注，点击“看牌”，不花筹码继续游戏。",
              "转牌是一张A，你现在有A和8两对，点击“加注”。",
              "拖动滑条把加注额调到200，再点击“确定”。",
              "庄家弃牌了，他放弃了这一局，已下的筹码留在底池里。",
              "河牌又是一张8，你组成了葫芦！点击“加注”。",
              "把滑条拖到最上面全部押上，再点击“确定”。",
              "所有下注结束，开始比牌。对手亮出了两对。",
              "你的葫芦大过对手的两对，你赢得了底池！"}},
        // the mock hand's players: small blind, big blind, the learner, dealer
        {"GLOBAL_DZ_GUIDE_PLAYER_NAME", List{"小明", "阿杰", "你", "老王"}},
    };
}

}  // namespace

const DZCommonWords::Table& DZCommonWords::table() {
    // Built at the first call, so code running during static initialisation can use it too, and
    // the language guarantees that threads arriving together build it once. As the table is const
    // and lives until the program ends, the references handed out by get() and getList() stay
    // valid.
    static const Table t = buildTable();
    return t;
}

// Null has two causes: the key is missing, or it leads to a list. Use has() to learn whether the
// key exists at all. The pointer leads into the table and must not be freed.
const std::string* DZCommonWords::find(std::string_view key) {
    auto it = table().find(key);
    if (it == table().end()) return nullptr;
    // get_if answers null when the value is of the other kind, where std::get would throw.
    return std::get_if<std::string>(&it->second);
}

// True for lists as well, so it does not promise that get() will succeed: for
// "GLOBAL_DZ_GUIDE_PLAYER_NAME" this is true, yet get() throws and getList() is the right call.
bool DZCommonWords::has(std::string_view key) { return table().find(key) != table().end(); }

// For keys that must exist. A mistyped key or the key of a list ends in an eng::Error that names
// it, and no empty text reaches the screen. Where a key may be absent, find() is the call to use.
const std::string& DZCommonWords::get(std::string_view key) {
    if (const std::string* s = find(key)) return *s;
    throw eng::Error("DZCommonWords: no text " + std::string(key));
}

// The counterpart of get() for lists, with the same strictness: a missing key and the key of a
// single text both throw. The size of the list is not checked here, so the caller has to keep its
// index within it.
const DZCommonWords::List& DZCommonWords::getList(std::string_view key) {
    // Searches the table directly, because find() answers null for every list.
    auto it = table().find(key);
    if (it != table().end())
        if (const List* l = std::get_if<List>(&it->second)) return *l;
    throw eng::Error("DZCommonWords: no list " + std::string(key));
}

// Throws when the key has no single text, and also when fewer arguments than placeholders are
// given.
std::string DZCommonWords::format(std::string_view key, std::initializer_list<std::string_view> args) {
    return fill(get(key), args);
}

// Copies fmt and puts the next argument in place of each %s, from left to right: "盲注：%s/%s" with
// "10" and "20" gives "盲注：10/20". "%%" gives one "%". Surplus arguments are ignored without
// notice, whereas too few throw. Inserted text is not scanned again, so a player or match name
// that itself contains "%s" comes out unchanged and uses up no argument.
std::string DZCommonWords::fill(std::string_view fmt, std::initializer_list<std::string_view> args) {
    std::string out;
    // The extra 16 bytes are room for short arguments; a longer result simply makes the string
    // grow.
    out.reserve(fmt.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < fmt.size(); ++i) {
        // The bound keeps the look at the following character inside the text. A "%" at the very
        // end therefore falls through and is copied as it is.
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            if (fmt[i + 1] == 's') {
                // Has to come before the dereference below, since reading at end() is undefined.
                // The part already built is discarded with the exception.
                if (next == args.end()) throw eng::Error("DZCommonWords: too few arguments for " + std::string(fmt));
                out += *next++;
                // Steps over the "s"; the loop's own ++i passes the "%".
                ++i;
                continue;
            }
            // Handled as a pair, so that "%%s" comes out as the characters "%s" and does not ask
            // for an argument.
            if (fmt[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        // Copies byte by byte, which is enough for the Chinese texts: in UTF-8 the bytes of such
        // characters are 0x80 or above, so none can be mistaken for "%". An unknown pair such as
        // "%d" also lands here and is kept whole.
        out += fmt[i];
    }
    return out;
}

// Tells how many arguments fill() needs for this text, reading "%" pairs by the same rules:
// "%s月%s日" gives 2, "%%s" gives 0.
size_t DZCommonWords::placeholderCount(std::string_view fmt) {
    size_t n = 0;
    // Written as i + 1 < size and not i < size - 1, because the unsigned subtraction would wrap
    // round for an empty text.
    for (size_t i = 0; i + 1 < fmt.size(); ++i) {
        if (fmt[i] != '%') continue;
        if (fmt[i + 1] == 's') ++n;
        ++i;  // "%%" and "%s" both take two characters
    }
    return n;
}

}  // namespace felt
