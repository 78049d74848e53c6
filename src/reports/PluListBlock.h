// What the PLU list shows of one PLU: the texts of its block (description lines, extra message and
// coupon lines, nutrition values) as the options choose them, how many rows the block takes, and the
// text of each printed field, on the page and in the export. Pure reads of the open tables: the page
// and the export show a PLU alike.
#pragma once

#include "db/plu/PluFieldAccess.h"
#include "db/plu/RuxPriceRecord.h"
#include "db/site/LabProp.h"
#include "db/site/TextRules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnel {

class CDBComTb;
class CNutritionRec;
class CNutritionTb;
class CPluDefRec;
class CRuxPriceRec;
class CRuxPriceTb;

// The extra lines a PLU's block may show.
struct PluListOptions {
    bool fullText = true;  // every description line (and the lines below), not the first only
    bool extraMsg = false;
    bool coupon = false;
    bool nutrition = false;
    std::size_t zoneRows = 0;  // the price zones shown, each a row under the PLU's own
    // The rows a PLU's block takes at least in full mode for its price master rows, its first row
    // among them; 0 where no price masters are listed.
    std::size_t priceMasterRows = 0;
};

// The tables and rules a block reads: any table may be missing (none), its lines then empty.
struct PluListSources {
    const CDBComTb* extraMessages = nullptr;
    const CDBComTb* coupons = nullptr;
    const CNutritionTb* nutrition = nullptr;
    CharRule chars;
    bool couponByPluNumber = false;  // the Australia/New Zealand nutrition layout files coupons by PLU
    const std::vector<CLabProp>* nutritionFields = nullptr;  // printed, by field number
    std::array<const CRuxPriceTb*, kRuxPriceTableCount> priceMasters{};
};

struct PluListBlock {
    std::vector<std::string> description;  // every line, the first always there
    std::vector<std::string> message;
    std::vector<std::string> coupon;
    std::vector<std::pair<std::string_view, std::string>> nutrition;  // the field's own name, and value
};

inline constexpr std::size_t kPluListLineChars = 128;

// The rows a PLU takes on the page: one in first-line mode; else its description, message and coupon
// lines and half its nutrition values (rounded up), at least one and at least its price master rows;
// with price zones shown, at least one more than their number.
std::size_t PluListRowCount(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo,
                            const PluListOptions& options);
// Reads the PLU's block into `block`, whose room is kept from the PLU read before: a list reads
// 100,000 blocks.
void ReadPluListBlock(const PluListSources& sources, const CPluDefRec& row, std::uint32_t pluNo,
                      const PluListOptions& options, PluListBlock& block);

// The standard nutrition row of the PLU; none for none or a panel.
const CNutritionRec* FindStandardNutrition(const CNutritionTb* table, std::uint32_t pluNo);

// A printed PLU field's text: a value-list field by its value's text, the register code (1011, 4
// characters), POS code (1026, 13 characters or the rightmost of a narrower print width) and pack type
// (1086, 3 characters), other text fields empty, numbers with the PLU's decimals (':' in the times
// 1021 and 1023), fitted right-aligned to the print width on the page, plain in the export.
enum class FieldTextUse { Page, Export };
std::string PluFieldText(const CLabProp& field, const CPluDefRec& row, const PriceDecimalRules& rules,
                         FieldTextUse use);

// The PLU's record in price master table `table` (0 to 4) when it is in use; none otherwise.
const CRuxPriceRec* FindPriceMaster(const PluListSources& sources, std::size_t table, std::uint32_t pluNo);
// A price master field's text in a price master row, fitted to the print width of its column as
// PluFieldText fits a PLU field's: a value-list field by its value's text, the POS code (1218), register
// code (1219) and pack type (1220) as the PLU's codes, numbers with the field's decimals.
std::string PriceMasterFieldText(const CLabProp& priceField, const CRuxPriceRec& record, std::uint16_t printWidth);

// The print width of a field: the longest of its value texts for a value-list field, else its width.
std::uint16_t PrintWidthOf(const CLabProp& field);

}  // namespace varnel
