// The production text files host systems read: the PLU-type totals (PLU, next day, rewrap, batch),
// summed or per scale, the hourly and the operator totals. Every file is written whole in place of
// the old one (a failure leaves the old file), lines end in CR LF, fields are separated by a tab
// (delimiter code 1) or a comma (any other code) and never quoted.
//
//   date     "%m/%d/%Y %H:%M:%S"; at exactly midnight the date and " 0:00:00"
//   price    the row's price text under market 13's long-price switch, else the price
//   scale    with the scale-names switch the scale's name, "Link ID = <n>" for a scale without
//            one; else the scale number
//   bar code with the bar-code switch the PLU's POS code in place of its number; the rows of PLUs
//            not on file are left out, and the column is titled by field 1026's name
//
// The summed PLU-type file first combines rows: in record order, a row joins the first entry
// started with the same PLU whose date lies less than 30 whole minutes from its own (the scale not
// compared), adding its totals; otherwise it starts an entry. Entries are written in the order they
// were started.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Messages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace varnel {

class CHourlyProdTb;
class CIdEnqLinkList;
class COpProdTb;
class CPluProdTb;
class CVrn3Doc;

enum class ProdExportTable { Plu, NextDay, Rewrap, Batch, Operator, Hourly };

struct ProdExportOptions {
    std::uint16_t delimiter = 0;  // 1: tab, else comma
    bool header = false;
    bool perScale = false;        // PLU-type files: a line per row instead of the summed entries
    bool barCode = false;         // PLU-type files
    bool scaleNames = false;      // per-scale, hourly and operator files
};

// What the files read besides the rows.
struct ProdExportSite {
    IFileSystem& fs;
    // The scale's name; empty when it has none.
    std::function<std::string(std::uint16_t scaleNo)> scaleName;
    // The PLU's POS code; none when the PLU is not on file.
    std::function<std::optional<std::string>(std::uint32_t pluNo)> barCode;
    // The bar-code column's title.
    std::string barCodeTitle = "Bar Code";
};

// The site of the open document: the link manager's scale names, the PLU table's POS codes and
// field 1026's name.
ProdExportSite ProdExportSiteOf(CVrn3Doc& document, const CIdEnqLinkList& links, IFileSystem& fs = RealFileSystem());

// Each writes its file: 0, or 61216 when it cannot be written.
MessageId ExportPluTypeTable(const CPluProdTb& table, const std::string& path, const ProdExportOptions& options,
                             const ProdExportSite& site);
MessageId ExportHourlyTable(const CHourlyProdTb& table, const std::string& path, const ProdExportOptions& options,
                            const ProdExportSite& site);
MessageId ExportOperatorTable(const COpProdTb& table, const std::string& path, const ProdExportOptions& options,
                              const ProdExportSite& site);

// The document's export of one table: opens the production database, writes the file, closes it.
// 0; 61295 when the database does not open; 61216 when the file cannot be written, so that an
// export run unattended never reports a success without its file.
MessageId ExportProduction(CVrn3Doc& document, ProdExportTable table, const std::string& path,
                           const ProdExportOptions& options, const ProdExportSite& site);

}  // namespace varnel
