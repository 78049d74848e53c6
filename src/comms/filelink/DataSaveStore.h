// What the records of Data Save files and QD47FD files are read into and written from: for each
// section type the table of the open PLU database in the type's key range (its records in the item
// form of the file link, CDBComTb::EncodeItemRecord and DecodeItemRecord), and for keyboard presets the
// keyboards. A type whose table has no item form, or presets without keyboards, is not held here: such
// a section is copied unchanged when a file is rewritten and passed over when one is loaded.
//
// Section records: a u16 length (little-endian) that counts itself, then the record. The preset
// section is written as the one piece the keyboards build, records and length words included.
#pragma once

#include "db/site/GeneralSetup.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

class CDBComTb;
class CObjDatabase;
class StoreBatch;

constexpr std::size_t kPresetSectionMax = 1056;

// The keyboards' side of the preset section.
class IKeyboardPresets {
public:
    // The keyboard whose presets a file being written is to carry, asking the user where that takes a
    // choice. Errc::Cancelled when the user cancelled the choice, Errc::NotFound when no scale owns one.
    virtual Result<std::uint16_t> ChooseExportKeyboard() = 0;
    // Fills the buffer with the presets of `keyboard` in the "PSET" layout and gives their length; 0
    // for none.
    virtual std::size_t ImportPsetRecords(std::uint16_t keyboard, std::span<std::uint8_t, kPresetSectionMax> buffer) = 0;
    // The keyboard a preset section's keys are to go into, asking the user where that takes a choice;
    // 0 when the section is to be passed over (it would replace a keyboard the same-number rule keeps).
    // Errc::Cancelled when the user cancelled the choice, Errc::NotFound when no keyboard can take them.
    virtual Result<std::uint16_t> ChooseImportKeyboard() = 0;
    // Applies one preset key record (without its length word) to `keyboard`; address 0 starts it anew.
    // False stops the import.
    virtual bool ImportPsetKey(std::uint16_t keyboard, std::span<const std::uint8_t> record, std::uint16_t address) = 0;

protected:
    ~IKeyboardPresets() = default;
};

// The records of one section (or QD47FD file) read for a load, and for presets the keyboard they go
// into (0: passed over).
struct SectionContent {
    std::uint16_t type = 0;
    std::vector<std::uint8_t> bytes;
    std::uint16_t keyboard = 0;
};

// Chooses the keyboard of every preset section with `presets` (none: preset sections are passed
// over). A load asks this before the database changes, so that nothing waits for the user while the
// database is locked. False, after 91080, when the user cancelled a choice: nothing is to be loaded.
// Presets no keyboard can take are passed over after 91081.
bool ChoosePresetKeyboards(IKeyboardPresets* presets, std::span<SectionContent> sections);

class CDataSaveStore {
public:
    // `presets` may be null: no keyboards. The key ranges and the item record's size follow `setup`.
    CDataSaveStore(CObjDatabase& database, IKeyboardPresets* presets, const CGeneralSetup& setup)
        : m_database(database), m_presets(presets), m_setup(setup)
    {
    }

    CObjDatabase& GetDatabase() const { return m_database; }
    IKeyboardPresets* GetPresets() const { return m_presets; }
    bool Holds(std::uint16_t type) const;
    // The longest record of the type, its length word included; a longer length word is bad data.
    std::size_t LargestRecord(std::uint16_t type) const;
    // How a load's records went into the database: all of them; all but those the store refused, each
    // dropped alone; or none, its commit having failed. For the last two the database's last error text
    // says why, in the words of the first refusal or of the commit.
    enum class LoadOutcome { Loaded, PartlyLoaded, NotLoaded };
    // Stores the records of the sections the store holds, in order, as one batch of the database
    // (StoreTransaction.h) committed at its end, each record in a savepoint of its own: a record its
    // table would not take ends its section, one the store could not keep goes alone and the rest go
    // on. After each section `applied`, when given, hears whether it was read to its end (as
    // ForEachSectionRecord walks it), no record refused by its table. A preset section without a
    // keyboard is passed over.
    LoadOutcome Load(std::span<const SectionContent> sections,
                     const std::function<void(const SectionContent&, bool readToEnd)>& applied = {});
    // The keyboard whose presets the files written next carry, chosen before anything is written (0:
    // none, also without keyboards). None, after 91082, when the user cancelled the choice: nothing is
    // to be written.
    std::optional<std::uint16_t> ChoosePresetKeyboardToWrite() const;
    // Writes the records of the type at the file's position: each row of the type's key range (the
    // PLUs as the current price zone sees them) that the table encodes, or the piece of the presets of
    // `presetKeyboard`.
    Result<void> WriteSection(std::uint16_t type, IFile& out, std::uint16_t presetKeyboard);

private:
    CDBComTb* TableOf(std::uint16_t type) const;
    // Stores the section's records in the batch: false when one that its table refused ended it.
    bool ApplySection(const SectionContent& section, StoreBatch& batch);
    // Stores one record of the section; `recordNo` counts its records from 0. False refuses it.
    bool ApplyRecord(const SectionContent& section, std::span<const std::uint8_t> record, std::uint32_t recordNo);

    CObjDatabase& m_database;
    IKeyboardPresets* m_presets;
    const CGeneralSetup& m_setup;
};

// Walks the records of a section's bytes: each goes to `apply` with its running number from 0. A length
// word below 2 or above `largest`, a record that would run past the end, or `apply` giving false ends
// the walk.
void ForEachSectionRecord(std::span<const std::uint8_t> section, std::size_t largest,
                          const std::function<bool(std::span<const std::uint8_t>, std::uint32_t)>& apply);

}  // namespace varnel
