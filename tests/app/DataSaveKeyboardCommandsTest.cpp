// The keyboard presets of Data Save and QD47FD files through the document's commands, into and from
// real databases in a temporary site. "Import QD47FD" puts the files' presets into the keyboard the
// user picks whatever the same-number choice says of the records (behind master units the pick asks
// before it takes a keyboard the list holds); every pick comes before the database is locked or a
// file is written, and a cancelled pick, or an import the store keeps none of, leaves the keyboards
// and the files as they were. A keyboard the presets replace is kept in the site setup before its scale is
// sent it, or put back when the site setup cannot keep it.
#include "AutomationSite.h"
#include "DataSaveFixture.h"
#include "DataSaveSiteFixture.h"
#include "QueuedJobs.h"
#include "app/DataSaveOpenCommands.h"
#include "app/KeyboardCommands.h"
#include "app/SelectLinkScaleIdForm.h"
#include "comms/filelink/DataSaveOptionsForms.h"
#include "comms/filelink/FileLinkMessages.h"
#include "comms/filelink/Qd47FdSettingsForm.h"
#include "db/site/LinkRoles.h"
#include "db/store/StoreFailure.h"
#include "support/OtherProgram.h"

#include <functional>

namespace varnel::test {
namespace {

using namespace std::string_literals;

constexpr MessageId kMsgKeyboardRegistered = 61257;
constexpr MessageId kMsgLoaded = 61273;
constexpr MessageId kMsgErrorSavingSetup = 61265;
constexpr MessageId kMsgPresetsNotKept = 91191;

class DataSaveKeyboardCommandsTest : public DataSaveSiteTest {
protected:
    DataSaveKeyboardCommandsTest()
    {
        AddPluFieldDefs(frame);
        dialogs.qd47FdSettings = [this](Qd47FdSettingsForm& form) {
            form.directory = dir.Path();
            EXPECT_TRUE(form.SetFileNumber("3"));
            form.useFileData = m_useFileData;
            form.all = false;
            for (const Qd47FdSettingsForm::Box box : m_files) form.SetChecked(box, true);
            return true;
        };
        WriteWholeFile(File("ITEM.003"), WithLength(ItemRecord(13, 99, "")));
        WriteWholeFile(File("PSET.003"), WithLength(kPluKey42));
    }

    // Behind master units (default family 3) the user picks "Scale ID" 4 on link 1, as "Select HBKU
    // and Scale ID" does; a pick it keeps open (61257 answered No) the user then cancels.
    void PickUnitKeyboard4()
    {
        frame.GeneralSetup().m_defaultScaleFamily = 3;
        frame.Presets().SetUnitPick([this](bool replacing) -> std::optional<std::uint32_t> {
            const CKeyboardList unregistered;
            SelectLinkScaleIdForm form(frame.Links(), replacing ? frame.Keyboards() : unregistered,
                                       frame.GetGeneralSetup().m_defaultScaleFamily);
            if (form.Submit("4") != SelectLinkScaleIdForm::Outcome::Chosen) return std::nullopt;
            return HbkuKeyboardNumber(form.GetLinkNumber(), form.GetScaleNumber());
        });
    }

    bool Import() { return ImportQd47Fd(*document, DataSaveSiteOfFrame()); }

    bool m_useFileData = false;  // the dialog's default: "Use database PLU, msg etc."
    std::vector<Qd47FdSettingsForm::Box> m_files = {Qd47FdSettingsForm::Plus, Qd47FdSettingsForm::Presets};
};

// Keyboard 4 holds other keys. Whether the records of the database or of the files win, the files'
// presets replace the keyboard the user picked, as the import always did: the same-number choice is
// about records. Behind master units the pick itself asks (61257) before it takes the held keyboard,
// and a No there keeps it and imports nothing.
TEST_F(DataSaveKeyboardCommandsTest, TheFilesPresetsReplaceTheKeyboardTheUserPicks)
{
    AddKeyboardScales();
    MakePluDatabase(File("shop.pld"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    struct Case {
        const char* name;
        bool masterUnits;
        bool useFileData;
        MessageAnswer replaceHeld;  // the answer to 61257
        bool imported;
    };
    const Case cases[] = {
        {"one scale, the database's records", false, false, MessageAnswer::Yes, true},
        {"one scale, the files' records", false, true, MessageAnswer::Yes, true},
        {"master units, the database's records", true, false, MessageAnswer::Yes, true},
        {"master units, the files' records", true, true, MessageAnswer::Yes, true},
        {"master units, the held keyboard kept", true, false, MessageAnswer::No, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.GeneralSetup().m_defaultScaleFamily = 0;
        if (c.masterUnits) PickUnitKeyboard4();
        m_useFileData = c.useFileData;
        SetPluKeys(PluKeyPair{77, 0});
        (void)document->GetPluTable()->DeleteKey(13);
        prompt.m_ids.clear();
        prompt.QueueAnswer(c.replaceHeld);

        EXPECT_EQ(Import(), c.imported);
        EXPECT_EQ(PluKeys(), (c.imported ? PluKeyPair{42, 0} : PluKeyPair{77, 0}));
        EXPECT_EQ(HasPlu(13), c.imported);
        std::vector<MessageId> told;
        if (c.masterUnits) told.push_back(kMsgKeyboardRegistered);
        told.push_back(c.imported ? kMsgLoaded : kMsgNoPresetKeyboardChosen);
        EXPECT_EQ(prompt.m_ids, told);
    }
}

// The store shares its ".mdb" database with another copy of Varnel: the unit is picked before the
// import locks the database, so the other copy's writes go through while the pick waits.
TEST_F(DataSaveKeyboardCommandsTest, TheKeyboardIsPickedBeforeTheDatabaseIsLocked)
{
    frame.GeneralSetup().m_multiUserAccess = 1;
    AddKeyboardScales();
    MakePluDatabase(File("shop.mdb"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.mdb")));
    ASSERT_TRUE(document->GetDatabase().IsShared());
    frame.GeneralSetup().m_defaultScaleFamily = 3;
    std::optional<bool> otherWrote;
    frame.Presets().SetUnitPick([&](bool) -> std::optional<std::uint32_t> {
        otherWrote = OtherProgramCanWrite(File("shop.mdb"));
        return HbkuKeyboardNumber(1, 4);
    });

    ASSERT_TRUE(Import());
    EXPECT_EQ(otherWrote, true);
    EXPECT_TRUE(HasPlu(13));
    EXPECT_EQ(PluKeys(), (PluKeyPair{42, 0}));
}

// The coupon file, read after the presets, is refused by another program's rule on its table: its
// record goes alone and the import says so in the store's words, while the PLU and the presets the
// files hold are kept.
TEST_F(DataSaveKeyboardCommandsTest, RecordsTheStoreRefusesGoAloneAndTheFilesOtherRecordsAndPresetsAreKept)
{
    AddKeyboardScales();
    SetPluKeys(PluKeyPair{77, 0});
    MakePluDatabase(File("shop.mdb"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.mdb")));
    const std::string coupons = document->GetDatabase().GetTable(8)->GetName();
    document->CloseDatabase();
    RefuseChangesOf(File("shop.mdb"), coupons);
    ASSERT_TRUE(document->OpenDatabase(File("shop.mdb")));
    WriteWholeFile(File("COUP.003"), WithLength("\x00\x03\x02\x00" "CD"s));
    m_files.push_back(Qd47FdSettingsForm::Coupons);
    m_useFileData = true;

    EXPECT_FALSE(Import());
    ASSERT_FALSE(prompt.m_ids.empty());
    EXPECT_EQ(prompt.m_ids.back(), kMsgDatabaseError);
    EXPECT_NE(prompt.m_texts.back().find("another program refuses the change"), std::string::npos)
        << prompt.m_texts.back();
    EXPECT_TRUE(HasPlu(13));
    EXPECT_EQ(PluKeys(), (PluKeyPair{42, 0}));
}

// Open (Data Save) and Import QD47FD put the files' presets into keyboard 6 in place of its own keys.
// The site setup keeps the keyboard before its scale is sent it, so a later start finds what the scale
// has. When the site setup cannot be written, the user is told after the save's own message, the
// keyboard is put back as the file holds it and the scale is told nothing; the records are stored.
TEST_F(DataSaveKeyboardCommandsTest, AReplacedKeyboardIsKeptInTheSiteSetupBeforeItsScaleIsSentIt)
{
    AddKeyboardScales({4, 6});
    for (const auto& link : frame.Links().GetLinks()) {
        link->m_enabled = true;
        for (const auto& scale : link->m_scales) scale->m_enabled = true;
    }
    frame.GeneralSetup().m_onlineComms = 1;  // the links never start: what is sent waits in their queues
    MakePluDatabase(File("shop.pld"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    WriteWholeFile(File("BACKUP.DSV"),
                   DataSaveBytes({{"ITEM", WithLength(ItemRecord(13, 99, ""))}, {"PSET", WithLength(kPluKey42)}}));
    frame.GeneralSetup().m_dataSaveShowOptions = 0;
    frame.GeneralSetup().m_dataSaveOpenMode = DataSaveOpenOptionsForm::ImportCurrent;
    frame.GeneralSetup().m_overwriteExisting = 1;
    // Keyboard 6 as a fresh frame reads it from the site setup file.
    const auto keysInFile = [this] {
        CMainFrame reloaded(dir.Path() + "/");
        EXPECT_TRUE(reloaded.LoadSiteSetup(reloaded.GetSiteSetupPath()));
        const auto keyboard = reloaded.Keyboards().Find(6);
        return keyboard ? std::optional(PluKeyPair{keyboard->m_keys[0].m_data, keyboard->m_keys[1].m_data})
                        : std::nullopt;
    };
    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"Open (Data Save)", [this] { return OpenDataSaveFile(site, File("BACKUP.DSV")); }},
        {"Import QD47FD", [this] { return Import(); }},
    };
    const std::vector<QueuedJob> sent{{SendKeyboardHeaders, 6, 6}, {SendKeyboardKeys, 6 << 16, 6 << 16 | 0xFFFF}};
    for (const Case& c : cases) {
        for (const bool saves : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (saves ? ", kept" : ", not kept"));
            SetPluKeys(PluKeyPair{77, 0}, 6);
            ASSERT_TRUE(frame.SaveSiteSetup(frame.GetSiteSetupPath()));
            frame.Links().ClearQueues(nullptr, false, false);
            (void)document->GetPluTable()->DeleteKey(13);
            prompt.m_ids.clear();
            frame.Presets().SetPick([this, saves](const std::vector<CScaleChoice>&) {
                if (!saves) fs.FailAt(1, true);        // the files are read: from here on the frame writes nothing
                return std::optional<std::size_t>{1};  // scale 6
            });

            EXPECT_EQ(c.run(), saves);
            fs.FailAt(0);
            const PluKeyPair keys = saves ? PluKeyPair{42, 0} : PluKeyPair{77, 0};
            EXPECT_EQ(PluKeys(6), keys);
            EXPECT_EQ(keysInFile(), keys);
            EXPECT_EQ(QueuedJobs(frame.Links(), 6), saves ? sent : std::vector<QueuedJob>{});
            EXPECT_TRUE(HasPlu(13));
            EXPECT_EQ(std::ranges::count(prompt.m_ids, kMsgErrorSavingSetup), saves ? 0 : 1);
            // Last, after what the import tells of its files (61273).
            if (!saves && prompt.m_ids.size() >= 2)
                EXPECT_EQ(std::vector<MessageId>(prompt.m_ids.end() - 2, prompt.m_ids.end()),
                          (std::vector<MessageId>{kMsgErrorSavingSetup, kMsgPresetsNotKept}));
        }
    }
}

// Both scales own a keyboard, so writing a file's presets asks whose: a cancelled choice is told and
// writes nothing, where the file used to be written with its presets left out.
TEST_F(DataSaveKeyboardCommandsTest, ACancelledChoiceOfTheKeyboardToWriteWritesNothing)
{
    AddKeyboardScales({4, 6});
    SetPluKeys(PluKeyPair{12, 0}, 4);
    SetPluKeys(PluKeyPair{13, 0}, 6);
    frame.Presets().SetPick([](const std::vector<CScaleChoice>&) { return std::optional<std::size_t>{}; });
    MakePluDatabase(File("shop.pld"), {12}, clock);
    ASSERT_TRUE(document->OpenDatabase(File("shop.pld")));
    const std::string current = File("BACKUP.DSV");
    WriteWholeFile(current, DataSaveBytes({{"PSET", "old presets"}, {"ITEM", "old items"}}));
    frame.SetCurrentDataSaveFile(current);
    struct Case {
        const char* name;
        std::function<bool()> run;
        std::string kept;  // a file the command would have written
    };
    const Case cases[] = {
        {"Save (Data Save)", [&] { return SaveDataSave(*document, DataSaveSiteOfFrame()); }, current},
        {"Export QD47FD", [&] { return ExportQd47Fd(*document, DataSaveSiteOfFrame()); }, File("ITEM.003")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = ReadWholeFile(c.kept);
        prompt.m_ids.clear();
        EXPECT_FALSE(c.run());
        EXPECT_EQ(prompt.m_ids.empty() ? MessageId{0} : prompt.m_ids.back(), kMsgNoPresetKeyboardToWrite);
        EXPECT_EQ(ReadWholeFile(c.kept), before);
    }
}

}  // namespace
}  // namespace varnel::test
