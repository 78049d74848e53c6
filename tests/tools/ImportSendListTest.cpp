// What an import hands to the scales: one send or delete per record, the later of the two winning,
// price and markdown changes beside them, each kind in table and key order, key ranges last.
#include "tools/ImportSendList.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace varnel {
namespace {

using Kind = ImportSendList::Kind;
using Request = std::tuple<std::uint32_t, std::uint16_t, std::uint32_t>;  // job kind, table, key

// Flattens ToRequests into (kind, table, key) tuples, expecting each job to cover a single key.
std::vector<Request> Requests(const ImportSendList& list)
{
    std::vector<Request> requests;
    for (const CSendDataLog& job : list.ToRequests()) {
        EXPECT_EQ(job.m_rangeStart, job.m_rangeEnd);
        requests.emplace_back(job.m_kind, job.m_tableId, job.m_rangeStart);
    }
    return requests;
}

TEST(ImportSendListTest, EachRecordGoesOnceAsTheLaterOfItsSendAndDelete)
{
    // Every case queues for table 2, key 7. Sends and deletes collapse to the last one queued,
    // while price and markdown changes stay as their own requests after it.
    const struct {
        std::vector<Kind> queued;
        std::vector<Request> expected;
    } cases[] = {
        {{Kind::Send, Kind::Send}, {{SendRecords, 2, 7}}},
        {{Kind::Send, Kind::Delete}, {{SendKeyDeletes, 2, 7}}},
        {{Kind::Delete, Kind::Send}, {{SendRecords, 2, 7}}},
        {{Kind::Send, Kind::Delete, Kind::Send}, {{SendRecords, 2, 7}}},
        {{Kind::PriceChange, Kind::Send, Kind::PriceChange}, {{SendRecords, 2, 7}, {SendPriceChanges, 2, 7}}},
        {{Kind::MarkdownChange, Kind::Delete}, {{SendKeyDeletes, 2, 7}, {SendMarkdownChanges, 2, 7}}},
    };
    for (const auto& c : cases) {
        ImportSendList list;
        for (const Kind kind : c.queued) list.Queue(kind, 2, 7);
        EXPECT_EQ(Requests(list), c.expected);
        // GetCount matches the number of requests ToRequests gives.
        EXPECT_EQ(list.GetCount(), c.expected.size());
    }
}

TEST(ImportSendListTest, KindsComeInTheirOrderEachByTableAndKeyWithRangesLast)
{
    ImportSendList list;
    EXPECT_TRUE(list.IsEmpty());
    // This range is queued again later, yet only one range request comes out.
    list.QueueRange(SendRecords, 20, 1, 99);
    list.Queue(Kind::PriceChange, 2, 3);
    list.Queue(Kind::Send, 4, 1);
    list.Queue(Kind::Delete, 2, 9);
    list.Queue(Kind::Send, 2, 8);
    list.Queue(Kind::Send, 2, 5);
    list.QueueRange(SendRecords, 20, 1, 99);
    list.Queue(Kind::Delete, 2, 5);
    list.Queue(Kind::Send, 2, 9);
    EXPECT_FALSE(list.IsEmpty());
    SendRequests requests = list.ToRequests();
    // Six requests: sends for 2/8, 2/9 and 4/1, the delete of 2/5, the price change of 2/3, then
    // the range. Key 2/9 was deleted, then sent, so it is sent; 2/5 was sent, then deleted, so it
    // is deleted.
    ASSERT_EQ(requests.size(), 6u);
    const CSendDataLog range = requests.back();
    EXPECT_EQ(std::tuple(range.m_tableId, range.m_rangeStart, range.m_rangeEnd), std::tuple(std::uint16_t{20}, 1u, 99u));
    requests.pop_back();
    std::vector<Request> records;
    for (const CSendDataLog& job : requests) records.emplace_back(job.m_kind, job.m_tableId, job.m_rangeStart);
    EXPECT_EQ(records, (std::vector<Request>{{SendRecords, 2, 8}, {SendRecords, 2, 9}, {SendRecords, 4, 1},
                                             {SendKeyDeletes, 2, 5}, {SendPriceChanges, 2, 3}}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.ToRequests().empty());
}

}  // namespace
}  // namespace varnel
