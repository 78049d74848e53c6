/*
 * Loads, saves and edits the list of sales held in the sale file. LoadFile makes an empty file
 * under the lock when none exists, then reads it under a lock it does not wait for. Update waits
 * for the lock, rereads the file, runs the caller's change on a copy, writes that copy back by
 * whole-file replacement and only then adopts it. Both trim the sale log while the lock is still
 * held. Bytes pass through LoadFromBytes and SaveToBytes, which put the file's version word ahead
 * of the sales.
 */
#include "tools/SaleWizList.h"

#include "app/AppMessages.h"
#include "platform/Archive.h"
#include "platform/ArchiveFile.h"
#include "platform/AtomicReplace.h"
#include "platform/UserPrompt.h"
#include "tools/SaleWizFile.h"
#include "tools/SaleWizLog.h"

#include <algorithm>

namespace varnel {
namespace {

// An empty directory gives the bare name, and a trailing slash is not doubled: "data/" and "data"
// both give "data/SaleWiz.def".
std::string Joined(const std::string& directory, const char* name)
{
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

Result<void> WriteList(IFileSystem& fs, const std::string& path, const CSaleWizList& list)
{
    const std::vector<std::uint8_t> bytes = list.SaveToBytes();
    return ReplaceFile(fs, path, [&](IFile& file) { return WriteBytes(file, bytes.data(), bytes.size()); });
}

// A failed open, a failed length query or a short read all give 31481, the same as damaged
// content. The list changes only through a clean LoadFromBytes.
MessageId ReadList(IFileSystem& fs, const std::string& path, CSaleWizList& list)
{
    auto opened = fs.Open(path, FileAccess::Read);
    if (!opened) return kMsgSaleFileInvalid;
    auto length = (*opened)->Length();
    if (!length) return kMsgSaleFileInvalid;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*length));
    if (!ReadExact(**opened, bytes.data(), bytes.size())) return kMsgSaleFileInvalid;
    return list.LoadFromBytes(bytes);
}

}  // namespace

std::string SaleWizSite::FilePath() const { return Joined(directory, "SaleWiz.def"); }
std::string SaleWizSite::LogPath() const { return Joined(directory, "SaleWizLog.txt"); }

// Deep copy: every sale is made anew, and each sale's copy constructor copies its prices in turn.
// Update depends on this, so that the change it runs on the copy never reaches the objects of the
// list it may keep.
CSaleWizList::CSaleWizList(const CSaleWizList& other) : m_sales(CopyAll(other.m_sales)) {}

void CSaleWizList::Serialize(CArchive& ar) { SerializeOwned(ar, m_sales); }

MessageId CSaleWizList::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    // The file is parsed into a temporary, so a wrong version or a damaged entry leaves m_sales as
    // it was.
    CSaleWizList read;
    const auto loaded = LoadArchive(bytes, [&read](CArchive& ar) {
        std::uint16_t version = 0;
        ar >> version;
        // A version word other than 342 is rejected before any sale is read.
        if (version != kSaleWizFileVersion) {
            ar.Fail(Errc::Corrupt, "not a sale file");
            return;
        }
        read.Serialize(ar);
    });
    if (!loaded) return kMsgSaleFileInvalid;
    m_sales = std::move(read.m_sales);
    return 0;
}

std::vector<std::uint8_t> CSaleWizList::SaveToBytes() const
{
    auto stored = SaveArchive([this](CArchive& ar) {
        // The version word goes first, which is what LoadFromBytes checks.
        ar << kSaleWizFileVersion;
        ar.WriteCount(m_sales.size());
        for (const auto& sale : m_sales) ar.WriteObject(sale.get());
    });
    // A failed save gives an empty byte vector.
    return stored ? std::move(*stored) : std::vector<std::uint8_t>{};
}

MessageId CSaleWizList::LoadFile(const SaleWizSite& site)
{
    const std::string path = site.FilePath();
    if (!site.fs.Exists(path)) {
        auto creating = LockSaleWizFile(site.fs, site.clock, path, false);
        if (!creating) return kMsgFileOpenError;
        // Exists is checked again under the lock because another process may have made the file
        // after the first check. The `creating` lock ends with this block, before the reading lock
        // below is taken.
        if (!site.fs.Exists(path) && !WriteList(site.fs, path, CSaleWizList())) return kMsgFileOpenError;
    }
    auto locked = LockSaleWizFile(site.fs, site.clock, path, false);
    // No waiting here: 31480 as soon as another holder is found.
    if (!locked) return kMsgSaleFileInUse;
    const MessageId read = ReadList(site.fs, path, *this);
    // The log is trimmed even when the read failed, while the lock is still held.
    TrimSaleLog(site.fs, site.LogPath());
    return read;
}

MessageId CSaleWizList::Update(const SaleWizSite& site, const std::function<Change(CSaleWizList&)>& change)
{
    const std::string path = site.FilePath();
    auto locked = LockSaleWizFile(site.fs, site.clock, path, true);
    // Nothing is read or written yet: the file is in use, not unsaved.
    if (!locked) return kMsgSaleFileInUse;
    if (site.fs.Exists(path)) {
        // A damaged file stops the update before the change runs, and the list keeps what it had.
        if (const MessageId read = ReadList(site.fs, path, *this); read != 0) return read;
    } else {
        // A missing file counts as an empty list, and the first write creates it.
        m_sales.clear();
    }
    TrimSaleLog(site.fs, site.LogPath());
    // The change is made on a copy, which becomes the list once the file holds it: a write that fails
    // leaves the list as the file still is.
    CSaleWizList changedList(*this);
    const Change changed = change(changedList);
    // When no write is asked for, a default success stands in for the write.
    const Result<void> written = changed.write ? WriteList(site.fs, path, changedList) : Result<void>{};
    // NotDurable counts as written, because the file was replaced but not confirmed on disk. Any
    // other error keeps both the old file and the old list.
    if (!written && written.GetError().code != Errc::NotDurable) return kMsgFileNotSaved;
    *this = std::move(changedList);
    if (written) return changed.result;
    // The file holds the change: only a power cut could take it back, which the user hears of once
    // the file is free for others again.
    locked = std::unique_ptr<IFile>();
    ShowMessage(kMsgSaleFileNotConfirmed, MessageButtons::Ok, MessageIcon::Warning);
    return changed.result;
}

CSaleWizSale* CSaleWizList::FindSale(const std::string& name, std::size_t* index)
{
    // The first sale with that name is returned, and any later sales with the same name are not
    // reached.
    const auto found = std::ranges::find(m_sales, name, &CSaleWizSale::m_name);
    if (found == m_sales.end()) return nullptr;
    // When nothing is found, `index` is left untouched.
    if (index != nullptr) *index = static_cast<std::size_t>(found - m_sales.begin());
    return found->get();
}

CSaleWizSale* CSaleWizList::FindSaleById(const SaleId& id, std::size_t* index)
{
    const auto found = std::ranges::find(m_sales, id, &CSaleWizSale::m_id);
    if (found == m_sales.end()) return nullptr;
    if (index != nullptr) *index = static_cast<std::size_t>(found - m_sales.begin());
    return found->get();
}

const CSaleWizSale* CSaleWizList::FindSaleWithPlu(std::uint32_t pluNumber, std::size_t* index) const
{
    const auto found = std::ranges::find_if(
        m_sales, [pluNumber](const auto& sale) { return !sale->HasEnded() && sale->HoldsPlu(pluNumber); });
    if (found == m_sales.end()) return nullptr;
    if (index != nullptr) *index = static_cast<std::size_t>(found - m_sales.begin());
    return found->get();
}

}  // namespace varnel
