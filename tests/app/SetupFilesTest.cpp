/*
 * Exercises CMainFrame's reading and writing of the general setup, site setup, schedule and PLU
 * range profile files, and its check for an old SETUP.DEF, in a temporary directory. Every frame
 * does its file calls through a FaultInjectingFileSystem and its waits through SteppingClock. A
 * test can therefore fail any chosen file call and see each retry's delay without sleeping, while
 * RecordingPrompt collects the message ids shown. The tests pin byte-for-byte round trips, which
 * versions each loader accepts, and that a refused or cut-short file leaves the frame as it was.
 * They also pin that a failing save leaves one whole copy, and how files held by another frame or
 * process are treated.
 */
#include "app/MainFrame.h"

#include "platform/ArchiveCollections.h"
#include "support/FaultInjectingFileSystem.h"
#include "support/FaultWalk.h"
#include "support/HaltedSave.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <vector>

namespace varnel {
namespace {

using test::FaultInjectingFileSystem;
using test::HaltedSave;
using test::ReadWholeFile;
using test::RecordingPrompt;
using test::TempDir;
using test::TempFilesBeside;
using test::WalkEveryFailingCall;
using test::WriteWholeFile;

// A clock whose waits pass at once, each one remembered with the time it lasted.
class SteppingClock final : public IClock {
public:
    std::chrono::system_clock::time_point WallNow() const override { return {}; }
    std::chrono::steady_clock::time_point MonotonicNow() const override { return m_now; }
    // Records how far the deadline lies ahead of the current time, jumps the time to the deadline
    // and asks `ready` once, so a wait returns at once with whatever the predicate says then. Two
    // retries of 1500 ms leave m_waits as {1500, 1500} and MonotonicNow 3000 ms past its start.
    bool WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&, std::chrono::steady_clock::time_point deadline,
                   const std::function<bool()>& ready) const override
    {
        m_waits.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - m_now));
        m_now = deadline;
        return ready();
    }
    mutable std::vector<std::chrono::milliseconds> m_waits;

private:
    mutable std::chrono::steady_clock::time_point m_now{};
};

// frame is declared last because members are built in declaration order and it takes dir, fs and
// clock. Moved above them, it would receive members that are not yet built.
class SetupFiles : public ::testing::Test {
protected:
    std::string Bytes(const std::string& name) const { return ReadWholeFile(dir.File(name)); }
    // A file of the archive that `write` stores.
    void WriteArchive(const std::string& name, const std::function<void(CArchive&)>& write) const
    {
        const auto bytes = SaveArchive(write);
        ASSERT_TRUE(bytes);
        WriteWholeFile(dir.File(name), std::string(bytes->begin(), bytes->end()));
    }

    TempDir dir;
    SteppingClock clock;
    FaultInjectingFileSystem fs;
    RecordingPrompt prompt;
    CMainFrame frame{dir.Path(), fs, clock};
};

// A frame with something in every list the general setup file holds.
void FillGeneralSetup(CMainFrame& frame)
{
    CGeneralSetup& setup = frame.GeneralSetup();
    setup.m_market = MarketAustralia;
    setup.m_maxPluNo = 123456;
    setup.m_defaultScaleFamily = 8;
    frame.PriceZones().SetZone(3, "North");
    frame.PriceZoneFields() = {1005, 1006};
    frame.DeptCodes().Add(std::make_unique<CDeptCode>(4, "Deli", setup.m_maxPluNo));
    auto definition = std::make_unique<CLabProp>();
    definition->m_name = "Unit Price";
    definition->m_fieldNo = 1005;
    frame.FieldDefs(FieldDefMap::Plu)[1] = std::move(definition);
    frame.LumenLink().m_port = "/dev/ttyS1";
    frame.KeyTypes().Change([](CKeyTypeDef& types) { types.m_tables[CKeyTypeDef::Type8][3] = 42; });
    frame.EMailSettings().m_to = "office@example.com";
    frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_colourNames[2] = "Red"; });
    frame.VmKeySetup().Change([](CVmKeySetup& setup) { setup.m_keyTypes[1] = std::make_unique<CVmKeyType>("PLU", 17, 1); });
    frame.SetBackupDirectory("/srv/backup");
}

TEST_F(SetupFiles, GeneralSetupWrittenReadAndWrittenAgainByteForByte)
{
    FillGeneralSetup(frame);
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    // The file opens with its version as a length byte followed by the text, here "324". The
    // version-refusal test overwrites exactly this shape.
    EXPECT_EQ(Bytes("GENSETUP.DEF").substr(0, 4), std::string("\x03" "324", 4));
    // A load completes what the frame left open (limits, derived definitions); from then on a file
    // reads and writes back unchanged.
    CMainFrame once(dir.Path(), fs, clock);
    ASSERT_TRUE(once.LoadGeneralSetup(dir.File("GENSETUP.DEF")));
    ASSERT_TRUE(once.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    const std::string first = Bytes("GENSETUP.DEF");

    CMainFrame loaded(dir.Path(), fs, clock);
    ASSERT_TRUE(loaded.LoadGeneralSetup(dir.File("GENSETUP.DEF")));
    EXPECT_TRUE(loaded.IsGeneralSetupLoaded());
    EXPECT_EQ(loaded.GetGeneralSetup().m_maxPluNo, 123456u);
    EXPECT_EQ(loaded.PriceZones().GetName(3), "North");
    EXPECT_EQ(loaded.DeptCodes().GetCount(), 1u);
    EXPECT_EQ(loaded.LumenLink().m_port, "/dev/ttyS1");
    EXPECT_EQ(loaded.KeyTypes().Get()->m_tables[CKeyTypeDef::Type8][3], 42);
    EXPECT_EQ(loaded.EMailSettings().m_to, "office@example.com");
    EXPECT_EQ(loaded.VmKeySetup().Get()->ScaleCodeOfType(1), 17);
    EXPECT_EQ(loaded.GetBackupDirectory(), "/srv/backup");
    ASSERT_TRUE(loaded.SaveGeneralSetup(dir.File("again.set")));
    EXPECT_EQ(Bytes("again.set"), first);

    struct stat status {};
    ASSERT_EQ(stat(dir.File("GENSETUP.DEF").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);  // it holds the setup and e-mail passwords
}

// A file saved with out-of-range or missing values is mended on load. The coupon limit comes back
// as 99, and the description lengths and the 60 mm label width are filled in. The RuxPrice
// definitions come back as 27 entries, and the first is checked field by field.
TEST_F(SetupFiles, AGeneralSetupLoadFillsInWhatTheFileLacksAndMendsItsLimits)
{
    frame.GeneralSetup().m_maxCouponNo = 100000000;
    frame.GeneralSetup().m_descLengths = {};
    frame.GeneralSetup().m_labelWidth60mmDots = 0;
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    CMainFrame loaded(dir.Path(), fs, clock);
    ASSERT_TRUE(loaded.LoadGeneralSetup(dir.File("GENSETUP.DEF")));
    const CGeneralSetup& setup = loaded.GetGeneralSetup();
    EXPECT_EQ(setup.m_maxCouponNo, 99u);
    EXPECT_EQ(setup.m_descLengths[3], 100);
    EXPECT_EQ(setup.m_labelWidth60mmDots, 440);
    EXPECT_EQ(setup.ToRecord()[288], 1);  // the USA flag, exactly in market 0

    const CLabPropMap& extraPrice = loaded.GetFieldDefMap(FieldDefMap::RuxPrice);
    ASSERT_EQ(extraPrice.size(), 27u);
    const CLabProp& first = *extraPrice.at(1);
    EXPECT_EQ(first.m_name, "PosCode");
    EXPECT_EQ(first.m_fieldNo, 1218);
    EXPECT_EQ(first.m_max, 255);
    EXPECT_EQ(first.m_width, 10);
}

// cut.set is the first 40 bytes of a good file. Its refused load leaves the trace alone; only the
// whole file's load empties it.
TEST_F(SetupFiles, ALoadEmptiesTheLumenTraceAndAFailedOneLeavesIt)
{
    frame.LumenLink().m_logFile = dir.File("Lumen.txt");
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    WriteWholeFile(dir.File("cut.set"), Bytes("GENSETUP.DEF").substr(0, 40));
    WriteWholeFile(dir.File("Lumen.txt"), "old trace");

    EXPECT_FALSE(frame.LoadGeneralSetup(dir.File("cut.set")));
    EXPECT_EQ(Bytes("Lumen.txt"), "old trace");
    ASSERT_TRUE(frame.LoadGeneralSetup(dir.File("GENSETUP.DEF")));
    EXPECT_TRUE(Bytes("Lumen.txt").empty());
}

// A hand-built general setup of the current layout at `version`.
void WriteCurrentLayout(CArchive& ar, const std::string& version, std::uint16_t market)
{
    const std::uint32_t number = static_cast<std::uint32_t>(std::stoul(version));
    ar << version;
    ar.WriteCount(0);  // field definitions 1000
    CGeneralSetup setup;
    setup.m_market = market;
    ar.Write(setup.ToRecord());
    ar.WriteCount(0);  // price zones
    ar.WriteCount(0);  // word list
    ar.WriteCount(0);  // text imports
    ar.WriteCount(0);  // text exports
    CQd47ComLink().Serialize(ar);
    ar.WriteCount(0);  // field definitions 1400
    ar.WriteCount(0);  // database imports
    CDeptCodeList().Serialize(ar);
    ar.WriteCount(0);  // field definitions 1600
    CLumenRs232Link().Serialize(ar);
    if (number > 305) {
        CKeyTypeDef().Serialize(ar);
        CDefLineFont().Serialize(ar);
    }
    if (number >= 323) CEMailSettings().Serialize(ar);
    if (number > 310) {
        ar.WriteCount(0);
        ar.WriteCount(0);
    }
    if (number == 324) CVmKeySetup().Serialize(ar);
    ar << "" << "/backup";
}

TEST_F(SetupFiles, EveryCurrentLayoutVersionLoadsAndOthersAreRefusedLeavingTheSetupAsItWas)
{
    for (const char* version : {"305", "310", "319", "320", "322", "323", "324"}) {
        WriteArchive("v.set", [&](CArchive& ar) { WriteCurrentLayout(ar, version, MarketSweden); });
        CMainFrame loaded(dir.Path(), fs, clock);
        EXPECT_TRUE(loaded.LoadGeneralSetup(dir.File("v.set"))) << version;
        EXPECT_EQ(loaded.GetGeneralSetup().m_market, MarketSweden) << version;
        EXPECT_EQ(loaded.GetSetupVersion(), std::stoul(version));
    }
    frame.GeneralSetup().m_market = MarketChina;
    // Each refused version goes into a valid 324 file by swapping its first four bytes, the length
    // byte and "324", for the new length byte and text. "311" keeps the size, "" leaves a single
    // zero byte, and "abc" is not a number. Each is refused with 61280, and the market and loaded
    // state stay as they were.
    for (const char* version : {"311", "321", "325", "", "abc"}) {
        WriteArchive("v.set", [&](CArchive& ar) { WriteCurrentLayout(ar, "324", MarketSweden); });
        std::string bytes = Bytes("v.set");
        bytes.replace(0, 4, std::string(1, static_cast<char>(std::string(version).size())) + version);
        WriteWholeFile(dir.File("v.set"), bytes);
        prompt.m_ids.clear();
        EXPECT_FALSE(frame.LoadGeneralSetup(dir.File("v.set"))) << version;
        EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61280}) << version;
        EXPECT_EQ(frame.GetGeneralSetup().m_market, MarketChina);
        EXPECT_FALSE(frame.IsGeneralSetupLoaded());
    }
}

// The lengths run from 3 bytes, inside the version, to one byte short of whole. Through every cut
// the frame keeps its own price zone and its Max. PLU No. of 999999, so a load changes nothing
// unless the whole file reads.
TEST_F(SetupFiles, AFileCutShortChangesNothing)
{
    FillGeneralSetup(frame);
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    const std::string whole = Bytes("GENSETUP.DEF");
    CMainFrame other(dir.Path(), fs, clock);
    other.PriceZones().SetZone(9, "Kept");
    for (std::size_t length : {std::size_t{3}, std::size_t{40}, whole.size() / 2, whole.size() - 1}) {
        WriteWholeFile(dir.File("cut.set"), whole.substr(0, length));
        EXPECT_FALSE(other.LoadGeneralSetup(dir.File("cut.set"))) << length;
        EXPECT_EQ(other.PriceZones().GetName(9), "Kept");
        EXPECT_EQ(other.GetGeneralSetup().m_maxPluNo, 999999u);
    }
}

// A version 200 file holds only the field definition map and a 370-byte record with the market at
// byte 160. The load warns with 61399, keeps the market, sets nutrition in use and fills the
// Production map with the six field numbers checked below.
TEST_F(SetupFiles, AVersion200FileIsConvertedAndTheUserWarned)
{
    WriteArchive("old.set", [](CArchive& ar) {
        ar << "200";
        CLabPropMap defs;
        for (std::uint16_t field : {1005, 1044, 1049}) {
            auto definition = std::make_unique<CLabProp>();
            definition->m_fieldNo = field;
            defs[static_cast<std::uint16_t>(defs.size() + 1)] = std::move(definition);
        }
        SerializeMapWordToOb(ar, defs);
        std::vector<std::uint8_t> old(370);
        old[160] = MarketThailand;
        ar.Write(old);
    });
    ASSERT_TRUE(frame.LoadGeneralSetup(dir.File("old.set")));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61399});
    EXPECT_EQ(frame.GetGeneralSetup().m_market, MarketThailand);
    EXPECT_EQ(frame.GetGeneralSetup().m_nutritionInUse, 1);
    std::vector<std::uint16_t> moved;
    for (const auto& [key, definition] : frame.GetFieldDefMap(FieldDefMap::Production))
        moved.push_back(definition->m_fieldNo);
    EXPECT_EQ(moved, (std::vector<std::uint16_t>{1600, 1605, 1606, 1607, 1608, 1609}));
}

// Keyboard 3, a PLU range and one preset of each keyboard family are saved, loaded by a second
// frame and saved again byte for byte. The range 100 to 200 is what makes PLU 150 not allowed
// after the load.
TEST_F(SetupFiles, SiteSetupRoundTripsAndVersion300CopiesKeyboardThree)
{
    frame.Keyboard(3).m_sysType = 12;
    frame.Keyboard(3).m_keys[7].m_keyText = "Apples";
    frame.Access().m_activePluRanges.AddRange(100, 200, "hidden");
    FamilyKeyboards& presets = frame.PresetKeyboards();
    presets.memo.SetKeyboard(4, std::make_unique<CMemoKeyboard>(MarketTaiwan));
    presets.index.SetKeyboard(5, std::make_unique<CIndexKeyboard>());
    auto tarn = std::make_unique<CTarnKeyboard>();
    tarn->m_pages[2].m_firstName = "Deli";
    presets.tarn.SetKeyboard(6, std::move(tarn));
    auto vm = std::make_unique<CVmKeyboard>();
    CVmKey key;
    key.m_keyNo = 99;
    vm->SetKey(key);
    presets.vm.SetKeyboard(7, std::move(vm));
    ASSERT_TRUE(frame.SaveSiteSetup(dir.File("SITESETUP.DEF")));
    const std::string first = Bytes("SITESETUP.DEF");
    EXPECT_EQ(first.substr(0, 4), std::string("\x7F\x01\x00\x00", 4));

    CMainFrame loaded(dir.Path(), fs, clock);
    ASSERT_TRUE(loaded.LoadSiteSetup(dir.File("SITESETUP.DEF")));
    EXPECT_EQ(loaded.Keyboard(3).m_keys[7].m_keyText, "Apples");
    EXPECT_FALSE(loaded.IsPluNumberAllowed(150));
    const FamilyKeyboards& back = loaded.PresetKeyboards();
    ASSERT_NE(back.memo.Find(4), nullptr);
    EXPECT_EQ(back.memo.Find(4)->m_keys.size(), 56u);
    EXPECT_NE(back.index.Find(5), nullptr);
    ASSERT_NE(back.tarn.Find(6), nullptr);
    EXPECT_EQ(back.tarn.Find(6)->m_pages[2].m_firstName, "Deli");
    ASSERT_NE(back.vm.Find(7), nullptr);
    EXPECT_NE(back.vm.Find(7)->Find(99), nullptr);
    ASSERT_TRUE(loaded.SaveSiteSetup(dir.File("again.sit")));
    EXPECT_EQ(Bytes("again.sit"), first);

    // A file whose keyboards are cut short is refused whole: the frame keeps what it had.
    WriteWholeFile(dir.File("short.sit"), first.substr(0, first.find("CVmKeyboard") + 16));
    EXPECT_FALSE(loaded.LoadSiteSetup(dir.File("short.sit")));
    EXPECT_EQ(loaded.PresetKeyboards().tarn.Find(6)->m_pages[2].m_firstName, "Deli");

    // The same objects in a version-300 file: no user profiles and no keyboard 2.
    WriteArchive("old.sit", [&](CArchive& ar) {
        ar << std::uint32_t{300};
        frame.Links().Serialize(ar);
        frame.Operators().Serialize(ar);
        frame.Departments().Serialize(ar);
        frame.Access().m_users.Serialize(ar);
        frame.EventLog().Serialize(ar);
        frame.Keyboards().Serialize(ar);
        frame.Keyboard(1).Serialize(ar);
        frame.Keyboard(3).Serialize(ar);
        frame.Keyboard(4).Serialize(ar);
        frame.Access().m_activePluRanges.Serialize(ar);
    });
    CMainFrame old(dir.Path(), fs, clock);
    old.UserProfiles().Add(std::make_unique<CUserSetup>());
    ASSERT_TRUE(old.LoadSiteSetup(dir.File("old.sit")));
    // The version-300 file has no keyboard 2, so the load fills it from keyboard 3. The user
    // profile this frame had beforehand is gone after the load.
    EXPECT_EQ(old.Keyboard(2).m_sysType, 12);
    EXPECT_EQ(old.Keyboard(2).m_keys[7].m_keyText, "Apples");
    EXPECT_EQ(old.UserProfiles().GetCount(), 0u);
}

TEST_F(SetupFiles, SiteSetupKeepsTheImagesAndRefusesOneThatIsNoBitmap)
{
    for (const std::uint16_t number : {4, 12})
        frame.Images().SetImage(test::MakeImage(number, "Logo " + std::to_string(number), {.width = 135, .height = 49},
                                                number == 4));
    ASSERT_TRUE(frame.SaveSiteSetup(dir.File("SITESETUP.DEF")));
    const std::string saved = Bytes("SITESETUP.DEF");

    CMainFrame loaded(dir.Path(), fs, clock);
    ASSERT_TRUE(loaded.LoadSiteSetup(dir.File("SITESETUP.DEF")));
    ASSERT_EQ(loaded.Images().GetCount(), 2u);
    EXPECT_EQ(loaded.Images().Find(12)->m_name, "Logo 12");
    EXPECT_TRUE(loaded.Images().Find(4)->IsPacked());
    EXPECT_FALSE(loaded.Images().Find(12)->IsPacked());
    ASSERT_TRUE(loaded.SaveSiteSetup(dir.File("again.sit")));
    EXPECT_EQ(Bytes("again.sit"), saved);

    // Image 12's bitmap, stored plain, loses its "BM": the file is refused and nothing changes.
    std::string bad = saved;
    // Image 4 was made packed and image 12 plain. The first "BM" after image 12's name is the
    // start of its plain bitmap, and image 4's data is left alone.
    bad[bad.find("BM", bad.find("Logo 12"))] = 'X';
    WriteWholeFile(dir.File("bad.sit"), bad);
    EXPECT_FALSE(loaded.LoadSiteSetup(dir.File("bad.sit")));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61284});
    EXPECT_EQ(loaded.Images().GetCount(), 2u);
}

// The file is opened DenyWrite in this same process and held until the test ends. The save fails
// after exactly one 1500 ms wait, shows 61265 and leaves the file's bytes as they were.
TEST_F(SetupFiles, ASaveAgainstAFileHeldElsewhereTriesTwiceAndLeavesItAsItWas)
{
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    const std::string before = Bytes("GENSETUP.DEF");
    auto held = RealFileSystem().Open(dir.File("GENSETUP.DEF"), FileAccess::ReadWrite, FileShare::DenyWrite);
    ASSERT_TRUE(held);
    frame.GeneralSetup().m_maxPluNo = 5;
    EXPECT_FALSE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    EXPECT_EQ(clock.m_waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1500)});
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61265});
    EXPECT_EQ(Bytes("GENSETUP.DEF"), before);
}

// Another process holds the file open, as a second instance of the program would, until told to end.
class OtherProcessHolding {
public:
    // The pipes are made before fork, so both processes share them. The child opens the file
    // DenyWrite, reports '1' or '0', and blocks reading until the parent writes. It then leaves
    // with _exit, so it runs no atexit handlers or stdio flushes inherited from the parent. The
    // parent blocks until the report arrives, so Holding is settled when the constructor returns.
    explicit OtherProcessHolding(const std::string& path)
    {
        if (pipe(m_toChild) != 0 || pipe(m_fromChild) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            auto held = RealFileSystem().Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
            const char ready = held ? '1' : '0';
            char done = 0;
            if (write(m_fromChild[1], &ready, 1) == 1) (void)read(m_toChild[0], &done, 1);
            _exit(0);
        }
        char ready = 0;
        m_holding = read(m_fromChild[0], &ready, 1) == 1 && ready == '1';
    }
    // The written byte ends the child's read. waitpid then waits until the child has exited, and
    // its hold on the file is gone, before the pipes are closed.
    ~OtherProcessHolding()
    {
        const char done = 'x';
        if (write(m_toChild[1], &done, 1) == 1) waitpid(m_pid, nullptr, 0);
        for (int fd : {m_toChild[0], m_toChild[1], m_fromChild[0], m_fromChild[1]}) close(fd);
    }
    OtherProcessHolding(const OtherProcessHolding&) = delete;
    OtherProcessHolding& operator=(const OtherProcessHolding&) = delete;
    bool Holding() const { return m_holding; }

private:
    int m_toChild[2]{-1, -1};
    int m_fromChild[2]{-1, -1};
    pid_t m_pid = -1;
    bool m_holding = false;
};

// Both commands meet the other process's hold, and each makes one 1500 ms wait. The save shows
// 61265, and the load shows a text message with id 0 that starts with the error line. The file
// keeps its bytes, and the frame keeps the unsaved 5 because the failed load takes nothing.
TEST_F(SetupFiles, AnotherProcessHoldingTheFileKeepsBothLoadAndSaveOff)
{
    ASSERT_TRUE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    const std::string before = Bytes("GENSETUP.DEF");
    const OtherProcessHolding other(dir.File("GENSETUP.DEF"));
    ASSERT_TRUE(other.Holding());

    frame.GeneralSetup().m_maxPluNo = 5;
    EXPECT_FALSE(frame.SaveGeneralSetup(dir.File("GENSETUP.DEF")));
    EXPECT_FALSE(frame.LoadGeneralSetup(dir.File("GENSETUP.DEF")));
    const auto retry = std::chrono::milliseconds(1500);
    EXPECT_EQ(clock.m_waits, (std::vector<std::chrono::milliseconds>{retry, retry}));
    ASSERT_EQ(prompt.m_ids, (std::vector<MessageId>{61265, 0}));
    EXPECT_EQ(prompt.m_texts[1].rfind("Error loading setup file [" + dir.File("GENSETUP.DEF") + "]", 0), 0u);
    EXPECT_EQ(Bytes("GENSETUP.DEF"), before);
    EXPECT_EQ(frame.GetGeneralSetup().m_maxPluNo, 5u);
}

// Saves of the setup and schedule files killed midway leave their temporary files; loading the files
// again removes them, and the event log, once the site setup has given it its settings, says how many.
TEST_F(SetupFiles, LoadingRemovesWhatKilledSavesOfTheSetupAndScheduleFilesLeft)
{
    const std::string general = dir.File("GENSETUP.DEF");
    const std::string site = dir.File("SITESETUP.DEF");
    const std::string schedule = dir.File("day.sch");
    // These event-log settings travel in the site setup saved below, so the loader later logs to
    // events.log.
    frame.EventLog().LoggingOn = 1;
    frame.EventLog().LogGeneral = 1;
    frame.EventLog().LogFile = dir.File("events.log");
    ASSERT_TRUE(frame.SaveGeneralSetup(general));
    ASSERT_TRUE(frame.SaveSiteSetup(site));
    ASSERT_TRUE(frame.SaveSchedule(schedule));
    frame.CloseScheduleFile();
    struct File {
        std::string path;
        std::size_t kills;
        bool (CMainFrame::*save)(const std::string&);
    } const files[] = {{general, 2, &CMainFrame::SaveGeneralSetup},
                       {site, 3, &CMainFrame::SaveSiteSetup},
                       {schedule, 2, &CMainFrame::SaveSchedule}};
    for (const File& file : files) {
        for (std::size_t kill = 0; kill < file.kills; ++kill) {
            HaltedSave save([&](IFileSystem& saving) {
                // Each halted save uses a frame of its own over the halting file system, so the
                // fixture's frame stays out of it.
                CMainFrame other{dir.Path(), saving, clock};
                return (other.*file.save)(file.path);
            });
            ASSERT_TRUE(save.Halted()) << file.path;
            save.Kill();
        }
        ASSERT_EQ(TempFilesBeside(file.path), file.kills);
    }

    CMainFrame loader{dir.Path(), fs, clock};
    ASSERT_TRUE(loader.LoadGeneralSetup(general));
    ASSERT_TRUE(loader.LoadSiteSetup(site));
    bool inUse = false;
    ASSERT_EQ(loader.LoadSchedule(schedule, inUse, false), 0u);
    const std::string log = Bytes("events.log");
    for (const File& file : files) {
        EXPECT_EQ(TempFilesBeside(file.path), 0u) << file.path;
        const std::string line = "Removed " + std::to_string(file.kills) +
                                 " temporary file(s) that interrupted saves of " + file.path + " left behind";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

// For each file, `before` is the path's bytes and `after` is the same save's bytes with Max. PLU
// No. 2 and one more PLU range, written to new.tmp. Each walked fault must leave the path holding
// one of the two whole. Once no fault fires, the save must succeed and the walk ends. After a
// faulted run the old bytes are put back, so the next run starts from `before`.
TEST_F(SetupFiles, EveryFileCallOfASaveThatFailsLeavesTheOldFileWhole)
{
    struct Save {
        const char* file;
        bool (CMainFrame::*save)(const std::string&);
    };
    for (const Save save : {Save{"GENSETUP.DEF", &CMainFrame::SaveGeneralSetup},
                            Save{"SITESETUP.DEF", &CMainFrame::SaveSiteSetup},
                            Save{"day.sch", &CMainFrame::SaveSchedule}}) {
        const std::string path = dir.File(save.file);
        frame.GeneralSetup().m_maxPluNo = 1;
        ASSERT_TRUE((frame.*save.save)(path));
        frame.CloseScheduleFile();
        const std::string before = Bytes(save.file);
        frame.GeneralSetup().m_maxPluNo = 2;
        frame.Access().m_activePluRanges.AddRange(7, 8, "new");
        ASSERT_TRUE((frame.*save.save)(dir.File("new.tmp")));
        frame.CloseScheduleFile();
        const std::string after = Bytes("new.tmp");
        SCOPED_TRACE(save.file);
        WalkEveryFailingCall(
            [&](std::uint64_t n, bool persistent) {
                fs.FailAt(n, persistent);
                prompt.m_ids.clear();
                const bool saved = (frame.*save.save)(path);
                const bool fired = fs.Fired();
                fs.FailAt(0);
                frame.CloseScheduleFile();
                const std::string now = Bytes(save.file);
                EXPECT_TRUE(now == before || now == after);
                if (!fired) {
                    EXPECT_TRUE(saved);
                    return false;
                }
                // A save whose new file stood in place before a later step failed reports the failure too.
                if (saved) EXPECT_EQ(now, after);
                else EXPECT_EQ(prompt.m_ids.size(), 1u);
                WriteWholeFile(path, before);
                return true;
            },
            500, {true});
    }
}

// The schedule's header has the same length-and-text shape, here "202". While this frame holds the
// file, another frame's load is turned away with 61387 and inUse set, and nothing reaches the
// prompt.
TEST_F(SetupFiles, TheScheduleFileStaysLockedAndRefusesOtherVersions)
{
    const std::string path = dir.File("day.sch");
    ASSERT_TRUE(frame.SaveSchedule(path));
    EXPECT_EQ(Bytes("day.sch").substr(0, 4), std::string("\x03" "202", 4));
    EXPECT_TRUE(frame.IsScheduleFileOpen());

    CMainFrame other(dir.Path(), fs, clock);
    bool inUse = false;
    EXPECT_EQ(other.LoadSchedule(path, inUse, false), 61387u);
    EXPECT_TRUE(inUse);
    EXPECT_TRUE(prompt.m_ids.empty());
    // Nor does another instance save over it: the file stays the one this frame holds.
    const auto fileId = [&path] {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_ino : ino_t{0};
    };
    const ino_t held = fileId();
    EXPECT_FALSE(other.SaveSchedule(path));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61366});
    EXPECT_EQ(fileId(), held);
    EXPECT_FALSE(other.IsScheduleFileOpen());
    prompt.m_ids.clear();

    frame.CloseScheduleFile();
    // Once the first frame closes the file, the other frame loads it and holds it itself, hence
    // its close below.
    EXPECT_EQ(other.LoadSchedule(path, inUse, true), 0u);
    EXPECT_FALSE(inUse);

    // A schedule without send queues after it is complete; version "200" is not.
    other.CloseScheduleFile();
    // Version 201 with one count and no send queues after it loads. The same contents under
    // version 200 are refused with 61365, which here reaches the prompt as well.
    WriteArchive("short.sch", [](CArchive& ar) {
        ar << "201";
        ar.WriteCount(0);
    });
    EXPECT_EQ(other.LoadSchedule(dir.File("short.sch"), inUse, true), 0u);
    WriteArchive("old.sch", [](CArchive& ar) {
        ar << "200";
        ar.WriteCount(0);
    });
    EXPECT_EQ(other.LoadSchedule(dir.File("old.sch"), inUse, true), 61365u);
    EXPECT_FALSE(other.IsScheduleFileOpen());
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61365});
}

// While a save writes the schedule's new version, no other instance takes the file: neither the one
// the frame holds since its last save nor the file at a new name. Afterwards the frame holds the new
// file alone, and a schedule saved under a new name lets its old file go.
TEST_F(SetupFiles, AScheduleSaveKeepsTheFileLockedWhileItWrites)
{
    // day.sch is saved twice, first creating it and then writing it again while held, and the
    // existing night.sch is saved once. After a write call, the probe tries to open the path
    // DenyWrite. takenWhileWritten must be false rather than empty, so the probe must have run,
    // and its handle is a temporary that holds nothing afterwards.
    const std::string held = dir.File("day.sch");
    const std::string other = dir.File("night.sch");
    WriteWholeFile(other, "another schedule");
    const auto takenByAnother = [](const std::string& path) {
        return static_cast<bool>(RealFileSystem().Open(path, FileAccess::ReadWrite, FileShare::DenyWrite));
    };
    for (const std::string& path : {held, held, other}) {
        SCOPED_TRACE(path);
        std::optional<bool> takenWhileWritten;
        fs.After(FaultInjectingFileSystem::FileCall::Write, [&] { takenWhileWritten = takenByAnother(path); });
        ASSERT_TRUE(frame.SaveSchedule(path));
        EXPECT_EQ(takenWhileWritten, false);
        EXPECT_FALSE(takenByAnother(path));
    }
    // After the save under night.sch, the frame has let day.sch go.
    EXPECT_TRUE(takenByAnother(held));
}

// A profile headed by 331 is refused with 61280, the same id as a refused general setup version,
// and the one range stays. The saved profile's header is pinned, and a missing file gives 61283.
TEST_F(SetupFiles, PluRangeProfilesOfAnotherVersionAreRefusedLeavingTheRangesAsTheyWere)
{
    frame.Access().m_activePluRanges.AddRange(10, 20, "");
    WriteArchive("user.prf", [](CArchive& ar) {
        ar << std::uint32_t{331};
        ar.WriteCount(0);
    });
    EXPECT_FALSE(frame.LoadPluRangeProfile(dir.File("user.prf")));
    EXPECT_EQ(prompt.m_ids, std::vector<MessageId>{61280});
    EXPECT_EQ(frame.Access().m_activePluRanges.GetCount(), 1u);

    ASSERT_TRUE(frame.SavePluRangeProfile(dir.File("user.prf")));
    EXPECT_EQ(Bytes("user.prf").substr(0, 4), std::string("\x4A\x01\x00\x00", 4));
    EXPECT_FALSE(frame.LoadPluRangeProfile(dir.File("missing.prf")));
    EXPECT_EQ(prompt.m_ids.back(), 61283u);
}

// With no SETUP.DEF there is no question and no result. With one, 31499 asks, and 31500 or 31501
// follows the answer. The file becomes SETUP.DEF.OLD either way, and only Yes gives a result.
TEST_F(SetupFiles, AnOldSetupFileIsRenamedAndUsedOnlyWhenTheUserSaysSo)
{
    EXPECT_FALSE(frame.CheckOldSetupFile());
    EXPECT_TRUE(prompt.m_ids.empty());
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        WriteWholeFile(dir.File("SETUP.DEF"), "old");
        prompt.m_ids.clear();
        prompt.QueueAnswer(answer);
        const auto used = frame.CheckOldSetupFile();
        EXPECT_EQ(used.has_value(), answer == MessageAnswer::Yes);
        EXPECT_EQ(prompt.m_ids,
                  (std::vector<MessageId>{31499, answer == MessageAnswer::Yes ? MessageId{31500} : MessageId{31501}}));
        EXPECT_EQ(Bytes("SETUP.DEF.OLD"), "old");
        EXPECT_FALSE(fs.Exists(dir.File("SETUP.DEF")));
    }
}

}  // namespace
}  // namespace varnel
