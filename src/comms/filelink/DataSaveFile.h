// Data Save files (".dsv", layout in DataSaveIndex.h) opened into the database and rewritten from it.
// The file being opened or rewritten is the current Data Save file of the comms status given (the
// main frame's) afterwards; refused records are told through the event log's flag.
//
// A rewrite never leaves a file half written: the new file is built beside its target and takes the
// target's place only once it is whole (ReplaceFile), so a failure leaves the old file as it was.
#pragma once

#include "comms/filelink/DataSaveStore.h"
#include "comms/filelink/Qd47ComLink.h"
#include "db/site/LinkRoles.h"
#include "platform/FileSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace varnel {

// A Data Save file read for a load: the records of each section of a type that goes into the
// database, in the file's order, with the keyboards chosen for its presets.
using DataSaveContent = std::vector<SectionContent>;

// Reads the file for a load and makes, before the database changes, the choices the load takes from
// the user: the keyboard each preset section goes into (ChoosePresetKeyboards; without `presets` the
// presets are passed over). None, after 61216 "File open error" or 61244 "Data Save file empty or not
// a valid Data Save file.", when the file cannot be read or has no index, or after 91080 when the user
// cancelled a choice.
std::optional<DataSaveContent> ReadDataSaveContent(IFileSystem& fs, const std::string& path, IKeyboardPresets* presets);

class CDataSaveFiles {
public:
    CDataSaveFiles(CDataSaveStore& store, const LinkRoles& roles, IFileSystem& fs = RealFileSystem())
        : m_store(store), m_roles(roles), m_fs(fs)
    {
    }

    // Stores the records of every section of `content` (read from `path`) that the store holds, as one
    // batch that asks and shows nothing until it is over (CDataSaveStore::Load): a record the database
    // does not keep goes alone and the rest are kept. Records refused for a PLU number the profile leaves
    // out are told with 61290 afterwards, and a record the database did not keep, or a commit that kept
    // none, with 61246 and the store's words. Only a file loaded whole becomes the current Data Save
    // file.
    CDataSaveStore::LoadOutcome Load(const DataSaveContent& content, const std::string& path);
    // Both steps: the file read with the store's presets (ReadDataSaveContent), then loaded; whether it
    // was loaded whole.
    bool LoadDataSaveFile(const std::string& path);
    // Writes the current Data Save file again with the database's data: into `target`, or in place for
    // an empty target or the current file's own name. Label formats, other files and sections the
    // store does not hold are copied unchanged, byte for byte, at their new offsets; the presets are
    // those of the keyboard chosen before anything is written, and a cancelled choice writes nothing.
    bool WriteDataSaveFile(const std::string& target);

    // Receives a Data Save file from the scale over the file link, beside "backup1.dsv" in the scale
    // data directory, and gives it the name the user chooses (an existing file of that name replaced
    // whole). When it holds data to import and the user wants it opened (61245), it becomes the current
    // Data Save file and the comms status is asked to open it. False when nothing was kept.
    bool ReceiveDataSaveFile(CQd47ComLink& link, IQd47Dialog& dialog);
    // Sends the file to the scale over the file link.
    bool SendDataSaveFile(CQd47ComLink& link, const std::string& path, IQd47Dialog& dialog)
    {
        return link.TransferFile(false, path, dialog);
    }

private:
    CDataSaveStore& m_store;
    LinkRoles m_roles;
    IFileSystem& m_fs;
};

}  // namespace varnel
