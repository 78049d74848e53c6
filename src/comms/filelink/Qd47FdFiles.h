// QD47FD files: the records of one Data Save section type in a file of its own, without an index, named
// by the type and a file number ("ITEM.001"), in a directory the user chooses. Each record has its
// length word as in a Data Save section (DataSaveStore.h).
#pragma once

#include "comms/filelink/DataSaveStore.h"
#include "db/site/EventLog.h"
#include "platform/FileSystem.h"

#include <string>

namespace varnel {

// The files the user chose when not all are taken.
struct Qd47FdSelection {
    bool plus = false;
    bool messages = false;
    bool stores = false;
    bool presets = false;
    bool scrollMessages = false;
    bool campaigns = false;
    bool coupons = false;
    bool nutrition = false;
};

class CQd47FdFiles {
public:
    // Records refused for their PLU numbers are told through the event log's flag.
    CQd47FdFiles(CDataSaveStore& store, IEventLog& log, IFileSystem& fs = RealFileSystem())
        : m_store(store), m_log(log), m_fs(fs)
    {
    }

    // Reads the chosen files (every type with `all`; only PLUs and extra messages for the file-server
    // scales, `itemsAndMessagesOnly`) in the order ITEM, ADDR, MESG, PSET, SCRL, CAMP, COUP, INGR, a file
    // that cannot be opened named with 61216, and has the keyboard for the presets chosen
    // (ChoosePresetKeyboards) before the database changes. Their records then go in as one batch
    // (CDataSaveStore::Load), which shows nothing until it is over: a record its table refuses ends its
    // file with 61267, PLU numbers the profile leaves out are told with 61290, and 61273 ends the
    // import. A record the database does not keep goes alone, the rest kept, and is told with 61246 and
    // the store's words in place of 61273; so is a commit that kept none. Nothing is loaded after 61275
    // when no file could be read, or after 91080 when the user cancelled the keyboard's choice.
    CDataSaveStore::LoadOutcome Import(unsigned fileNumber, std::string directory, bool all,
                                       const Qd47FdSelection& selection, bool itemsAndMessagesOnly);
    // Writes the chosen files, each replaced whole; when any of them exists already the user must
    // allow it (31531), and the keyboard whose presets go out is chosen before any is written (a
    // cancelled choice writes none). A file that cannot be written stops the export (61216); 61272 at
    // the end.
    bool Export(unsigned fileNumber, std::string directory, bool all, const Qd47FdSelection& selection,
                bool itemsAndMessagesOnly);

private:
    CDataSaveStore& m_store;
    IEventLog& m_log;
    IFileSystem& m_fs;
};

}  // namespace varnel
