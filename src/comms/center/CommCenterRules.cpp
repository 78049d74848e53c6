/*
 * Turns the frame's and the user's facts into the Communication Center's decisions, keeping no
 * state of its own. OfferedKinds builds the kind set, and IsControlEnabled checks access and the
 * busy flag before handing send and delete to FamiliesGrant. ReadRangeNumber and IsRangeValid
 * check the edits, and BuildSendJobs turns a kind and range into jobs. Each function reads only
 * its arguments, so calls may come in any order.
 */
#include "comms/center/CommCenterRules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <limits>

namespace varnel {
namespace {

// The kinds the frame offers by a flag of their own.
constexpr std::uint16_t kFlaggedKinds[] = {3, 4, 7, 8, 9, 10, 12, 29, 30, 37, 53, 61, 69, 70, 71, 86};

constexpr std::uint16_t kOperators = 61;
constexpr std::uint16_t kKeyboards = 12;
constexpr std::uint16_t kMemoKeys = 85;
constexpr std::uint16_t kIndexKeys = 86;
constexpr std::uint16_t kImages = 69;
constexpr std::uint16_t kPopMessages = 37;
constexpr std::uint16_t kAdvertising = 3;
constexpr std::uint16_t kIngredients = 78;
constexpr std::uint16_t kCoupons = 8;
constexpr std::uint16_t kNutrition = 9;
constexpr std::uint16_t kExtraMessages2 = 29;
constexpr std::uint16_t kExtraMessages3 = 30;

void Offer(KindSet& kinds, std::uint16_t first, std::uint16_t last)
{
    for (std::uint16_t kind = first; kind <= last; ++kind) kinds.set(kind);
}

bool IsOneOf(std::uint16_t kind, std::initializer_list<std::uint16_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

bool InRange(std::uint16_t kind, std::uint16_t first, std::uint16_t last) { return kind >= first && kind <= last; }

struct Families {
    const std::set<std::uint16_t>& set;
    bool Has(std::uint16_t family) const { return set.contains(family); }
    bool HasAny(std::initializer_list<std::uint16_t> families) const
    {
        return std::ranges::any_of(families, [&](std::uint16_t family) { return Has(family); });
    }
};

// Rule 4's way for kinds the families 6, 8, 10 and 12 do not take by themselves: a message file
// mapped to the kind.
bool IsMappedKind(std::uint16_t kind, const ButtonFacts& facts)
{
    // Kind 0 marks an entry that maps none, so it never counts as mapped even though the array
    // holds zeros.
    return kind != 0 && std::ranges::find(facts.mappedKinds, kind) != facts.mappedKinds.end();
}

// A mapping entry's kind, or `otherwise` when the entry maps none.
std::uint16_t MappedOr(std::uint16_t mapped, std::uint16_t otherwise) { return mapped != 0 ? mapped : otherwise; }

}  // namespace

KindSet OfferedKinds(const KindsInUse& inUse)
{
    KindSet offered;
    offered.set(kPluKind);
    // A family-9 market-10 scale offers more than a family-9 scale alone: 72 to 83 plus 53, 70 and
    // 86, against 72 to 77. Bits are only ever added, so with both flags set the result is the
    // union.
    if (inUse.family9) {
        Offer(offered, 72, 77);
        offered.set(kMemoKeys);
    }
    if (inUse.family9Market10) {
        offered.set(53);
        offered.set(70);
        Offer(offered, 72, 83);
        offered.set(kMemoKeys);
        offered.set(kIndexKeys);
    }
    for (const std::uint16_t kind : kFlaggedKinds)
        if (inUse.kinds[kind]) offered.set(kind);
    if (inUse.departmentsAndGroups) Offer(offered, 82, 83);
    if (inUse.ausNzNutrition) offered.set(kCoupons);
    return offered;
}

// Tries the seven family rules in turn and grants on the first match; a kind no rule names is
// refused. The rules add up, so with families 9 and 2 in market 10, kind 4 is still granted by
// rule 7, although rule 1 leaves it out.
bool FamiliesGrant(CommControl control, std::uint16_t kind, const ButtonFacts& facts)
{
    const Families families{facts.families};
    const bool deleteAll = control == CommControl::DeleteAll;
    const bool deleteRange = control == CommControl::DeleteRange;
    const bool taiwan = facts.market == 10;
    // 1.
    if (families.Has(9)) {
        if (IsOneOf(kind, {kPluKind, 53, kPopMessages})) return true;
        // Delete-all of memo keys is refused outright when family 11 is also present, before rule
        // 1's 70-to-86 grant and every later rule; with family 9 alone the line below grants it.
        if (kind == kMemoKeys && deleteAll && families.Has(11)) return false;
        if (InRange(kind, 70, 86)) return true;
        if (!taiwan && IsOneOf(kind, {4, kCoupons, kNutrition, 10, kExtraMessages2, kExtraMessages3})) return true;
    }
    // 2.
    if (families.Has(11)) {
        if (InRange(kind, 0, 4) || IsOneOf(kind, {kCoupons, kNutrition, 10, kExtraMessages2, kExtraMessages3,
                                                  kPopMessages, kOperators, kImages, 82, 83}) ||
            InRange(kind, 71, 77))
            return true;
        if (kind == kMemoKeys && !deleteAll) return true;
    }
    // 3.
    if (families.HasAny({10, 12})) {
        if (IsOneOf(kind, {71, 82, 83})) return true;
        if (kind == kPopMessages && taiwan) return true;
        if (kind == 70 && facts.kindsInUse[70]) return true;
    }
    // 4.
    if (families.HasAny({6, 8, 10, 12})) {
        // Advertising (3) has its own branch so the kind <= 34 catch-all cannot grant it: with
        // family 6 alone, kind 3 passes only if mapped. POP messages need family 6 and their
        // in-use flag.
        if (kind == kPopMessages) {
            if (families.Has(6) && facts.kindsInUse[kPopMessages]) return true;
        } else if (kind == kAdvertising) {
            if (families.HasAny({8, 10, 12})) return true;
        } else if (kind == kOperators || kind <= 34) {
            return true;
        }
        if (IsMappedKind(kind, facts)) return true;
    }
    // 5.
    if (families.HasAny({0, 4, 5})) {
        if (InRange(kind, 0, 10) || kind == kOperators) return true;
        if (kind == kKeyboards && !deleteRange) return true;
        const auto& [extra1, extra2, extra3, coupon] = facts.mappedKinds;
        if (taiwan && (kind == kPopMessages || kind == MappedOr(extra2, kExtraMessages2) ||
                       kind == MappedOr(extra3, kExtraMessages3)))
            return true;
        if (facts.market == 3 && facts.market3ExtraMessage && kind == MappedOr(extra2, kExtraMessages2)) return true;
        if (kind != 0 && kind == extra1) return true;
        if (!taiwan && kind != 0 && kind == coupon) return true;
    }
    // 6.
    if (families.HasAny({1, 3}) && InRange(kind, 0, 12)) return true;
    // 7.
    if (families.Has(2)) {
        if (InRange(kind, 0, 10)) return true;
        if (kind == kKeyboards && !deleteRange) return true;
    }
    return false;
}

// The refusals come first, and a running operation disables every control, Tab and Close included.
// Only Send and the two deletes reach the family rules, and then only with the transmit right.
bool IsControlEnabled(CommControl control, std::uint16_t kind, const ButtonFacts& facts)
{
    const bool deletes = control == CommControl::DeleteRange || control == CommControl::DeleteAll;
    // 1.
    if (deletes && facts.hasTable && (facts.restrictedAccess || !facts.mayDeleteInTable)) return false;
    // 2.
    if (control == CommControl::DeleteRange && IsOneOf(kind, {kKeyboards, kMemoKeys, kIndexKeys})) return false;
    // 3.
    if (facts.operationUnderWay) return false;
    // 4.
    switch (control) {
    case CommControl::RangeEdits: return !IsOneOf(kind, {kKeyboards, kMemoKeys, kIndexKeys});
    case CommControl::Close: return !facts.continueMode;
    case CommControl::Receive:
        return facts.singleScale && !facts.restrictedAccess && facts.mayLoad && facts.scaleHasFileCode;
    case CommControl::Compare: return kind == kPluKind;
    case CommControl::ScaleCombo:
    case CommControl::Tab: return true;
    case CommControl::Send:
    case CommControl::DeleteRange:
    case CommControl::DeleteAll: break;
    }
    // 5.
    return facts.mayTransmit && FamiliesGrant(control, kind, facts);
}

bool HasRecordPicker(std::uint16_t kind)
{
    return IsOneOf(kind, {kPluKind, kNutrition, 4, kCoupons, kExtraMessages2, kExtraMessages3, 70, 72, 73, 74, 75, 76,
                          kIngredients, kPopMessages, 79, 53, kOperators, 71, 80, 81, 82, 83});
}

// Trims blanks, then accepts only 1 to 10 decimal digits, summed in 64 bits so the 32-bit bound
// can be checked afterwards: " 12 " gives 12, "-5" gives none, and "4294967296" has ten digits but
// exceeds 4294967295, so it also gives none.
std::optional<std::uint32_t> ReadRangeNumber(std::string_view text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Deletes never count as choosing nothing. The three excepted kinds are those whose range edits
// IsControlEnabled disables, so their 0 to 0 is not the user's choice.
bool ChoosesNoRecords(std::uint16_t kind, bool erase, std::uint32_t from, std::uint32_t to)
{
    return !erase && from == 0 && to == 0 && kind != kKeyboards && kind != kMemoKeys && kind != kIndexKeys;
}

MessageId SendResult(MessageId linkResult, std::uint32_t recordsSent)
{
    return linkResult == 0 && recordsSent == 0 ? kMsgNothingSent : linkResult;
}

// 0 to 0 passes before any kind check. With table keys 100 to 500, a range of 50 to 120 meets
// them, but 600 to 700 fails; for operators, 0 to 5 passes and 100 to 120 fails.
bool IsRangeValid(std::uint16_t kind, std::uint32_t from, std::uint32_t to, std::optional<KeyRange> tableKeys)
{
    if (from == 0 && to == 0) return true;
    if (from > to) return false;
    if (kind == kOperators) return from <= 99 && to != 0;
    if (kind == kKeyboards) return from <= 999 && to != 0;
    if (tableKeys) return from <= tableKeys->highest && to >= tableKeys->lowest;
    return true;
}

std::optional<SendRequests> BuildSendJobs(std::uint16_t kind, bool erase, std::uint32_t from, std::uint32_t to,
                                          std::optional<SendTarget> scale, const JobFacts& facts)
{
    const auto jobKind = [erase](std::uint32_t send, std::uint32_t remove) { return erase ? remove : send; };
    SendRequests jobs;
    switch (kind) {
    case kOperators: jobs.emplace_back(jobKind(6, 7), 0, from, to); break;
    case kMemoKeys: jobs.emplace_back(jobKind(11, 12), 0, from, to); break;
    case kImages: jobs.emplace_back(jobKind(15, 16), 0, from, to); break;
    case kIndexKeys: {
        // Index keys ignore the edits: with a non-zero market the range is 0 to 99999999;
        // otherwise a send covers 0 to 12 and a delete 0 to 0.
        const std::uint32_t last = facts.market != 0 ? 99999999 : (erase ? 0 : 12);
        jobs.emplace_back(jobKind(13, 14), 0, 0, last);
        break;
    }
    case kKeyboards: {
        // Worked out in 64 bits: a scale whose range does not fit 32 bits is refused.
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        const bool byHundreds = facts.defaultFamily == 1 || facts.defaultFamily == 3;
        if (!scale) {
            last = byHundreds ? 4294901760u : 4294967295u;
        } else if (byHundreds) {
            // For scale 3, counting by hundreds gives 19660800 to 26214399 (300 to 399 in the high
            // 16 bits); the plain layout gives 196608 to 262143. A plain delete targets only the
            // link number, as a single key.
            first = std::uint64_t{scale->scaleNo} * 100 * 65536;
            last = (std::uint64_t{scale->scaleNo} * 100 + 99) * 65536 + 65535;
        } else if (erase) {
            first = last = scale->linkNo;
        } else {
            first = std::uint64_t{scale->scaleNo} * 65536;
            last = first + 65535;
        }
        // Only counting by hundreds can overflow: scale 654 still fits, but scale 655 gives a last
        // key above 4294967295 and the whole send is refused. The plain layout peaks at exactly
        // 4294967295, for scale 65535.
        if (last > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        jobs.emplace_back(jobKind(9, 10), 0, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last));
        break;
    }
    default: {
        const std::uint32_t job = jobKind(SendRecords, SendKeyDeletes);
        // Under AU/NZ nutrition, ingredients go as table 8, and a PLU send or delete queues three
        // jobs over the same range: PLUs, then tables 8 and 9.
        const std::uint16_t table = kind == kIngredients && facts.ausNzNutrition ? kCoupons : kind;
        jobs.emplace_back(job, table, from, to);
        if (kind == kPluKind && facts.ausNzNutrition) {
            jobs.emplace_back(job, kCoupons, from, to);
            jobs.emplace_back(job, kNutrition, from, to);
        }
        break;
    }
    }
    return jobs;
}

}  // namespace varnel
