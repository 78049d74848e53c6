// The open ".pld" file against other programs that ignore its lock (invariant 6 of PldFile.cpp): every
// live write and every commit first checks that the file is the one this database last read or
// wrote, and every write of its own is noted, so that it is not taken for another program's.
//
// The file's stamp tells most changes: a write moves its length or modification time, a file renamed
// over it or its removal takes its name. A change of its status alone (a second name, new permissions
// or owner, an access time set) leaves its bytes alone but also comes from a program that writes the
// file and sets its modification time back; there the file's bytes are compared with the digest of
// what this database last read or wrote (PldDigest.h).
#include "db/store/ObjDatabase.h"

#include "platform/AtomicReplace.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"

namespace varnel {

namespace {

constexpr MessageId kMsgOwnCopyKept = 90008;

}  // namespace

Result<void> CObjDatabase::WritePld(std::uint64_t position, std::span<const std::uint8_t> bytes)
{
    if (auto sought = m_pldFile->Seek(position); !sought) return sought;
    // Also what a failed write changed is this program's own doing, not another's.
    if (Result<void> written = WriteBytes(*m_pldFile, bytes.data(), bytes.size()); !written) {
        (void)TakePldAsItIs();
        return written;
    }
    return NotePldWritten(position, bytes);
}

Result<void> CObjDatabase::NotePldWritten(std::uint64_t position, std::span<const std::uint8_t> bytes)
{
    if (!m_pldStamp) return TakePldAsItIs();
    const Result<FileStamp> stamp = m_pldFile->Stamp();
    if (!stamp) {
        m_pldStamp.reset();
        return stamp.GetError();
    }
    // The file must be as long as before or as far as the write reached, with the bytes written where
    // they went: anything else is another program's write that came with this one, which the new stamp
    // would otherwise take in as this database's own.
    const Result<bool> asWritten = m_pldDigest.NoteWritten(*m_pldFile, position, bytes, stamp->length);
    if (!asWritten) {
        m_pldStamp.reset();
        return asWritten.GetError();
    }
    if (!*asWritten) return RefuseChangedOutside();
    m_pldStamp = *stamp;
    return {};
}

Result<void> CObjDatabase::TakePldAsItIs()
{
    m_pldStamp.reset();
    const Result<FileStamp> stamp = m_pldFile->Stamp();
    if (!stamp) return stamp.GetError();
    Result<PldDigest> digest = PldDigest::Of(*m_pldFile);
    if (!digest) return digest.GetError();
    m_pldDigest = std::move(*digest);
    m_pldStamp = *stamp;
    return {};
}

bool CObjDatabase::IsPldChangedOutside()
{
    (void)CheckPldUnchanged();
    return m_pldChange.has_value();
}

std::string CObjDatabase::GetPldChangeNotice() const
{
    if (!m_pldChange) return {};
    std::string text = FormatMessage(m_changeNoticeText, m_pldChange->file.c_str());
    if (!m_pldChange->ownCopy.empty()) text += " " + FormatMessage(kMsgOwnCopyKept, m_pldChange->ownCopy.c_str());
    return text;
}

Result<void> CObjDatabase::CheckPldUnchanged(NameLookup lookup)
{
    if (m_pldChange) return MakeError(Errc::Refused, GetPldChangeNotice());
    if (!m_pldFile) return {};
    const Result<bool> asLeft = IsPldAsLeft(lookup, ContentsCheck::WhenStatusMoved);
    if (!asLeft) return asLeft.GetError();
    return *asLeft ? Result<void>{} : RefuseChangedOutside();
}

Result<void> CObjDatabase::RefuseChangedOutside(const std::string& ownCopy)
{
    const bool seenBefore = m_pldChange.has_value();
    if (!seenBefore) m_pldChange = PldChange{m_path, ownCopy};
    std::string notice = GetPldChangeNotice();
    if (!seenBefore) {
        Warn(notice);
        (void)ShowFormattedMessage(kMsgChangedByAnotherProgram, notice);
    }
    return MakeError(Errc::Refused, std::move(notice));
}

Result<bool> CObjDatabase::IsPldAsLeft(NameLookup lookup, ContentsCheck contents)
{
    // The file the name leads to is looked up when due, for what leaves the open file alone but leads
    // the name elsewhere (a folder or a link along the path put in place of another). When it is the
    // file as this database left it, that one look serves for the open file's stamp too.
    std::optional<FileStamp> named;
    if (IsNameLookupDue(lookup)) {
        const Result<FileStamp> found = m_fs.StampOf(m_path);
        if (!found) {
            if (found.GetError().code == Errc::NotFound) return false;
            return found.GetError();
        }
        named = *found;
        if (m_pldStamp && contents == ContentsCheck::WhenStatusMoved &&
            ChangeBetween(*m_pldStamp, *named) == FileChange::None) {
            NoteNameLookedUp();
            return true;
        }
    }
    // The open file's own stamp tells a write into it, and also a file renamed over it or its
    // removal: they take its name.
    const Result<FileStamp> held = m_pldFile->Stamp();
    if (!held) return held.GetError();
    if (held->links == 0 || (named && !named->IsSameFile(*held))) return false;
    if (!m_pldStamp) {
        // Unknown since a write of its own could not be stamped: taken as it is found.
        if (auto taken = TakePldAsItIs(); !taken) return taken.GetError();
    } else {
        const FileChange change = ChangeBetween(*m_pldStamp, *held);
        if (change == FileChange::Contents) return false;
        if (change == FileChange::Status || contents == ContentsCheck::Always) {
            const Result<bool> same = m_pldDigest.Matches(*m_pldFile);
            if (!same) return same.GetError();
            if (!*same) return false;
        }
        m_pldStamp = *held;
    }
    if (named) NoteNameLookedUp();
    return true;
}

Result<void> CObjDatabase::KeepOwnCopy(PendingReplacement& copy)
{
    const std::string ownCopy = UnusedNameBeside(m_fs, m_path, "kept");
    if (!copy.KeepAs(ownCopy)) return RefuseChangedOutside();
    return RefuseChangedOutside(ownCopy);
}

}  // namespace varnel
