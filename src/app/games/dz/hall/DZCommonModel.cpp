/*
 * Holds what other code has been told about players, time, sound and notices, and does no work of
 * its own between calls. Whole parts of a player record come in through the three updatePlayer
 * methods, which create the record if needed. The single-value updates then edit a part that is
 * already there and ignore a player without it. Server time is stored only as an offset from the
 * device clock, so each reading follows that clock. Notices are queued by addMarqueeData, read by
 * getOneMarquee and moved on only by updateOneMarquee.
 */
#include "app/games/dz/hall/DZCommonModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/common/ClientFiles.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace felt {

namespace {

double wallNow() { return eng::Director::getInstance().getClock().wallTime(); }

// Gives whole seconds of device time, or 0 when the clock value cannot be converted; the negated
// range test catches NaN as well.
int64_t wallSeconds() {
    // floor rounds down on both sides of zero, where a bare cast would turn -0.5 into 0 instead of
    // -1.
    const double t = std::floor(wallNow());
    // A clock outside the int64 range would make the conversion undefined.
    if (!(t > -9.2e18 && t < 9.2e18)) return 0;
    return static_cast<int64_t>(t);
}

}  // namespace

DZCommonModel::DZCommonModel() {
    const eng::Settings& s = userSettings();
    settingInfo_.music = s.getInt("music", 0);
    settingInfo_.musiceffect = s.getInt("effect", 0);
    settingInfo_.voice = s.getInt("voice", 0);
}

// The pointer stays valid while other players are added, since map nodes do not move and no method
// here erases one. The parts behind it can still be replaced by a later update.
const DZPlayerInfo* DZCommonModel::getPlayerInfo(int64_t uid) const {
    auto it = players_.find(uid);
    return it == players_.end() ? nullptr : &it->second;
}

void DZCommonModel::updatePlayerBaseInfo(DZPlayerBaseInfo part) {
    const int64_t uid = part.uid;
    // The indexing creates the record on first arrival; the other two parts keep whatever they
    // hold.
    players_[uid].baseInfo = std::move(part);
}

void DZCommonModel::updatePlayerGameInfo(DZPlayerGameInfo part) {
    const int64_t uid = part.uid;
    players_[uid].gameInfo = std::move(part);
}

void DZCommonModel::updatePlayerMatchInfo(DZPlayerMatchInfo part) {
    const int64_t uid = part.uid;
    players_[uid].matchInfo = std::move(part);
}

void DZCommonModel::updateExp(const DZExpLevel& v, std::optional<int64_t> uid) {
    auto it = players_.find(uid.value_or(selfUid()));
    // Nothing is created here, because a part made from two values would look complete to readers
    // while its other fields held defaults.
    if (it == players_.end() || !it->second.baseInfo) return;
    it->second.baseInfo->exp = v.exp;
    it->second.baseInfo->level = v.level;
}

void DZCommonModel::updateMoney(int64_t money, std::optional<int64_t> uid) {
    auto it = players_.find(uid.value_or(selfUid()));
    if (it == players_.end() || !it->second.gameInfo) return;
    // Chips live in gameInfo while tokenmoney lives in baseInfo, so the two money updates depend
    // on different parts having arrived.
    it->second.gameInfo->money = money;
}

void DZCommonModel::updateTokenMoney(int64_t tokenmoney, std::optional<int64_t> uid) {
    auto it = players_.find(uid.value_or(selfUid()));
    if (it == players_.end() || !it->second.baseInfo) return;
    it->second.baseInfo->tokenmoney = tokenmoney;
}

DZPlayerInfo* DZCommonModel::selfRecord() {
    auto it = players_.find(selfUid());
    return it == players_.end() ? nullptr : &it->second;
}

void DZCommonModel::updateSelfInfo(const DZSelfInfo& info) {
    DZPlayerInfo* self = selfRecord();
    if (!self || !self->baseInfo) return;
    // An absent field means unchanged, so each value is copied only when given.
    if (info.icon) self->baseInfo->icon = *info.icon;
    if (info.name) self->baseInfo->strNickName = *info.name;
    if (info.sex) self->baseInfo->sex = *info.sex;
}

// With utc 1000 and a device clock at 940, the offset becomes 60; when the device reads 950,
// getCurSvrTime returns 1010. An overflowing difference leaves the previous offset in force.
void DZCommonModel::updateTime(int64_t utc) {
    int64_t diff = 0;
    if (__builtin_sub_overflow(utc, wallSeconds(), &diff)) {
        eng::log::warn("DZCommonModel:updateTime utcTime {} out of range; ignored", utc);
        return;
    }
    timeDiff_ = diff;
}

int64_t DZCommonModel::getCurSvrTime() const {
    int64_t t = 0;
    // The sum can overflow only when both terms have the same sign, so the sign of timeDiff_ tells
    // which limit to return.
    if (__builtin_add_overflow(wallSeconds(), timeDiff_, &t))
        return timeDiff_ > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return t;
}

int64_t DZCommonModel::getCurClientSecond() const { return wallSeconds(); }

// Returns seconds with their fraction, on the same scale as getCurClientSecond.
double DZCommonModel::getCurClientMS() const { return wallNow(); }

void DZCommonModel::updateSetttingInfo(std::optional<int64_t> music, std::optional<int64_t> effect,
                                       std::optional<int64_t> voice) {
    if (music) settingInfo_.music = *music;
    if (effect) settingInfo_.musiceffect = *effect;
    if (voice) settingInfo_.voice = *voice;
    eng::Settings& s = userSettings();
    // Writing all three also saves changes made directly through the reference from
    // getSettingInfo.
    s.setInt("music", settingInfo_.music);
    s.setInt("effect", settingInfo_.musiceffect);
    s.setInt("voice", settingInfo_.voice);
    s.save();
}

void DZCommonModel::addMarqueeData(std::vector<DZMarqueeRecord> list) {
    for (auto& r : list) marqueeData_.push_back(std::move(r));
    // The whole queue is sorted again, so new records fall in behind older ones of the same
    // channel. Duplicates are kept.
    std::stable_sort(marqueeData_.begin(), marqueeData_.end(),
                     [](const DZMarqueeRecord& a, const DZMarqueeRecord& b) { return a.channel < b.channel; });
}

// Channel order wins over waiting time: if channel 1 is due at 50 and channel 2 at 10, a call at
// 60 returns channel 1. The record stays queued, so repeated calls return it until
// updateOneMarquee changes it.
std::optional<DZMarqueeRecord> DZCommonModel::getOneMarquee() const {
    const double now = wallNow();
    for (const auto& r : marqueeData_)
        if (r.playTime <= now) return r;
    return std::nullopt;
}

void DZCommonModel::updateOneMarquee(const DZMarqueeRecord& record) {
    // The match compares every field, including playTime and curPlayCnt, so a copy taken before an
    // earlier update no longer matches unless an identical record is queued.
    auto it = std::find(marqueeData_.begin(), marqueeData_.end(), record);
    if (it == marqueeData_.end()) return;
    // loopTimes - 1 > curPlayCnt, written so that no value of loopTimes overflows.
    if (it->loopTimes > it->curPlayCnt && it->loopTimes - it->curPlayCnt > 1) {
        // With loopTimes 3 the count goes 0, 1, 2 over two calls and the third call erases the
        // record, giving three showings. A loopTimes of 1 or less is erased at the first.
        ++it->curPlayCnt;
        // The interval is added to the old due time, not to the present, and a negative one counts
        // as 0 so that the due time never moves back.
        it->playTime += static_cast<double>(std::max<int64_t>(it->loopInterval, 0));
    } else {
        marqueeData_.erase(it);
    }
}

}  // namespace felt
