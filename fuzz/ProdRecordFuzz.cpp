// Any bytes as a production totals record from a scale of any family, in any market with the
// production price switches and the nutrition layout either way, to any of the nine production
// tables: the parsers never crash or read past the record, and after the upload's end the table's
// rows are still numbered 1, 2, 3 ... with hourly rows on whole hours.
#include "FuzzMainFrame.h"
#include "FuzzRequire.h"
#include "FuzzScratch.h"

#include "platform/Clock.h"
#include "reports/ProdDatabase.h"
#include "reports/ProdDates.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace {

using varnel::fuzz::Require;

constexpr std::size_t kSettingsBytes = 3;
// Tables are emptied before they grow past this, so each input costs about the same.
constexpr std::size_t kMostRows = 256;

struct Fixture {
    Fixture() : frame(0), database(varnel::ProdSite{frame, frame, varnel::SystemClock()})
    {
        std::remove(path.c_str());
        Require(database.Open(path, varnel::ProdFileMissing::CreateEmpty));
        for (std::uint16_t tableNo = 1; tableNo <= varnel::CProdDatabase::kHighestTableNo; ++tableNo)
            database.SetRetention(tableNo, 30, tableNo == varnel::CProdDatabase::kOpOverride ? 1 : 0);
    }
    ~Fixture()
    {
        database.Close();
        std::remove(path.c_str());
    }

    std::string path = varnel::fuzz::ScratchFile("prod-record-fuzz.pld");
    varnel::fuzz::FuzzMainFrame frame;
    varnel::CProdDatabase database;
};

void RequireNumberedInOrder(const varnel::CObjDBTable& table)
{
    std::uint32_t expected = 1;
    for (const auto& entry : table.GetIndex()) Require(entry.key == expected++);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kSettingsBytes) return 0;
    static Fixture fixture;
    varnel::CGeneralSetup& setup = fixture.frame.m_setup;
    setup.m_market = static_cast<std::uint16_t>(data[0] % 18);
    setup.m_tenDigitProductionPrice = data[1] & 1;
    setup.m_productionPriceDiv100 = (data[1] >> 1) & 1;
    setup.m_nutritionInUse = (data[1] >> 2) & 1;
    const auto tableNo = static_cast<std::uint16_t>((data[1] >> 3) % varnel::CProdDatabase::kHighestTableNo + 1);
    varnel::CLinkScaleSettings scale;
    scale.m_scaleNo = 1;
    scale.m_scaleType = data[2] % 13;
    scale.m_tareFormat = (data[2] >> 7) & 1;
    const std::span record(data + kSettingsBytes, size - kSettingsBytes);

    varnel::CProdDatabase& database = fixture.database;
    varnel::CObjDBTable& table = *database.GetProdTable(tableNo);
    if (table.GetRecordCount() > kMostRows) Require(database.EmptyAllTables().HasValue());
    Require(database.PrepareUpload(tableNo));
    (void)database.ParseScaleRecord(tableNo, scale, record);
    Require(database.FinishUpload(tableNo));
    RequireNumberedInOrder(table);
    if (varnel::CHourlyProdTb* hours = database.GetHourlyTable(); tableNo == varnel::CProdDatabase::kHourlyProduction) {
        for (const auto& entry : hours->GetIndex()) {
            const double date = hours->RowOf(entry.record.get())->Get(varnel::hourly_prod_columns::kDate);
            Require(varnel::StartOfHour(date) == date);
        }
    }
    return 0;
}
