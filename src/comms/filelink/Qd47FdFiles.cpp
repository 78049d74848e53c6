/*
 * Moves Data Save section records between the store and QD47FD files that hold one type each.
 * Import and Export both walk kTypeOrder and keep the types that IsChosen selects and the store
 * holds. Each path comes from FileName, built from the directory, the type's name and the file
 * number. Import reads every chosen file whole, has the preset keyboards chosen, and hands the
 * batch to CDataSaveStore::Load; the messages it gathers are shown only after the load ends.
 * Export asks before overwriting, chooses the preset keyboard, then replaces each file in turn
 * from CDataSaveStore::WriteSection.
 */
#include "comms/filelink/Qd47FdFiles.h"

#include "comms/filelink/FileLinkMessages.h"
#include "comms/filelink/DataSaveIndex.h"
#include "db/store/StoreFailure.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace varnel {
namespace {

constexpr MessageId kMsgInvalidData = 61267;
constexpr MessageId kMsgExported = 61272;
constexpr MessageId kMsgLoaded = 61273;
constexpr MessageId kMsgNothingLoaded = 61275;
constexpr MessageId kMsgOverwrite = 31531;

// The order files are read and written in, so an import always hands the store its ITEM section
// first and its INGR section last.
constexpr std::uint16_t kTypeOrder[] = {DsvItems,          DsvStores,    DsvMessages, DsvPresets,
                                        DsvScrollMessages, DsvCampaigns, DsvCoupons,  DsvIngredients};

// The items-and-messages restriction is checked before `all`, so it narrows even a request for
// every type. Only then does `all` override the separate boxes.
bool IsChosen(std::uint16_t type, bool all, const Qd47FdSelection& s, bool itemsAndMessagesOnly)
{
    if (itemsAndMessagesOnly && type != DsvItems && type != DsvMessages) return false;
    if (all) return true;
    switch (type) {
    case DsvItems: return s.plus;
    case DsvStores: return s.stores;
    case DsvMessages: return s.messages;
    case DsvPresets: return s.presets;
    case DsvScrollMessages: return s.scrollMessages;
    case DsvCampaigns: return s.campaigns;
    case DsvCoupons: return s.coupons;
    // DsvIngredients, and any type not named above, follows the nutrition box.
    default: return s.nutrition;
    }
}

// The directory must already end in '/' when it is not empty. A file number of 7 gives the suffix
// ".007".
std::string FileName(const std::string& directory, std::uint16_t type, unsigned fileNumber)
{
    return directory + std::string(DataSaveTypeName(type)) + FormatText(".%03.3d", static_cast<int>(fileNumber));
}

// Only the characters from nameStart on are lowered, so the directory part keeps its case. With
// nameStart at the end of "/disk/" the path "/disk/ITEM.001" becomes "/disk/item.001".
std::string Lowered(std::string path, std::size_t nameStart)
{
    for (std::size_t i = nameStart; i < path.size(); ++i)
        path[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
    return path;
}

// The whole file; none when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWhole(IFileSystem& fs, const std::string& path)
{
    auto file = fs.Open(path, FileAccess::Read, FileShare::DenyWrite);
    if (!file) return std::nullopt;
    const auto length = (*file)->Length();
    // A file whose length cannot be found is treated like one that cannot be opened.
    if (!length) return std::nullopt;
    std::vector<std::uint8_t> bytes(*length);
    if (!ReadExact(**file, bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

}  // namespace

CDataSaveStore::LoadOutcome CQd47FdFiles::Import(unsigned fileNumber, std::string directory, bool all,
                                                 const Qd47FdSelection& selection, bool itemsAndMessagesOnly)
{
    // Without the trailing '/', FileName would join the directory and the type name into one path
    // part. An empty directory stays empty, so the names are used as they are.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    std::vector<SectionContent> files;
    for (const std::uint16_t type : kTypeOrder) {
        if (!IsChosen(type, all, selection, itemsAndMessagesOnly) || !m_store.Holds(type)) continue;
        const std::string path = FileName(directory, type, fileNumber);
        // Files copied from a scale's diskette may have their names in small letters.
        const std::string found = m_fs.Exists(path) ? path : Lowered(path, directory.size());
        auto bytes = ReadWhole(m_fs, found);
        if (!bytes) {
            ShowMessageText(std::string(GetMessageText(kMsgFileOpenError)) + ":  <" + path + ">");
            continue;
        }
        // files keeps kTypeOrder's order, and the store loads the sections in that order.
        files.push_back({type, std::move(*bytes)});
    }
    if (files.empty()) {
        ShowMessage(kMsgNothingLoaded, MessageButtons::Ok, MessageIcon::Information);
        return CDataSaveStore::LoadOutcome::NotLoaded;
    }
    // Runs before anything is loaded, so cancelling the keyboard choice leaves the database
    // untouched.
    if (!ChoosePresetKeyboards(m_store.GetPresets(), files)) return CDataSaveStore::LoadOutcome::NotLoaded;
    // The files are one batch of the database, in which a record the store does not keep goes alone.
    // What they tell waits until it is over: nothing waits for the user while the database is locked.
    std::vector<MessageId> told;
    // Clearing the flag first means only refusals raised during this load are reported.
    m_log.SetInvalidRecordFlag(0);
    const CDataSaveStore::LoadOutcome outcome = m_store.Load(files, [&](const SectionContent& file, bool readToEnd) {
        if (!readToEnd) told.push_back(kMsgInvalidData);
        // The flag is checked after each ITEM file and cleared again, so one batch of refused PLU
        // numbers gives a single message.
        if (file.type == DsvItems && m_log.GetInvalidRecordFlag() != 0) {
            told.push_back(kMsgRecordsRefused);
            m_log.SetInvalidRecordFlag(0);
        }
    });
    // When nothing was kept, the collected messages are dropped and only the store's failure is
    // shown.
    if (outcome == CDataSaveStore::LoadOutcome::NotLoaded) {
        m_log.SetInvalidRecordFlag(0);
        ShowStoreFailure(m_store.GetDatabase());
        return outcome;
    }
    for (const MessageId message : told) ShowMessage(message);
    // A partial load shows the store's words in place of the loaded message, after any collected
    // messages.
    if (outcome == CDataSaveStore::LoadOutcome::PartlyLoaded)
        ShowStoreFailure(m_store.GetDatabase());
    else
        ShowMessage(kMsgLoaded, MessageButtons::Ok, MessageIcon::Information);
    return outcome;
}

bool CQd47FdFiles::Export(unsigned fileNumber, std::string directory, bool all, const Qd47FdSelection& selection,
                          bool itemsAndMessagesOnly)
{
    if (!directory.empty() && directory.back() != '/') directory += '/';
    std::vector<std::uint16_t> types;
    for (const std::uint16_t type : kTypeOrder)
        if (IsChosen(type, all, selection, itemsAndMessagesOnly) && m_store.Holds(type)) types.push_back(type);
    const bool anyExists = std::ranges::any_of(types, [&](std::uint16_t type) {
        return m_fs.Exists(FileName(directory, type, fileNumber));
    });
    // The user is asked only when at least one target exists already; anything but Ok ends the
    // export before a file is written.
    if (anyExists && ShowMessage(kMsgOverwrite, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok)
        return false;
    // The keyboard stays 0 when no presets are written; WriteSection still gets it for every type.
    std::uint16_t presetKeyboard = 0;
    if (std::ranges::find(types, DsvPresets) != types.end()) {
        const std::optional<std::uint16_t> chosen = m_store.ChoosePresetKeyboardToWrite();
        if (!chosen) return false;
        presetKeyboard = *chosen;
    }
    for (const std::uint16_t type : types) {
        const auto write = [&](IFile& out) { return m_store.WriteSection(type, out, presetKeyboard); };
        // The first file that cannot be written stops the loop. Files written before it stay
        // replaced.
        if (auto written = ReplaceFile(m_fs, FileName(directory, type, fileNumber), write); !written) {
            ShowMessage(kMsgFileOpenError);
            return false;
        }
    }
    ShowMessage(kMsgExported, MessageButtons::Ok, MessageIcon::Information);
    return true;
}

}  // namespace varnel
