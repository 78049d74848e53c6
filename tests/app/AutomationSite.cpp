/*
 * Builds and reads back the files that automation tests use as a site. MakePluDatabase and
 * StoredPluValues each install a frame of their own in the file's folder, open a real document on
 * the file, then close it and put the caller's frame back before returning, so the test's own
 * frame is current again afterwards. AddPluFieldDefs fills the frame's PLU field definitions.
 * WriteOldGeneralSetup writes a version 220 general setup archive, with the given link in its
 * oldest form.
 */
#include "AutomationSite.h"

#include "app/MainFrame.h"
#include "app/MainFrameModel.h"
#include "app/SetupDefinitionList.h"
#include "app/Vrn3Doc.h"
#include "comms/filelink/Qd47ComLink.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/idenq/LinkScale.h"
#include "db/plu/PluDefRec.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreTransaction.h"
#include "keyboards/KeyboardTb.h"
#include "platform/ArchiveCollections.h"
#include "platform/ArchiveExchange.h"
#include "platform/ByteOrder.h"
#include "settings/DeptCode.h"
#include "settings/MasterScaleList.h"
#include "settings/OperatorList.h"
#include "settings/PriceZone.h"
#include "settings/UserSetupList.h"
#include "support/ScaleDataRegistration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace varnel::test {
namespace {

// A socket link as the oldest setup files hold it: the link's fields and its scales, then the socket's,
// without the version words that later files put before each.
class OldestFormSocketLink final : public CObject {
public:
    explicit OldestFormSocketLink(CIdEnqSocketLink& link) : m_link(link) {}
    // Answers with the socket link's runtime class, so WriteObject records this wrapper as a
    // socket link.
    const CRuntimeClass* GetRuntimeClass() const override { return &CIdEnqSocketLink::s_runtimeClass; }
    void Serialize(CArchive& ar) override
    {
        CIdEnqSocketLink& link = m_link;
        // The old form keeps these flags as 16-bit words; they are copied into locals so Exchange
        // can write them.
        std::uint16_t enabled = link.m_enabled ? 1 : 0;
        std::uint16_t logging = link.m_logging ? 1 : 0;
        Exchange(ar, link.m_name, enabled, link.m_eightBitData, link.m_linkId, logging, link.m_logFile);
        SerializeObjectList(ar, link.m_scales);
        // This flag takes a single byte, unlike the two words above.
        std::uint8_t useUdp = link.m_useUdp ? 1 : 0;
        Exchange(ar, link.m_port, link.m_address[0], link.m_address[1], link.m_address[2], link.m_address[3],
                 link.m_sendTimeout, link.m_connectTimeout, useUdp);
    }

private:
    CIdEnqSocketLink& m_link;
};

}  // namespace

void MakePluDatabase(const std::string& path, const std::vector<std::uint32_t>& plus, IClock& clock)
{
    // The frame's root is the database's folder with a trailing slash, e.g. "/tmp/x/Shop.pld"
    // gives "/tmp/x/".
    CMainFrame maker(std::filesystem::path(path).parent_path().string() + "/", RealFileSystem(), clock);
    // SetMainFrame hands back the frame it replaced, which is put back at the end of the function.
    IMainFrame* previous = SetMainFrame(&maker);
    // Every table class, on the frame installed: a program run in this process earlier left its
    // classes bound to its own frame, which has gone.
    RegisterScaleDataTablesForTests();
    RegisterKeyboardTables(FrameRoles(), maker.KeyTypes());
    {
        MainFrameModel model(maker);
        CVrn3Doc document(model, RealFileSystem(), clock);
        EXPECT_TRUE(document.OpenDatabase(path));
        // All the PLUs go into the store as one operation, and the lambda's false at the first PLU
        // that fails to save stops it.
        EXPECT_TRUE(StoreAsOneOperation(document.GetDatabase(), [&] {
            for (const std::uint32_t plu : plus) {
                CPluDefRec row;
                document.GetPluTable()->InitNewPlu(plu, row);
                row.SetDesc("Item " + std::to_string(plu), document.GetPluTable()->GetRoles().Text().chars);
                // The price is 100 times the PLU number, so PLU 3 gets 300 and PLU 9 gets 900.
                row.Set(PluCol::UnitPrice, static_cast<std::int32_t>(100 * plu));
                if (!document.SavePluRecord(row, plu, true)) return false;
            }
            return true;
        }));
        // Closing here, inside the block, means the document and model are gone before the
        // previous frame is put back.
        document.CloseDatabase();
    }
    SetMainFrame(previous);
}

namespace {

// What `value` takes of each PLU the database file at `path` holds, by PLU.
template <class Value>
std::map<std::uint32_t, std::invoke_result_t<Value, const CPluDefRec&>> StoredPluValues(const std::string& path,
                                                                                      Value value)
{
    CMainFrame reader(std::filesystem::path(path).parent_path().string() + "/");
    IMainFrame* previous = SetMainFrame(&reader);
    RegisterPluTablesForTests();
    std::map<std::uint32_t, std::invoke_result_t<Value, const CPluDefRec&>> values;
    {
        MainFrameModel model(reader);
        CVrn3Doc document(model);
        EXPECT_TRUE(document.OpenDatabaseFile(path));
        KeyCursor cursor = 0;
        // GetNextRecord moves the cursor, and cursor - 1 is taken as the PLU key of the row it
        // returned; the loop ends when no PLU row comes back.
        while (const auto* row = dynamic_cast<const CPluDefRec*>(document.GetPluTable()->GetNextRecord(cursor)))
            values[static_cast<std::uint32_t>(cursor - 1)] = value(*row);
        document.CloseDatabase();
    }
    SetMainFrame(previous);
    return values;
}

}  // namespace

std::map<std::uint32_t, std::int32_t> StoredUnitPrices(const std::string& path)
{
    return StoredPluValues(path, [](const CPluDefRec& row) { return row.Get(PluCol::UnitPrice); });
}

std::map<std::uint32_t, std::string> StoredDescriptions(const std::string& path)
{
    return StoredPluValues(path, [](const CPluDefRec& row) { return std::string(row.GetDesc()); });
}

void AddPluFieldDefs(CMainFrame& frame)
{
    CLabPropMap& definitions = frame.FieldDefs(FieldDefMap::Plu);
    // Clearing first makes the keys 1, 2 and 3, taken from the map's size before each insert.
    definitions.clear();
    for (const auto& [fieldNo, width] : {std::pair{1014, 3}, std::pair{1015, 2}, std::pair{1026, 5}}) {
        auto definition = std::make_unique<CLabProp>();
        const auto key = static_cast<std::uint16_t>(definitions.size() + 1);
        definition->m_key = key;
        definition->m_fieldNo = static_cast<std::uint16_t>(fieldNo);
        definition->m_width = static_cast<std::uint16_t>(width);
        definitions[key] = std::move(definition);
    }
}

void WriteOldGeneralSetup(const std::string& path, CIdEnqSocketLink& link)
{
    const auto bytes = SaveArchive([&link](CArchive& ar) {
        // The version string comes first and decides how a reader takes the rest of the archive.
        ar << std::string_view("220");
        CLabPropMap fieldDefs;
        SerializeMapWordToOb(ar, fieldDefs);
        // The old record: today's bytes 4 to 95 stood 64 further on, bytes 104 to 123 at 162.
        std::vector<std::uint8_t> record(370);
        StoreLe16(record.data() + 128, 1);       // on-line communication
        StoreLe32(record.data() + 162, 999999);  // the highest PLU number
        ar.Write(record);
        OldestFormSocketLink oldLink(link);
        // A count of one, then the link itself in its oldest form.
        ar.WriteCount(1);
        ar.WriteObject(&oldLink);
        COperatorList().Serialize(ar);
        CPriceZoneList().Serialize(ar);
        std::vector<std::uint16_t> words;
        SerializeWordArray(ar, words);
        CMasterScaleList().Serialize(ar);
        CUserSetupList().Serialize(ar);
        UnbuiltDefinitionList("text import definitions").Serialize(ar);
        UnbuiltDefinitionList("text export definitions").Serialize(ar);
        // The event log of the oldest form: no version word, its first eight settings and five words.
        ar << std::string_view{};
        for (int setting = 0; setting < 7 + 5; ++setting) ar << std::uint16_t{0};
        CQd47ComLink().Serialize(ar);
        SerializeMapWordToOb(ar, fieldDefs);
        UnbuiltDefinitionList("database import definitions").Serialize(ar);
        CDeptCodeList().Serialize(ar);
        ar << std::string_view{};  // the database path
    });
    // If the archive could not be built, ASSERT_TRUE returns here and no file is written.
    ASSERT_TRUE(bytes);
    WriteWholeFile(path, std::string(bytes->begin(), bytes->end()));
}

}  // namespace varnel::test
