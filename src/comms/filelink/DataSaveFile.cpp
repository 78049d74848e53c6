/*
 * Reads, loads, rewrites and receives Data Save files. A load reads the importable sections into
 * memory through the file's index, and the user chooses preset keyboards before the store
 * batch-loads them. A rewrite walks the old index, writing the sections the store holds from the
 * database and copying the rest in 1024-byte pieces. It then writes a new index, all into a
 * replacement file. Messages are shown where each failure happens, and the comms status records
 * which file is current.
 */
#include "comms/filelink/DataSaveFile.h"

#include "comms/filelink/FileLinkMessages.h"
#include "comms/filelink/DataSaveIndex.h"
#include "db/store/StoreFailure.h"
#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

#include <algorithm>
#include <vector>

namespace varnel {
namespace {

constexpr std::size_t kCopyPiece = 1024;
constexpr std::string_view kReceivedName = "backup1.dsv";
constexpr std::string_view kDataSaveFilter = "Data Save (*.dsv) |*.dsv|All Files (*.*)|*.*||";

Result<std::vector<std::uint8_t>> ReadRange(IFile& file, std::uint64_t from, std::uint64_t to)
{
    // Expects `to` not below `from`; the whole range is read in one piece, or the call fails.
    std::vector<std::uint8_t> bytes(to - from);
    if (auto seek = file.Seek(from); !seek) return seek.GetError();
    if (auto read = ReadExact(file, bytes.data(), bytes.size()); !read) return read.GetError();
    return bytes;
}

Result<void> CopyRange(IFile& from, std::uint64_t start, std::uint64_t end, IFile& to)
{
    for (std::uint64_t at = start; at < end; at += kCopyPiece) {
        // The last piece is cut at `end`: a 2500-byte section is copied as 1024, 1024 and 452
        // bytes.
        auto piece = ReadRange(from, at, std::min(end, at + kCopyPiece));
        if (!piece) return piece.GetError();
        if (auto written = WriteBytes(to, piece->data(), piece->size()); !written) return written;
    }
    return {};
}

// The file's index, or the message that tells why there is none.
Result<DataSaveIndex> ReadIndexOrTell(IFile& file)
{
    auto index = ReadDataSaveIndex(file, kDataSaveMaxSections);
    // A read failure and a file with no index are told apart: each gets its own message before the
    // error goes back.
    if (!index) {
        ShowMessage(kMsgFileOpenError);
        return index.GetError();
    }
    if (!*index) {
        ShowMessage(kMsgNoIndex);
        return MakeError(Errc::Corrupt, "no Data Save index");
    }
    return std::move(**index);
}

void TellNotConfirmed(const std::string& path)
{
    (void)ShowFormattedMessage(kMsgDataSaveNotConfirmed, FormatMessage(kMsgDataSaveNotConfirmed, path.c_str()),
                               MessageButtons::Ok, MessageIcon::Warning);
}

}  // namespace

std::optional<DataSaveContent> ReadDataSaveContent(IFileSystem& fs, const std::string& path, IKeyboardPresets* presets)
{
    auto file = fs.Open(path, FileAccess::Read, FileShare::DenyWrite);
    if (!file) {
        ShowMessage(kMsgFileOpenError);
        return std::nullopt;
    }
    const auto index = ReadIndexOrTell(**file);
    if (!index) return std::nullopt;
    DataSaveContent content;
    for (std::size_t i = 0; i < index->sections.size(); ++i) {
        const std::uint16_t type = index->sections[i].type;
        if (!IsImportableType(type)) continue;
        auto bytes = ReadRange(**file, index->SectionStart(i), index->SectionEnd(i));
        if (!bytes) {
            ShowMessage(kMsgFileOpenError);
            return std::nullopt;
        }
        content.push_back({type, std::move(*bytes)});
    }
    // A cancelled keyboard choice drops the whole read, before the database is touched.
    if (!ChoosePresetKeyboards(presets, content)) return std::nullopt;
    return content;
}

CDataSaveStore::LoadOutcome CDataSaveFiles::Load(const DataSaveContent& content, const std::string& path)
{
    IEventLog& events = m_roles.log;
    // The flag is cleared before the load so an earlier refusal is not reported now, and cleared
    // again once it has been read.
    events.SetInvalidRecordFlag(0);
    // Asks and shows nothing until the batch is over.
    const CDataSaveStore::LoadOutcome outcome = m_store.Load(content);
    const bool invalidRecords = events.GetInvalidRecordFlag() != 0;
    events.SetInvalidRecordFlag(0);
    // Refusals are told for any outcome but NotLoaded.
    if (outcome != CDataSaveStore::LoadOutcome::NotLoaded && invalidRecords) ShowMessage(kMsgRecordsRefused);
    // Any outcome short of Loaded shows the store's failure and leaves the current file unchanged.
    if (outcome != CDataSaveStore::LoadOutcome::Loaded) {
        ShowStoreFailure(m_store.GetDatabase());
        return outcome;
    }
    m_roles.status.SetCurrentDataSaveFile(path);
    return outcome;
}

bool CDataSaveFiles::LoadDataSaveFile(const std::string& path)
{
    const std::optional<DataSaveContent> content = ReadDataSaveContent(m_fs, path, m_store.GetPresets());
    return content && Load(*content, path) == CDataSaveStore::LoadOutcome::Loaded;
}

bool CDataSaveFiles::WriteDataSaveFile(const std::string& target)
{
    ICommsStatus& status = m_roles.status;
    const std::string current = status.GetCurrentDataSaveFile();
    const bool inPlace = target.empty() || target == current;
    auto source = m_fs.Open(current, FileAccess::Read, FileShare::DenyWrite);
    // An empty current name and a file that will not open get the same message.
    if (current.empty() || !source) {
        ShowMessage(kMsgFileOpenError);
        return false;
    }
    const auto index = ReadIndexOrTell(**source);
    if (!index) return false;
    const auto rewritten = [&](std::uint16_t type) { return IsImportableType(type) && m_store.Holds(type); };
    std::uint16_t presetKeyboard = 0;
    // A keyboard is asked for only when the file has a presets section that will be rewritten, and
    // a cancel returns before any output exists.
    if (std::ranges::any_of(index->sections, [&](const CDataSaveSection& s) { return s.type == DsvPresets; }) &&
        rewritten(DsvPresets)) {
        const std::optional<std::uint16_t> chosen = m_store.ChoosePresetKeyboardToWrite();
        if (!chosen) return false;
        presetKeyboard = *chosen;
    }
    const auto rewrite = [&](IFile& out) -> Result<void> {
        std::vector<CDataSaveSection> sections = index->sections;
        for (std::size_t i = 0; i < sections.size(); ++i) {
            // Each section's offset becomes where it starts in the new file, because rewritten
            // sections may change length; the index written after them carries these offsets.
            sections[i].offset = static_cast<std::uint32_t>(out.Position());
            const std::uint16_t type = sections[i].type;
            auto written = rewritten(type)
                               ? m_store.WriteSection(type, out, presetKeyboard)
                               : CopyRange(**source, index->SectionStart(i), index->SectionEnd(i), out);
            if (!written) return written;
        }
        return WriteDataSaveIndex(out, sections);
    };
    // Once the new file stands in the old one's place it is the file, even when the directory's sync
    // then fails: the user hears that a power cut may still take it back.
    const std::string& written = inPlace ? current : target;
    std::unique_ptr<IFile> replacement;
    const Result<void> replaced = ReplaceFileKeepOpen(m_fs, written, rewrite, replacement);
    // Without a replacement file the write counts as failed, and the current file name is not
    // changed.
    if (!replacement) {
        ShowMessage(kMsgFileOpenError);
        return false;
    }
    if (!inPlace) status.SetCurrentDataSaveFile(target);
    if (!replaced) TellNotConfirmed(written);
    return true;
}

bool CDataSaveFiles::ReceiveDataSaveFile(CQd47ComLink& link, IQd47Dialog& dialog)
{
    std::string directory = m_roles.site.GetScaleDataDirectory();
    if (directory.empty()) directory = ".";
    std::string received;
    const std::string beside = directory + "/" + std::string(kReceivedName);
    // The transfer goes into a temporary file beside where "backup1.dsv" would be; `received` gets
    // its path.
    if (auto work = m_fs.CreateTempBeside(beside, received, FilePermissions::Normal); !work) {
        ShowMessage(kMsgFileOpenError);
        return false;
    }
    const auto discard = [&] {
        (void)m_fs.Remove(received);
        return false;
    };
    // A failed transfer or a cancelled name removes the temporary file and keeps nothing.
    if (!link.TransferFile(true, received, dialog)) return discard();
    const std::optional<std::string> name =
        AskSaveFileName("dsv", kReceivedName, kDataSaveFilter, "Receive (Data Save)");
    if (!name) return discard();
    // Once in place under the chosen name, it is the file received, even when the disk did not confirm
    // it: the user hears that a power cut may still take it back.
    if (const Result<void> moved = MoveWholeFile(m_fs, received, *name); !moved) {
        // NotDurable is the one failure that goes on; any other discards the received file and
        // returns false.
        if (moved.GetError().code != Errc::NotDurable) {
            ShowMessage(kMsgFileOpenError);
            return discard();
        }
        TellNotConfirmed(*name);
    }
    // Declining to open the file still returns true, since the file was kept.
    if (link.HasImportableData() &&
        ShowMessage(kMsgOpenReceived, MessageButtons::YesNo, MessageIcon::Question) == MessageAnswer::Yes) {
        ICommsStatus& status = m_roles.status;
        status.SetCurrentDataSaveFile(*name);
        status.PostOpenDataSaveRequest();
    }
    return true;
}

}  // namespace varnel
