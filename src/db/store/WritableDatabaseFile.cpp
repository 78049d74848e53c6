/*
 * Makes the database at path writable: a read-only file is copied to a name the user picks, asking
 * again after each failed copy or failed clearing, and path then names the copy. False when the
 * read-only state cannot be read or the user cancels.
 */
#include "db/store/WritableDatabaseFile.h"

#include "db/store/DatabaseFileCopy.h"
#include "platform/UserPrompt.h"

namespace varnel {

namespace {
constexpr MessageId kMsgDatabaseReadOnly = 61401;
}

bool EnsureWritableDatabaseFile(std::string& path, std::string_view defaultExtension, std::string_view fileName,
                                std::string_view filter, IFileSystem& fs)
{
    const auto readOnly = fs.IsReadOnly(path);
    if (!readOnly) return false;
    if (!*readOnly) return true;

    ShowMessage(kMsgDatabaseReadOnly);
    for (;;) {
        const auto chosen = AskSaveFileName(defaultExtension, fileName, filter, "Save Database As");
        if (!chosen) return false;
        if (auto copied = CopyDatabaseFile(fs, path, *chosen); !copied) {
            ShowMessageText(copied.GetError().message, MessageButtons::Ok, MessageIcon::Information);
            continue;
        }
        // A copy that stays read-only leaves path unchanged, and the loop asks for another name.
        if (fs.ClearReadOnly(*chosen)) {
            path = *chosen;
            return true;
        }
    }
}

}  // namespace varnel
