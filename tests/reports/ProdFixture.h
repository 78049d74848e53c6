// A production database in a temporary directory over a test main frame (its general setup and
// event log) and a test clock, with helpers that make scales and records.
#pragma once

#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"
#include "support/FakeClock.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestMainFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::test {

inline std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline double Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return PartsToOleDate({year, month, day, hour, minute, second}).value();
}

inline CLinkScaleSettings Scale(std::uint16_t number, std::uint16_t family, std::uint16_t tareFormat = 0)
{
    CLinkScaleSettings scale;
    scale.m_scaleNo = number;
    scale.m_scaleType = family;
    scale.m_tareFormat = tareFormat;
    scale.m_name = "Scale " + std::to_string(number);
    return scale;
}

class ProdTest : public ::testing::Test {
protected:
    ProdTest() { Open(); }

    // Opens (making it when missing) the database file of that name in the test's directory.
    void Open(const std::string& name = "ShopProd.pld")
    {
        m_path = dir.File(name);
        ASSERT_TRUE(db.Open(m_path, ProdFileMissing::CreateEmpty)) << db.GetLastErrorText();
    }
    // Closes the database and opens its file again, so the tables hold what the file holds.
    void Reopen()
    {
        db.Close();
        ASSERT_TRUE(db.Open(m_path, ProdFileMissing::FailOpen)) << db.GetLastErrorText();
    }
    void SetNow(const DateTimeParts& local)
    {
        clock.SetWallBy(std::chrono::duration_cast<std::chrono::seconds>(FromLocalParts(local) - clock.WallNow()));
    }

    // Event-log lines written since the last call.
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> texts;
        for (const auto& [kind, text] : frame.m_events) texts.push_back(text);
        frame.m_events.clear();
        return texts;
    }

    TestMainFrame frame;
    RecordingPrompt prompt;
    TempDir dir;
    FakeClock clock{DateTimeParts{2024, 3, 9, 8, 15, 0}};
    ProdSite site{frame, frame, clock};
    CProdDatabase db{site};
    std::string m_path;
};

}  // namespace varnel::test

namespace varnel::test {

// A PLU-type or hourly row as the tests compare it (PLU 0 for hourly rows).
struct TotalsRowView {
    std::uint32_t key = 0;
    double date = 0;
    std::uint16_t linkId = 0;
    std::uint32_t pluNo = 0;
    std::int32_t quantity = 0;
    std::int32_t weight = 0;
    std::int32_t price = 0;
    std::string strPrice;
    bool operator==(const TotalsRowView&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TotalsRowView& r)
{
    const auto parts = OleDateToParts(r.date);
    return out << "{#" << r.key << " " << (parts ? FormatDateTime(*parts) : "?") << " scale " << r.linkId << " PLU "
               << r.pluNo << " q " << r.quantity << " w " << r.weight << " p " << r.price << " '" << r.strPrice << "'}";
}

inline std::vector<TotalsRowView> RowsOf(const CPluProdTb& table)
{
    using namespace plu_prod_columns;
    std::vector<TotalsRowView> rows;
    for (const auto& entry : table.GetIndex()) {
        const auto& row = *table.RowOf(entry.record.get());
        rows.push_back({entry.key, row.Get(kDate), row.Get(kLinkId), static_cast<std::uint32_t>(row.Get(kPluNo)),
                        row.Get(kQuantity), row.Get(kWeight), row.Get(kPrice), std::string(row.Get(kStrPrice))});
    }
    return rows;
}

inline std::vector<TotalsRowView> RowsOf(const CHourlyProdTb& table)
{
    using namespace hourly_prod_columns;
    std::vector<TotalsRowView> rows;
    for (const auto& entry : table.GetIndex()) {
        const auto& row = *table.RowOf(entry.record.get());
        rows.push_back({entry.key, row.Get(kDate), row.Get(kLinkId), 0, row.Get(kQuantity), row.Get(kWeight),
                        row.Get(kPrice), std::string(row.Get(kStrPrice))});
    }
    return rows;
}

// Adds a PLU-type row as a stored row (an earlier day's totals, an adjustment).
inline void AddPluRow(CPluProdTb& table, double date, std::uint16_t linkId, std::uint32_t pluNo, std::int32_t quantity,
                      std::int32_t weight = 0, std::int32_t price = 0)
{
    using namespace plu_prod_columns;
    auto row = std::make_unique<CPluProdRec>();
    row->Set(kDate, date);
    row->Set(kLinkId, linkId);
    row->Set(kPluNo, static_cast<std::int32_t>(pluNo));
    row->Set(kQuantity, quantity);
    row->Set(kWeight, weight);
    row->Set(kPrice, price);
    ASSERT_TRUE(table.AddRecord(table.NextRecordNumber(), CPluProdRec::kSize, std::move(row)));
}

}  // namespace varnel::test
