// CSaleWizList: the sales of "SaleWiz.def", which the program, its automation server and the sale
// timers share. The file is u16 342, then the sales as an object array. Every read-modify-write holds
// the file's lock (SaleWizFile.h) from the read to the write and replaces the file whole.
#pragma once

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "tools/SaleWizSale.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace varnel {

class CArchive;

constexpr std::uint16_t kSaleWizFileVersion = 342;
constexpr MessageId kMsgSaleFileInUse = 31480;
constexpr MessageId kMsgSaleFileInvalid = 31481;
constexpr MessageId kMsgSaleFileNotConfirmed = 91077;

// Where the sale file and its log live, and what touches them.
struct SaleWizSite {
    IFileSystem& fs;
    const IClock& clock;
    std::string directory;  // the site's working directory

    std::string FilePath() const;
    std::string LogPath() const;
};

class CSaleWizList {
public:
    using Sales = std::vector<std::unique_ptr<CSaleWizSale>>;

    CSaleWizList() = default;
    CSaleWizList(const CSaleWizList& other);
    CSaleWizList& operator=(const CSaleWizList& other) = delete;
    CSaleWizList(CSaleWizList&&) = default;
    CSaleWizList& operator=(CSaleWizList&&) = default;
    ~CSaleWizList() = default;

    // The sales' object array, without the file's version word.
    void Serialize(CArchive& ar);
    // The whole file's bytes; the list is replaced only when they read cleanly (else 31481).
    MessageId LoadFromBytes(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> SaveToBytes() const;

    // The file read into the list (made empty when missing): 0, 61216 when it cannot be made, 31480
    // when another holds it, 31481 when it is damaged (the list kept).
    MessageId LoadFile(const SaleWizSite& site);

    // One read-modify-write: waits for the lock (31480 after 12 s), reads the file into the list
    // (31481 keeps the list), runs `change` and, when it asks, writes the list back whole (61298 when
    // that fails, the old file kept and the list as the file holds it). The change's result otherwise,
    // also when the disk did not confirm the new file, which the user is told (91077).
    struct Change {
        MessageId result = 0;
        bool write = false;
    };
    MessageId Update(const SaleWizSite& site, const std::function<Change(CSaleWizList&)>& change);

    // Exact, case-sensitive name; `index` gets the position.
    CSaleWizSale* FindSale(const std::string& name, std::size_t* index = nullptr);
    CSaleWizSale* FindSaleById(const SaleId& id, std::size_t* index = nullptr);
    // The first sale not yet over that holds the PLU.
    const CSaleWizSale* FindSaleWithPlu(std::uint32_t pluNumber, std::size_t* index = nullptr) const;

    Sales& GetSales() { return m_sales; }
    const Sales& GetSales() const { return m_sales; }

private:
    Sales m_sales;
};

}  // namespace varnel
