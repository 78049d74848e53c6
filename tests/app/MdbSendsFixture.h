// The site of the tests of what the window's thread changes while a link's worker builds records from
// the same tables: a document over an ".mdb" of PLUs with price-zone values, whose link sends them to
// a simulated scale on loopback TCP, and the PLU edit window over that document. The scales take the
// store's own price zone, so each PLU record is built from the PLU's zone rows. A race is worth
// testing only where the records went out: the tests compare what the scale received with the records
// of an undisturbed send.
#pragma once

#include "DocumentEditServices.h"
#include "DocumentFixture.h"
#include "LinkWaits.h"
#include "SimulatedSite.h"
#include "db/plu/PluDatabase.h"
#include "db/plu/PluDefTb.h"
#include "db/plu/PluPriceZoneTb.h"
#include "db/store/StoreTransaction.h"
#include "golden/PluGolden.h"
#include "pluedit/PluEditForm.h"
#include "support/OtherProgram.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnel::test {

class MdbSends : public DocumentTest {
protected:
    static constexpr std::uint32_t kPlus = 150;
    static constexpr std::uint16_t kZone = 2;
    static constexpr std::uint16_t kUnitPrice = 1005;

    void SetUp() override
    {
        // The department, group and item fields that each PLU record's code is made of.
        AddGoldenFieldDefs(frame);
        CLabProp& price = frame.AddFieldDef(FieldDefMap::Plu, kUnitPrice);
        price.m_name = "Unit Price";
        price.m_decimals = 2;
        price.m_width = 6;
        price.m_max = 999999;
        frame.m_priceZones.SetZone(kZone, "North");
        frame.m_priceZoneFields = {kUnitPrice};
        frame.m_setup.m_priceZoneMode = 0;
        frame.m_setup.m_localPriceZone = kZone;
        host.GetLinks().Add(scale.MakeLink(1, 11, clock, pinger));
    }
    void TearDown() override { (void)host.GetLinks().StopLinks(false); }

    std::string Path() const { return dir.File("Shop.mdb"); }

    // The file's PLUs 1 to kPlus, each with a price of its own in the zone but PLU `withoutZoneRow`.
    void MakeFile(std::uint32_t withoutZoneRow)
    {
        CPluDatabase made;
        made.CreateAllTables();
        ASSERT_TRUE(made.Create(Path()));
        ASSERT_TRUE(made.Open(Path()));
        CPluDefTb& plus = *made.GetPluTable();
        CPluPriceZoneTb& zones = *plus.GetPriceZoneTable();
        ASSERT_TRUE(StoreAsOneOperation(made, [&] {
            for (std::uint32_t plu = 1; plu <= kPlus; ++plu) {
                auto row = std::make_unique<CPluDefRec>();
                plus.InitNewPlu(plu, *row);
                row->SetDesc("Item " + std::to_string(plu), plus.GetRoles().Text().chars);
                row->Set(PluCol::UnitPrice, static_cast<std::int32_t>(100 * plu));
                const CPluDefRec& added = *row;
                if (!plus.AddPlu(plu, row->CalcDataSize(), std::move(row))) return false;
                if (plu != withoutZoneRow &&
                    !zones.WritePlu(plu, {{kZone, kUnitPrice, static_cast<std::int32_t>(100 * plu + 50)}}, &added))
                    return false;
            }
            return true;
        }));
        m_plusTable = plus.GetName();
        m_zonesTable = zones.GetName();
        ASSERT_TRUE(made.Close());
    }

    // The document opened on the file with on-line comms: its links start and poll the scale.
    void OpenWithLinks()
    {
        frame.m_setup.m_onlineComms = 1;
        ASSERT_TRUE(doc->OpenDatabase(Path()));
        ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));
    }

    // The PLUs first..last sent `times` over: the link's worker is kept building records for a while.
    void QueueSends(int times, std::uint32_t first = 1, std::uint32_t last = kPlus)
    {
        SendRequests requests;
        for (int n = 0; n < times; ++n) requests.emplace_back(SendRecords, CPluDefTb::kTableNo, first, last);
        ASSERT_TRUE(doc->SendData(IDocument::kDataType, true, requests, nullptr));
    }

    // The records of PLUs first..last as an undisturbed send brings them to the scale, in their order.
    std::vector<Bytes> RecordsAsSent(std::uint32_t first = 1, std::uint32_t last = kPlus)
    {
        const std::size_t before = scale.Sim().Packets(1).size();
        QueueSends(1, first, last);
        EXPECT_TRUE(WaitUntilSent(host.GetLinks()));
        std::vector<Bytes> records = ReceivedSince(before);
        EXPECT_EQ(records.size(), last - first + 1);
        return records;
    }
    std::vector<Bytes> ReceivedSince(std::size_t first) const
    {
        const std::vector<Bytes> all = scale.Sim().Packets(1);
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }
    // Since packet `first` the scale received `times` sends of `send`, whole and in order: no record
    // missing, none torn, none built from a row the store did not keep.
    ::testing::AssertionResult SentWhole(std::size_t first, int times, const std::vector<Bytes>& send) const
    {
        const std::vector<Bytes> received = ReceivedSince(first);
        if (received.size() != send.size() * static_cast<std::size_t>(times))
            return ::testing::AssertionFailure() << received.size() << " records received, "
                                                 << send.size() * static_cast<std::size_t>(times) << " sent";
        for (std::size_t n = 0; n < received.size(); ++n)
            if (received[n] != send[n % send.size()])
                return ::testing::AssertionFailure() << "record " << n << " is \"" << Text(received[n])
                                                     << "\", not \"" << Text(send[n % send.size()]) << "\"";
        return ::testing::AssertionSuccess();
    }
    // Since packet `first` the scale received every record of `send` and nothing else: a send the links
    // stopped for and took up again may repeat the record in flight, but none is missing, torn or built
    // from a row the store did not keep.
    ::testing::AssertionResult SentEachOf(std::size_t first, const std::vector<Bytes>& send) const
    {
        const std::vector<Bytes> received = ReceivedSince(first);
        for (const Bytes& record : received)
            if (std::ranges::find(send, record) == send.end())
                return ::testing::AssertionFailure() << "record \"" << Text(record) << "\" was not sent";
        for (const Bytes& record : send)
            if (std::ranges::find(received, record) == received.end())
                return ::testing::AssertionFailure() << "record \"" << Text(record) << "\" never arrived";
        return ::testing::AssertionSuccess();
    }
    static std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

    // The PLU edit window over the document, showing `plu`.
    PluEditForm& EditorShowing(std::uint32_t plu)
    {
        m_editor = std::make_unique<PluEditForm>(PluEditSite{doc->GetDatabase(), frame.m_priceZones, m_deptCodes,
                                                             PluEditSettings{}, LabelTextSettings{},
                                                             doc->GetPluEditState(), m_services, frame, frame});
        m_editor->Build(FormUnits{6, 13});
        EXPECT_TRUE(m_editor->ShowPlu(plu));
        return *m_editor;
    }
    const PluFieldControl& EditorControl(std::uint16_t fieldNo) const
    {
        for (const PluFieldControl& control : m_editor->GetControls())
            if (control.definition->m_fieldNo == fieldNo) return control;
        throw std::runtime_error("no control for field " + std::to_string(fieldNo));
    }

    // The PLU's values in the zone as memory holds them.
    PriceZoneEntries ZoneValues(std::uint32_t plu) const
    {
        PriceZoneEntries entries;
        EXPECT_TRUE(doc->GetPriceZoneTable()->LoadZoneEntriesFromIndex(plu, kZone, entries));
        return entries;
    }

    ScriptedPinger pinger;
    mutable SimulatedScale scale{Transport::Tcp, &clock};
    std::string m_plusTable;   // the PLU table's name in the file
    std::string m_zonesTable;  // the price zone table's
    CDeptCodeList m_deptCodes;
    DocumentEditServices m_services{*doc};
    std::unique_ptr<PluEditForm> m_editor;
};

}  // namespace varnel::test
