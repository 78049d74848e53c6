// Data Save files opened by the main frame's commands, into real databases in a temporary site.
#include "app/DataSaveOpenCommands.h"

#include "AutomationSite.h"
#include "DataSaveFixture.h"
#include "DataSaveSiteFixture.h"
#include "app/DatedBackup.h"
#include "comms/filelink/DataSaveOptionsForms.h"
#include "comms/filelink/DataSaveStore.h"
#include "comms/filelink/FileLinkMessages.h"
#include "db/KilledChange.h"
#include "db/site/LinkRoles.h"
#include "db/store/StoreFailure.h"
#include "scaledata/ExMsgRec.h"
#include "support/OtherProgram.h"

#include <filesystem>

namespace varnel::test {
namespace {

TEST(DataSaveDatabaseNameTest, OnlyTheFileNamesExtensionGivesWay)
{
    const struct {
        const char* path;
        const char* extension;
        const char* name;
    } cases[] = {
        {"/site/SHOP.DSV", ".mdb", "/site/SHOP.mdb"},
        {"/site/SHOP.DSV", ".pld", "/site/SHOP.pld"},
        {"/data/v1.2/SHOP", ".pld", "/data/v1.2/SHOP.pld"},
        {"/data/v1.2/SHOP.dsv", ".mdb", "/data/v1.2/SHOP.mdb"},
        {"SHOP", ".mdb", "SHOP.mdb"},
        {"/site/.dsv", ".pld", "/site/.dsv.pld"},
        {"/site/a.b.dsv", ".pld", "/site/a.b.pld"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataSaveDatabaseName(c.path, c.extension), c.name) << c.path;
}

class DataSaveOpenCommandsTest : public DataSaveSiteTest {
protected:
    DataSaveOpenCommandsTest()
    {
        AddPluFieldDefs(frame);
        test::WriteWholeFile(File("SHOP.DSV"),
                             DataSaveBytes({{"ITEM", WithLength(ItemRecord(12, 250, "")) + WithLength(ItemRecord(13, 99, ""))}}));
    }
    // The user's choice in "Data Save Open Options"; none cancels it.
    void ChooseInDialog(std::optional<std::uint16_t> mode)
    {
        dialogs.dataSaveOpenOptions = [this, mode](DataSaveOpenOptionsForm& form) {
            ++m_optionDialogs;
            if (!mode) return false;
            form.SetMode(*mode);
            form.SetOverwrite(true);
            return true;
        };
    }
    std::int32_t PriceOf(std::uint32_t plu) const
    {
        const auto* row = dynamic_cast<const CPluDefRec*>(document->GetPluTable()->FindRecord(plu));
        return row != nullptr ? row->Get(PluCol::UnitPrice) : -1;
    }
    void SetPrice(std::uint32_t plu, std::int32_t price)
    {
        const auto* stored = dynamic_cast<const CPluDefRec*>(document->GetPluTable()->FindRecord(plu));
        ASSERT_NE(stored, nullptr);
        CPluDefRec row(*stored);
        row.Set(PluCol::UnitPrice, price);
        ASSERT_TRUE(document->SavePluRecord(row, plu, false));
    }
    // Extra message `number` of the open database holds `text` (as its only line).
    void PutExtraMessage(std::uint32_t number, const std::string& text)
    {
        CObjDBTable& messages = *document->GetDatabase().GetTable(kExtraMessages);
        (void)messages.DeleteKey(number);
        std::unique_ptr<CDBRecord> row = messages.CreateRecord(CExMsgRec::kMaxSize);
        auto& message = dynamic_cast<CExMsgRec&>(*row);
        message.SetText("\x1B" "C1" + text);
        const std::uint16_t size = message.CalcDataSize();
        ASSERT_TRUE(messages.AddRecord(number, size, std::move(row)));
    }
    std::string ExtraMessage(std::uint32_t number) const
    {
        const CObjDBTable& messages = *document->GetDatabase().GetTable(kExtraMessages);
        const auto* row = dynamic_cast<const CExMsgRec*>(messages.FindRecord(number));
        return row != nullptr ? std::string(row->GetText()) : "";
    }
    // The PLUs and extra messages of the open database as the Data Save file `path`, written as Save As
    // (Data Save) writes it over a file of those two sections.
    void WriteDataSaveOf(const std::string& path)
    {
        test::WriteWholeFile(File("sections.dsv"), DataSaveBytes({{"ITEM", "old"}, {"MESG", "old"}}));
        frame.SetCurrentDataSaveFile(File("sections.dsv"));
        CDataSaveStore store(document->GetDatabase(), nullptr, frame.GetGeneralSetup());
        ASSERT_TRUE(CDataSaveFiles(store, LinkRoles::Of(frame), RealFileSystem()).WriteDataSaveFile(path));
        frame.SetCurrentDataSaveFile("");
    }

    // "Save (Data Save)" over a file of PLUs, keyboard presets and extra messages: the file `path` holds
    // the open database's records and the scale's keyboard.
    void SaveDataSaveWithPresets(const std::string& path)
    {
        test::WriteWholeFile(path, DataSaveBytes({{"PSET", "old"}, {"ITEM", "old"}, {"MESG", "old"}}));
        frame.SetCurrentDataSaveFile(path);
        ASSERT_TRUE(SaveDataSave(*document, DataSaveSiteOfFrame()));
    }

    static constexpr std::uint16_t kExtraMessages = 4;
    std::string BackupOf(const std::string& database) const
    {
        return frame.GetBackupDirectory() + "/" + DatedBackupName(database, std::chrono::year_month_day{
                                                                               std::chrono::year{2026},
                                                                               std::chrono::month{3},
                                                                               std::chrono::day{9}});
    }

    int m_optionDialogs = 0;
};

TEST_F(DataSaveOpenCommandsTest, TheChosenModeOpensTheFileAloneIntoTheOpenDatabaseOrIntoANewOne)
{
    struct Case {
        const char* name;
        std::optional<std::uint16_t> mode;  // none: the dialog is cancelled
        bool opened;
        std::string database;  // open afterwards
        bool imported;
        std::string currentDataSave;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false, "back.pld", false, ""},
        {"open only", DataSaveOpenOptionsForm::OpenOnly, true, "back.pld", false, "SHOP.DSV"},
        {"into the open database", DataSaveOpenOptionsForm::ImportCurrent, true, "back.pld", true, "SHOP.DSV"},
        {"into a new database", DataSaveOpenOptionsForm::ImportNew, true, "SHOP.pld", true, "SHOP.DSV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File("back.pld"));
        std::filesystem::remove(File("SHOP.pld"));
        frame.SetCurrentDataSaveFile("");
        MakePluDatabase(File("back.pld"), {1}, clock);
        ASSERT_TRUE(document->OpenDatabase(File("back.pld")));
        ChooseInDialog(c.mode);
        prompt.QueueSaveName(File("SHOP.DSV"));

        EXPECT_EQ(OnOpenDataSave(site), c.opened);
        EXPECT_EQ(document->GetPathName(), File(c.database));
        EXPECT_EQ(HasPlu(12), c.imported);
        EXPECT_EQ(HasPlu(1), c.database == "back.pld");
        EXPECT_EQ(frame.GetCurrentDataSaveFile(), c.currentDataSave.empty() ? "" : File(c.currentDataSave));
        if (c.mode) {
            EXPECT_EQ(frame.GetDataSaveOpenChoice().mode, *c.mode);
            EXPECT_TRUE(frame.GetDataSaveOpenChoice().overwrite);
        }
        document->CloseDatabase();
    }
}

// The database holds PLU 12 at 12.00 and extra message 3; the file another store saved holds them
// otherwise. The dialog's "If same PLU, msg etc. No. found" decides for this open, whatever the
// general setup's "Overwrite existing records?" says, and leaves that setting as the user saved it.
TEST_F(DataSaveOpenCommandsTest, TheDialogsSameNumberChoiceDecidesForEveryTableOfTheFile)
{
    MakePluDatabase(File("other.pld"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("other.pld")));
    SetPrice(12, 250);
    PutExtraMessage(3, "FROM THE FILE");
    WriteDataSaveOf(File("OTHER.DSV"));
    document->CloseDatabase();

    const struct {
        bool savedRule;  // the general setup's: take the file's records
        bool chosen;     // the dialog's
    } cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.savedRule << ", chosen " << c.chosen);
        std::filesystem::remove(File("shop.pld"));
        MakePluDatabase(File("shop.pld"), {12}, clock);
        ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
        PutExtraMessage(3, "IN THE DATABASE");
        frame.GeneralSetup().m_overwriteExisting = c.savedRule ? 1 : 0;
        dialogs.dataSaveOpenOptions = [&c](DataSaveOpenOptionsForm& form) {
            EXPECT_EQ(form.GetOverwrite(), c.savedRule);  // offered as saved
            form.SetMode(DataSaveOpenOptionsForm::ImportCurrent);
            form.SetOverwrite(c.chosen);
            return true;
        };
        prompt.QueueSaveName(File("OTHER.DSV"));

        ASSERT_TRUE(OnOpenDataSave(site));
        EXPECT_EQ(PriceOf(12), c.chosen ? 250 : 1200);
        EXPECT_NE(ExtraMessage(3).find(c.chosen ? "FROM THE FILE" : "IN THE DATABASE"), std::string::npos)
            << ExtraMessage(3);
        EXPECT_EQ(frame.GetGeneralSetup().m_overwriteExisting, c.savedRule ? 1 : 0);
        document->CloseDatabase();
    }
}

// A store brings back a scale's Data Save backup: the keyboard presets in it go into the scale's
// keyboard, which then goes to the scales as it was saved. A keyboard the list holds is a record of its
// number like any other: the dialog's "If same PLU, msg etc. No. found" decides whether the file's
// keys replace it; a keyboard cleared since is put back either way.
TEST_F(DataSaveOpenCommandsTest, TheFilesKeyboardPresetsGoIntoTheKeyboardsByTheSameNumberRule)
{
    using Keys = std::optional<PluKeyPair>;
    AddKeyboardScales();
    MakePluDatabase(File("shop.pld"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    SetPluKeys(PluKeyPair{12, 345678});
    SaveDataSaveWithPresets(File("BACKUP.DSV"));

    const struct {
        const char* name;
        Keys since;  // the keyboard as it was changed after the save
        bool overwrite;
        Keys opened;
    } cases[] = {
        {"cleared, kept", std::nullopt, false, PluKeyPair{12, 345678}},
        {"cleared, replaced", std::nullopt, true, PluKeyPair{12, 345678}},
        {"changed, kept", PluKeyPair{99, 0}, false, PluKeyPair{99, 0}},
        {"changed, replaced", PluKeyPair{99, 0}, true, PluKeyPair{12, 345678}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPluKeys(c.since);
        dialogs.dataSaveOpenOptions = [&c](DataSaveOpenOptionsForm& form) {
            form.SetMode(DataSaveOpenOptionsForm::ImportCurrent);
            form.SetOverwrite(c.overwrite);
            return true;
        };
        prompt.QueueSaveName(File("BACKUP.DSV"));
        ASSERT_TRUE(OnOpenDataSave(site));
        EXPECT_EQ(PluKeys(), c.opened);
        EXPECT_TRUE(HasPlu(12));
    }
    EXPECT_TRUE(prompt.m_ids.empty());
}

// Wherever the load fails, its records leave the database and its presets the keyboards: the keyboard
// it replaced is back as it was.
TEST_F(DataSaveOpenCommandsTest, ALoadThatFailsLeavesTheKeyboardsAsTheyWere)
{
    AddKeyboardScales();
    MakePluDatabase(File("shop.pld"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    SetPluKeys(PluKeyPair{12, 345678});
    SaveDataSaveWithPresets(File("BACKUP.DSV"));  // the presets first, the PLUs and messages after them
    frame.GeneralSetup().m_dataSaveShowOptions = 0;
    frame.GeneralSetup().m_dataSaveOpenMode = DataSaveOpenOptionsForm::ImportCurrent;
    frame.GeneralSetup().m_overwriteExisting = 1;

    int failures = 0;
    for (std::uint64_t call = 1;; ++call) {
        SCOPED_TRACE(call);
        SetPluKeys(PluKeyPair{77, 0});
        fs.FailAt(call, true);
        const bool opened = OpenDataSaveFile(site, File("BACKUP.DSV"));
        const bool fired = fs.Fired();
        fs.FailAt(0);
        if (opened) {
            EXPECT_EQ(PluKeys(), (PluKeyPair{12, 345678}));
            if (!fired) break;
            continue;
        }
        ++failures;
        EXPECT_EQ(PluKeys(), (PluKeyPair{77, 0}));
    }
    EXPECT_GT(failures, 0);
}

// The store shares its ".mdb" database with another copy of Varnel. The question of the scale whose
// keyboard takes the file's presets comes before the database changes: the other copy's writes go
// through while it waits, where they failed on the open's lock.
TEST_F(DataSaveOpenCommandsTest, TheScaleIsAskedForBeforeTheChangeSoAProgramSharingTheMdbCanWrite)
{
    frame.GeneralSetup().m_multiUserAccess = 1;
    frame.GeneralSetup().m_dataSaveShowOptions = 0;
    frame.GeneralSetup().m_dataSaveOpenMode = DataSaveOpenOptionsForm::ImportCurrent;
    MakePluDatabase(File("shop.mdb"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.mdb")));
    ASSERT_TRUE(document->GetDatabase().IsShared());
    AddKeyboardScales({4, 6});
    test::WriteWholeFile(File("BACKUP.DSV"),
                         DataSaveBytes({{"ITEM", WithLength(ItemRecord(13, 99, ""))}, {"PSET", WithLength(kPluKey42)}}));
    std::optional<bool> otherWrote;
    frame.Presets().SetPick([&](const std::vector<CScaleChoice>&) -> std::optional<std::size_t> {
        otherWrote = OtherProgramCanWrite(File("shop.mdb"));
        return 1;  // scale 6
    });

    ASSERT_TRUE(OpenDataSaveFile(site, File("BACKUP.DSV")));
    EXPECT_EQ(otherWrote, true);
    EXPECT_TRUE(HasPlu(13));
    EXPECT_EQ(PluKeys(6), (PluKeyPair{42, 0}));
}

// The user cancels the choice of the scale whose keyboard takes the file's presets: the open says so
// and changes nothing, whichever way the file was to go in: no records, no keyboard, no new database
// and no new current Data Save file.
TEST_F(DataSaveOpenCommandsTest, ACancelledScaleChoiceIsToldAndChangesNothing)
{
    AddKeyboardScales({4, 6});
    frame.Presets().SetPick([](const std::vector<CScaleChoice>&) { return std::optional<std::size_t>{}; });
    test::WriteWholeFile(File("SHOP.DSV"),
                         DataSaveBytes({{"ITEM", WithLength(ItemRecord(12, 250, ""))}, {"PSET", WithLength(kPluKey42)}}));
    struct Case {
        const char* name;
        std::optional<std::uint16_t> mode;  // none: opened without a database
        const char* database;               // open afterwards
    };
    const Case cases[] = {
        {"into the open database", DataSaveOpenOptionsForm::ImportCurrent, "back.pld"},
        {"into a new database", DataSaveOpenOptionsForm::ImportNew, "back.pld"},
        {"without a database", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"back.pld", "SHOP.pld", "SHOP.mdb"}) std::filesystem::remove(File(name));
        SetPluKeys(PluKeyPair{77, 0});
        prompt.m_ids.clear();
        MakePluDatabase(File("back.pld"), {1}, clock);
        prompt.QueueSaveName(File("SHOP.DSV"));
        if (c.mode) {
            ASSERT_TRUE(document->OpenDatabase(File("back.pld")));
            ChooseInDialog(c.mode);
            EXPECT_FALSE(OnOpenDataSave(site));
        } else {
            EXPECT_FALSE(OnOpenDataSaveNoDocument(site));
        }
        EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{kMsgNoPresetKeyboardChosen});
        EXPECT_EQ(document->GetPathName(), *c.database == '\0' ? "" : File(c.database));
        EXPECT_FALSE(HasPlu(12));
        EXPECT_FALSE(std::filesystem::exists(File("SHOP.pld")));
        EXPECT_FALSE(std::filesystem::exists(File("SHOP.mdb")));
        EXPECT_EQ(PluKeys(), (PluKeyPair{77, 0}));
        EXPECT_EQ(PluKeys(6), std::nullopt);
        EXPECT_EQ(frame.GetCurrentDataSaveFile(), "");
        document->CloseDatabase();
    }
}

// Another program put a copy of the open ".pld" file in its place, so the store refuses the file's
// PLUs: the open fails with 61246 and the store's words, where it answered as opened with the rest of
// the section passed over, and the file does not become the current Data Save file.
TEST_F(DataSaveOpenCommandsTest, AFileWhosePlusTheStoreRefusesIsNotOpened)
{
    MakePluDatabase(File("shop.pld"), {1}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    frame.GeneralSetup().m_dataSaveShowOptions = 0;
    frame.GeneralSetup().m_dataSaveOpenMode = DataSaveOpenOptionsForm::ImportCurrent;
    ReplaceByRename(File("shop.pld"), test::ReadWholeFile(File("shop.pld")));

    EXPECT_FALSE(OpenDataSaveFile(site, File("SHOP.DSV")));
    ASSERT_FALSE(prompt.m_ids.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgDatabaseError);
    EXPECT_NE(prompt.m_texts.back().find('\n'), std::string::npos) << "the store's words beneath: " << prompt.m_texts.back();
    EXPECT_FALSE(HasPlu(12));
    EXPECT_FALSE(HasPlu(13));
    EXPECT_EQ(frame.GetCurrentDataSaveFile(), "");
}

// Another program's rule on the ".mdb" refuses any change of PLU 12: the file's PLU 12 goes alone, and
// its PLU 13 is kept, in memory and in the file. The open says so with 61246 and the store's words,
// and the file, not loaded whole, does not become the current Data Save file.
TEST_F(DataSaveOpenCommandsTest, ARecordTheStoreRefusesGoesAloneAndTheRestOfTheFileIsKept)
{
    MakePluDatabase(File("shop.mdb"), {12}, clock);
    RefuseChangesOfRow(File("shop.mdb"), "Plus", "Plu_No", 12);
    ASSERT_TRUE(document->OpenDatabase(File("shop.mdb")));
    const std::int32_t before = PriceOf(12);
    frame.GeneralSetup().m_dataSaveShowOptions = 0;
    frame.GeneralSetup().m_dataSaveOpenMode = DataSaveOpenOptionsForm::ImportCurrent;
    frame.GeneralSetup().m_overwriteExisting = 1;

    EXPECT_FALSE(OpenDataSaveFile(site, File("SHOP.DSV")));
    ASSERT_FALSE(prompt.m_ids.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgDatabaseError);
    EXPECT_NE(prompt.m_texts.back().find("another program refuses row 12"), std::string::npos) << prompt.m_texts.back();
    EXPECT_EQ(frame.GetCurrentDataSaveFile(), "");
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "the file as the next open finds it" : "memory");
        EXPECT_EQ(PriceOf(12), before);
        EXPECT_EQ(PriceOf(13), 99);
        document->CloseDatabase();
        ASSERT_TRUE(document->OpenDatabase(File("shop.mdb")));
    }
}

// Opened without a database no options are asked for: the general setup's rule holds, not the choice
// an earlier open left in the frame.
TEST_F(DataSaveOpenCommandsTest, WithoutADatabaseTheGeneralSetupsSameNumberRuleHolds)
{
    MakePluDatabase(File("SHOP.mdb"), {12}, clock);
    frame.SetDataSaveOpenChoice({DataSaveOpenOptionsForm::ImportCurrent, true});
    for (const bool savedRule : {false, true}) {
        frame.GeneralSetup().m_overwriteExisting = savedRule ? 1 : 0;
        prompt.QueueSaveName(File("SHOP.DSV"));
        ASSERT_TRUE(OnOpenDataSaveNoDocument(site)) << savedRule;
        EXPECT_EQ(PriceOf(12), savedRule ? 250 : 1200) << savedRule;
        EXPECT_EQ(PriceOf(13), 99) << savedRule;
        document->CloseDatabase();
    }
}

TEST_F(DataSaveOpenCommandsTest, WithoutTheOptionsShownTheGeneralSetupsModeIsUsed)
{
    frame.GeneralSetup().m_dataSaveShowOptions = 0;
    frame.GeneralSetup().m_dataSaveOpenMode = DataSaveOpenOptionsForm::ImportCurrent;
    MakePluDatabase(File("back.pld"), {1}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("back.pld")));
    ChooseInDialog(DataSaveOpenOptionsForm::OpenOnly);

    EXPECT_TRUE(OpenDataSaveFile(site, File("SHOP.DSV")));
    EXPECT_EQ(m_optionDialogs, 0);
    EXPECT_TRUE(HasPlu(12));
    EXPECT_TRUE(HasPlu(1));
}

TEST_F(DataSaveOpenCommandsTest, ANewDatabaseKeepsTheFileOfItsNameAsADatedBackupFirst)
{
    MakePluDatabase(File("SHOP.pld"), {7, 8}, clock);
    MakePluDatabase(File("back.pld"), {1}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("back.pld")));
    ChooseInDialog(DataSaveOpenOptionsForm::ImportNew);

    ASSERT_TRUE(OpenDataSaveFile(site, File("SHOP.DSV")));
    EXPECT_EQ(document->GetPathName(), File("SHOP.pld"));
    EXPECT_TRUE(HasPlu(12));
    EXPECT_FALSE(HasPlu(7));
    document->CloseDatabase();
    ASSERT_TRUE(document->OpenDatabase(BackupOf(File("SHOP.pld"))));
    EXPECT_TRUE(HasPlu(7));
    EXPECT_TRUE(HasPlu(8));
}

// A kill amid a change of forty PLUs left half of them changed in the file of the new database's name,
// with the journal that undoes the change beside it: its backup holds it as it was before the change.
TEST_F(DataSaveOpenCommandsTest, TheBackupOfAFileAKillLeftHalfChangedHoldsItAsBefore)
{
    std::vector<std::uint32_t> plus;
    for (std::uint32_t plu = 1; plu <= 40; ++plu) plus.push_back(plu);
    MakePluDatabase(File("SHOP.pld"), plus, clock);
    MakePluDatabase(File("back.pld"), {1}, clock);
    const std::string before = test::ReadWholeFile(File("SHOP.pld"));
    test::KillChangeOfEveryRecord(File("SHOP.pld"), 2);
    ASSERT_NE(test::ReadWholeFile(File("SHOP.pld")), before);
    ASSERT_TRUE(document->OpenDatabase(File("back.pld")));
    ChooseInDialog(DataSaveOpenOptionsForm::ImportNew);

    ASSERT_TRUE(OpenDataSaveFile(site, File("SHOP.DSV")));
    EXPECT_TRUE(test::ReadWholeFile(BackupOf(File("SHOP.pld"))) == before) << "the backup holds part of the change";
}

// The database of the new one's name may be the one open, whose journal this program holds: its backup
// holds its last change.
TEST_F(DataSaveOpenCommandsTest, TheOpenDatabaseOfTheNewOnesNameIsBackedUpWithItsLastChange)
{
    MakePluDatabase(File("SHOP.pld"), {7}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("SHOP.pld")));
    SetPrice(7, 4321);
    ChooseInDialog(DataSaveOpenOptionsForm::ImportNew);

    ASSERT_TRUE(OpenDataSaveFile(site, File("SHOP.DSV")));
    EXPECT_FALSE(HasPlu(7));
    document->CloseDatabase();
    ASSERT_TRUE(document->OpenDatabase(BackupOf(File("SHOP.pld"))));
    EXPECT_EQ(PriceOf(7), 4321);
}

TEST_F(DataSaveOpenCommandsTest, WhenTheBackupCannotBeMadeNothingChanges)
{
    MakePluDatabase(File("SHOP.pld"), {7}, clock);
    MakePluDatabase(File("back.pld"), {1}, clock);
    test::WriteWholeFile(frame.GetBackupDirectory(), "a file where the backup directory would be");
    const std::string before = test::ReadWholeFile(File("SHOP.pld"));
    ASSERT_TRUE(document->OpenDatabase(File("back.pld")));
    ChooseInDialog(DataSaveOpenOptionsForm::ImportNew);

    EXPECT_FALSE(OpenDataSaveFile(site, File("SHOP.DSV")));
    EXPECT_EQ(prompt.m_ids, (std::vector<MessageId>{kMsgFileOpenError}));
    EXPECT_EQ(document->GetPathName(), File("back.pld"));
    EXPECT_TRUE(HasPlu(1));
    EXPECT_TRUE(test::ReadWholeFile(File("SHOP.pld")) == before);
}

TEST_F(DataSaveOpenCommandsTest, TheMdbFormatOfTheOpenDatabaseNamesTheNewOne)
{
    ASSERT_TRUE(document->OpenDatabase(File("back.mdb")));
    ChooseInDialog(DataSaveOpenOptionsForm::ImportNew);

    EXPECT_TRUE(OpenDataSaveFile(site, File("SHOP.DSV")));
    EXPECT_EQ(document->GetPathName(), File("SHOP.mdb"));
    EXPECT_TRUE(HasPlu(13));
}

TEST_F(DataSaveOpenCommandsTest, WithoutADatabaseTheFilesMdbDatabaseOpensWithItsRecords)
{
    prompt.QueueSaveName(std::nullopt);
    EXPECT_FALSE(OnOpenDataSaveNoDocument(site));
    EXPECT_FALSE(document->IsDatabaseOpen());

    prompt.QueueSaveName(File("SHOP.DSV"));
    EXPECT_TRUE(OnOpenDataSaveNoDocument(site));
    EXPECT_EQ(document->GetPathName(), File("SHOP.mdb"));
    EXPECT_TRUE(HasPlu(12));
    EXPECT_EQ(m_optionDialogs, 0);
}

}  // namespace
}  // namespace varnel::test
