// "Adjust Production Data" (dialog 254) without its window: a user's correction of one PLU's totals
// on one day in a PLU-type production table, kept as a row of its own under scale 32767 ("User
// Adjustment").
//
// The four adjust commands name the table: PLU production 1, rewrap 4, next day 5, batch 7.
//
// Opening takes the first PLU of the PLU table and today; the list shows the table's rows of the
// PLU and day (same calendar day) in record order, then a totals line when there are any, and the
// three edits the adjustment row's values. Apply reads the edits by each field's decimals ('.' as
// the decimal point): a value that does not read is 61236, nothing written. An existing adjustment
// row takes the values (replacing them); otherwise 0, 0, 0 writes nothing, and any other values make
// a new row dated the chosen day (23:59:59 once a day was picked, else the time of opening), put in
// date order in one change (ProdTable.h), so a failure leaves the table as it was. Each change is
// logged as an update and the list is filled again.
#pragma once

#include "app/ProductionServices.h"
#include "db/site/EventLog.h"
#include "db/site/LabProp.h"
#include "platform/OleDate.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel {

class CPluDefTb;
class CPluProdTb;

// The production table an adjust command edits.
std::uint16_t AdjustedTableNo(ProdAdjust totals);

struct AdjustProdDataSite {
    CPluProdTb& table;
    ProdAdjust totals;
    const CPluDefTb* plus = nullptr;  // none: no PLU to choose
    // The production fields 1601 "Production Quantity", 1602 "Production Weight", 1603
    // "Production Value" (their decimals and widths); none for a field not defined.
    std::array<std::optional<CLabProp>, 3> fields;
    // The link manager's name of the scale ("User Adjustment" for 32767).
    std::function<std::string(std::uint16_t scaleNo)> scaleName;
    const IEventLog& log;
    double openedAt = 0;  // local time of the opening
};

class AdjustProdDataForm {
public:
    enum Field : std::size_t { Quantity, Weight, Price };
    static constexpr std::uint16_t kAdjustmentScale = 32767;

    struct Row {
        std::string scale;
        std::array<std::int64_t, 3> values{};
    };
    enum class Applied { Written, Nothing, Invalid, NotStored };

    explicit AdjustProdDataForm(AdjustProdDataSite site);

    std::uint32_t GetPlu() const { return m_plu; }
    std::string GetPosCode() const;
    std::string GetPluName() const;
    DateTimeParts GetDay() const;

    const std::vector<Row>& GetRows() const { return m_rows; }
    // The sums of the rows shown; the list shows them as its last line when it has rows.
    const std::array<std::int64_t, 3>& GetTotals() const { return m_totals; }
    // The adjustment's values in the edits, with the field's decimals.
    std::string GetEditText(Field field) const;
    // A value of the list in the field's width, right-aligned.
    std::string FormatListValue(Field field, std::int64_t value) const;

    // Where "Select..." opens the PLU picker: the PLU after the current one, or the current one.
    std::uint32_t GetPickerStart() const;
    // A PLU chosen: a different one is shown and the list filled again.
    void ChoosePlu(std::uint32_t plu);
    // A day picked: a different day becomes the chosen day at 23:59:59 and the list is filled again.
    void ChooseDay(int year, int month, int day);

    // Reads the three edits and stores the adjustment; `invalid` names the edit that did not read.
    Applied Apply(const std::array<std::string, 3>& texts, Field& invalid);

private:
    void Fill();
    std::uint16_t Decimals(Field field) const;
    std::string LogText(const std::array<std::int32_t, 3>& values) const;

    AdjustProdDataSite m_site;
    std::uint32_t m_plu = 0;
    double m_day = 0;
    std::vector<Row> m_rows;
    std::array<std::int64_t, 3> m_totals{};
    std::array<std::int64_t, 3> m_adjustment{};
    std::uint32_t m_adjustmentKey = 0;  // 0: none
};

}  // namespace varnel
