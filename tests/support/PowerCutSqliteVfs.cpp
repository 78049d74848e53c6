/*
 * Presents a PowerCutFileSystem to SQLite as a VFS. The constructor fills one sqlite3_vfs whose
 * pAppData points back at the heap Registration, so each static method reaches the file system
 * through Of. Open wraps each file in a VfsFile that carries a heap OpenFile; the io methods reach
 * it through the file-level Of, and Close frees it. Main database files opened under the same name
 * share one FileLocks entry in the Registration's map, through which Lock, Unlock and
 * CheckReservedLock share out SQLite's lock levels between the run's connections. The clock, sleep
 * and randomness come from SQLite's own VFS.
 */
#include "support/PowerCutSqliteVfs.h"

#include "support/PowerCutFileSystem.h"
#include "support/SqliteDefaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace varnel::test {

namespace {

// Given to SQLite as every file's sector size.
constexpr int kSectorSize = 4096;

// SQLite's locks on one database file, among the connections of the run.
struct FileLocks {
    // How many handles on this database hold at least SHARED; Lock adds one, and Unlock to NONE
    // takes one away.
    int shared = 0;
    // Each of these three holds the OpenFile that has the level, and null while no handle does;
    // the pointer serves only to tell handles apart.
    const void* reserved = nullptr;
    const void* pending = nullptr;
    const void* exclusive = nullptr;
};

struct OpenFile {
    PowerCutFileSystem* fs = nullptr;
    std::unique_ptr<IFile> file;
    std::string path;  // empty for a file without a name
    // Null for every file but a main database, so Lock and Unlock pass at once for journals and
    // temporary files.
    FileLocks* locks = nullptr;
    // The level this handle holds, which Lock and Unlock compare with the level asked for.
    int lock = SQLITE_LOCK_NONE;
    bool deleteOnClose = false;
    bool syncFolder = false;  // a journal made anew: its folder is synced with its first sync
};

// The file as SQLite sees it.
struct VfsFile {
    // Must stay the first member: SQLite hands back a sqlite3_file*, and Of casts it to VfsFile to
    // reach open.
    sqlite3_file base;
    OpenFile* open;
};

// Valid only between a successful Open and Close, while open is set.
OpenFile& Of(sqlite3_file* file) { return *reinterpret_cast<VfsFile*>(file)->open; }

}  // namespace

struct PowerCutSqliteVfs::Registration {
    sqlite3_vfs vfs{};
    sqlite3_vfs* inner = nullptr;
    PowerCutFileSystem* fs = nullptr;
    std::map<std::string, FileLocks> locks;
    // Last, so that it goes first: no connection finds this file system once it is on its way out.
    std::unique_ptr<SqliteDefaultVfs> asDefault;

    static Registration& Of(sqlite3_vfs* vfs) { return *static_cast<Registration*>(vfs->pAppData); }
    static int Unlock(sqlite3_file* file, int level);

    static int Close(sqlite3_file* file)
    {
        (void)Unlock(file, SQLITE_LOCK_NONE);
        auto* wrapped = reinterpret_cast<VfsFile*>(file);
        // Takes ownership so the OpenFile is freed on return. Unlock has already run, so the
        // shared count has dropped first.
        const std::unique_ptr<OpenFile> open(std::exchange(wrapped->open, nullptr));
        // The handle is closed before the name is removed.
        open->file.reset();
        if (open->deleteOnClose) (void)open->fs->Remove(open->path);
        return SQLITE_OK;
    }

    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
    {
        IFile& on = *varnel::test::Of(file).file;
        if (!on.Seek(static_cast<std::uint64_t>(offset))) return SQLITE_IOERR_READ;
        const auto got = on.Read(std::span(static_cast<std::byte*>(buffer), static_cast<std::size_t>(amount)));
        if (!got) return SQLITE_IOERR_READ;
        if (*got == static_cast<std::size_t>(amount)) return SQLITE_OK;
        // SQLite requires the unread tail to be zeroed on a short read; a read at or past the end
        // comes back as all zeros.
        std::memset(static_cast<std::byte*>(buffer) + *got, 0, static_cast<std::size_t>(amount) - *got);
        return SQLITE_IOERR_SHORT_READ;
    }

    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
    {
        IFile& on = *varnel::test::Of(file).file;
        if (!on.Seek(static_cast<std::uint64_t>(offset))) return SQLITE_IOERR_WRITE;
        const auto written = WriteBytes(on, buffer, static_cast<std::size_t>(amount));
        if (written) return SQLITE_OK;
        // A full disk is told apart so that SQLite reports SQLITE_FULL rather than a plain I/O
        // error.
        return written.GetError().code == Errc::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }

    static int Truncate(sqlite3_file* file, sqlite3_int64 size)
    {
        return varnel::test::Of(file).file->Truncate(static_cast<std::uint64_t>(size)) ? SQLITE_OK
                                                                                       : SQLITE_IOERR_TRUNCATE;
    }

    static int Sync(sqlite3_file* file, int /*flags*/)
    {
        OpenFile& open = varnel::test::Of(file);
        if (!open.file->Sync()) return SQLITE_IOERR_FSYNC;
        // The flag stays set when the file's own sync fails, so the folder is synced with the
        // first sync that succeeds, and only then.
        if (open.syncFolder) {
            open.syncFolder = false;
            // As SQLite's Unix files: a failed sync of the folder is not the file's failure.
            (void)open.fs->SyncDirectoryOf(open.path);
        }
        return SQLITE_OK;
    }

    static int FileSize(sqlite3_file* file, sqlite3_int64* size)
    {
        const auto length = varnel::test::Of(file).file->Length();
        if (!length) return SQLITE_IOERR_FSTAT;
        *size = static_cast<sqlite3_int64>(*length);
        return SQLITE_OK;
    }

    static int Lock(sqlite3_file* file, int level)
    {
        OpenFile& open = varnel::test::Of(file);
        // Asking for a level already held, or for any level on a file without locks, succeeds and
        // changes nothing.
        if (open.lock >= level || !open.locks) return SQLITE_OK;
        FileLocks& locks = *open.locks;
        const void* self = &open;
        if (level == SQLITE_LOCK_SHARED) {
            if (locks.pending || locks.exclusive) return SQLITE_BUSY;
            ++locks.shared;
        } else if (level == SQLITE_LOCK_RESERVED) {
            if (locks.reserved) return SQLITE_BUSY;
            locks.reserved = self;
        } else {
            if (locks.pending && locks.pending != self) return SQLITE_BUSY;
            locks.pending = self;
            open.lock = SQLITE_LOCK_PENDING;
            // The caller's own SHARED counts as one, so more than one means some other reader is
            // still there.
            if (locks.shared > 1) return SQLITE_BUSY;
            locks.exclusive = self;
        }
        open.lock = level;
        return SQLITE_OK;
    }

    static int CheckReservedLock(sqlite3_file* file, int* held)
    {
        const OpenFile& open = varnel::test::Of(file);
        *held = open.locks && (open.locks->reserved || open.locks->pending || open.locks->exclusive) ? 1 : 0;
        return SQLITE_OK;
    }

    // SQLITE_NOTFOUND tells SQLite that no file control is handled here.
    static int FileControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
    static int SectorSize(sqlite3_file*) { return kSectorSize; }
    // Tells SQLite that writing one part of the file does not damage bytes outside it when power
    // fails.
    static int DeviceCharacteristics(sqlite3_file*) { return SQLITE_IOCAP_POWERSAFE_OVERWRITE; }

    // Version 1 gives SQLite no shared-memory or memory-map methods.
    static constexpr sqlite3_io_methods kMethods = {.iVersion = 1,
                                                    .xClose = Close,
                                                    .xRead = Read,
                                                    .xWrite = Write,
                                                    .xTruncate = Truncate,
                                                    .xSync = Sync,
                                                    .xFileSize = FileSize,
                                                    .xLock = Lock,
                                                    .xUnlock = Unlock,
                                                    .xCheckReservedLock = CheckReservedLock,
                                                    .xFileControl = FileControl,
                                                    .xSectorSize = SectorSize,
                                                    .xDeviceCharacteristics = DeviceCharacteristics};

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        Registration& self = Of(vfs);
        auto& wrapped = *reinterpret_cast<VfsFile*>(file);
        // SQLite calls xClose only when pMethods is set, so each failure below leaves it null; the
        // unique_ptr then frees the OpenFile.
        wrapped.base.pMethods = nullptr;
        auto open = std::make_unique<OpenFile>();
        open->fs = self.fs;
        if (name == nullptr) {
            // A file without a name gets no path, no locks and no removal on close.
            auto unnamed = self.fs->OpenUnnamed();
            if (!unnamed) return SQLITE_CANTOPEN;
            open->file = std::move(*unnamed);
        } else {
            open->path = name;
            const bool existed = self.fs->Exists(name);
            if ((flags & SQLITE_OPEN_EXCLUSIVE) != 0 && existed) return SQLITE_CANTOPEN;
            // CREATE takes precedence over READWRITE, and a file opened with neither is read-only.
            const FileAccess access = (flags & SQLITE_OPEN_CREATE) != 0      ? FileAccess::OpenAlways
                                      : (flags & SQLITE_OPEN_READWRITE) != 0 ? FileAccess::ReadWrite
                                                                             : FileAccess::Read;
            auto opened = self.fs->Open(name, access, FileShare::DenyNone);
            if (!opened) return SQLITE_CANTOPEN;
            open->file = std::move(*opened);
            open->deleteOnClose = (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
            open->syncFolder =
                !existed && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL)) != 0;
            // The first open of a name adds its FileLocks to the map; every later open of that
            // name shares the same entry.
            if ((flags & SQLITE_OPEN_MAIN_DB) != 0) open->locks = &self.locks[name];
        }
        if (outFlags) *outFlags = flags;
        // The handle is set only once every step has succeeded.
        wrapped.open = open.release();
        wrapped.base.pMethods = &kMethods;
        return SQLITE_OK;
    }

    static int Delete(sqlite3_vfs* vfs, const char* name, int syncFolder)
    {
        PowerCutFileSystem& fs = *Of(vfs).fs;
        if (auto removed = fs.Remove(name); !removed)
            return removed.GetError().code == Errc::NotFound ? SQLITE_IOERR_DELETE_NOENT : SQLITE_IOERR_DELETE;
        // Unlike Sync, a failed folder sync here fails the deletion.
        if (syncFolder != 0 && !fs.SyncDirectoryOf(name)) return SQLITE_IOERR_DIR_FSYNC;
        return SQLITE_OK;
    }

    static int Access(sqlite3_vfs* vfs, const char* name, int flags, int* result)
    {
        PowerCutFileSystem& fs = *Of(vfs).fs;
        const Result<FileStamp> stamp = fs.StampOf(name);
        if (flags == SQLITE_ACCESS_READWRITE) {
            const Result<bool> readOnly = fs.IsReadOnly(name);
            *result = readOnly && !*readOnly ? 1 : 0;
        } else {
            // As SQLite's Unix files: an empty file is none.
            *result = stamp && (flags != SQLITE_ACCESS_EXISTS || stamp->length > 0) ? 1 : 0;
        }
        return SQLITE_OK;
    }

    // Returns the name unchanged. Example: 1024 bytes of room hold at most 1023 characters plus
    // the terminator; a longer name gives SQLITE_CANTOPEN.
    static int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
    {
        const std::size_t length = std::strlen(name);
        if (length + 1 > static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
        std::memcpy(out, name, length + 1);
        return SQLITE_OK;
    }

    // No extension loading: every dynamic-library method reports nothing.
    static void* DlOpen(sqlite3_vfs*, const char*) { return nullptr; }
    static void DlError(sqlite3_vfs*, int size, char* out)
    {
        if (size > 0) out[0] = '\0';
    }
    static void (*DlSym(sqlite3_vfs*, void*, const char*))(void) { return nullptr; }
    static void DlClose(sqlite3_vfs*, void*) {}
    static int Randomness(sqlite3_vfs* vfs, int size, char* out)
    {
        return Of(vfs).inner->xRandomness(Of(vfs).inner, size, out);
    }
    static int Sleep(sqlite3_vfs* vfs, int microseconds) { return Of(vfs).inner->xSleep(Of(vfs).inner, microseconds); }
    static int CurrentTime(sqlite3_vfs* vfs, double* now) { return Of(vfs).inner->xCurrentTime(Of(vfs).inner, now); }
    // Always reports that no error text is given.
    static int GetLastError(sqlite3_vfs*, int, char*) { return 0; }
    static int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now)
    {
        return Of(vfs).inner->xCurrentTimeInt64(Of(vfs).inner, now);
    }
};

int PowerCutSqliteVfs::Registration::Unlock(sqlite3_file* file, int level)
{
    OpenFile& open = varnel::test::Of(file);
    // Dropping to a level at or above the one held changes nothing.
    if (open.lock <= level || !open.locks) return SQLITE_OK;
    FileLocks& locks = *open.locks;
    const void* self = &open;
    // SQLite unlocks only to SHARED or NONE, so every higher level this handle holds is let go.
    for (const void** held : {&locks.reserved, &locks.pending, &locks.exclusive})
        if (*held == self) *held = nullptr;
    // The only step that lowers shared, so going from EXCLUSIVE to SHARED keeps this handle
    // counted.
    if (level == SQLITE_LOCK_NONE) --locks.shared;
    open.lock = level;
    return SQLITE_OK;
}

PowerCutSqliteVfs::PowerCutSqliteVfs(PowerCutFileSystem& fs) : m_registration(std::make_unique<Registration>())
{
    Registration& r = *m_registration;
    // Only for the clock and chance: SQLite's own, which outlives any other swap that may go first.
    r.inner = &SqliteDefaultVfs::SqlitesOwn();
    r.fs = &fs;
    // Version 2 adds xCurrentTimeInt64 to the version 1 methods.
    r.vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file and passes them to Open.
    r.vfs.szOsFile = static_cast<int>(sizeof(VfsFile));
    r.vfs.mxPathname = 1024;
    r.vfs.zName = "varnel-power-cut";
    // The Registration lives on the heap, so this address stays fixed for the object's life.
    r.vfs.pAppData = &r;
    r.vfs.xOpen = Registration::Open;
    r.vfs.xDelete = Registration::Delete;
    r.vfs.xAccess = Registration::Access;
    r.vfs.xFullPathname = Registration::FullPathname;
    r.vfs.xDlOpen = Registration::DlOpen;
    r.vfs.xDlError = Registration::DlError;
    r.vfs.xDlSym = Registration::DlSym;
    r.vfs.xDlClose = Registration::DlClose;
    r.vfs.xRandomness = Registration::Randomness;
    r.vfs.xSleep = Registration::Sleep;
    r.vfs.xCurrentTime = Registration::CurrentTime;
    r.vfs.xGetLastError = Registration::GetLastError;
    r.vfs.xCurrentTimeInt64 = Registration::CurrentTimeInt64;
    // Built only after every field of vfs has been filled.
    r.asDefault = std::make_unique<SqliteDefaultVfs>(r.vfs);
}

// Defined here, where Registration is a complete type, so that the unique_ptr can destroy it.
PowerCutSqliteVfs::~PowerCutSqliteVfs() = default;

}  // namespace varnel::test
