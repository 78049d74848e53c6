// The records of the host file set and of the records automation adds: each line applied through its
// file's columns (HostSetColumns.h) and held by number until the batch is stored as a whole.
//
// A line's "Cmd" column chooses the operation: 0 an addition (the record starts anew), 1 an update
// (the record starts from what is stored; also without a "Cmd" column), 2 a deletion, 3 a price change
// of a PLU (applied as an update); any other code, and 3 outside the PLU file, is 31542. The key is the
// number in "Plu_No" (PLUs), "Nutrition_No" (nutrition) or "Message_No" (ingredients and messages).
// A column with an empty value is skipped.
#pragma once

#include "platform/Messages.h"
#include "scaledata/NutritionRows.h"
#include "tools/HostSetColumns.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

class CPluDefRec;
class HostImportRun;

class HostSetBatch {
public:
    static constexpr MessageId kUnknownOperation = 31542;
    static constexpr std::uint16_t kPlus = 2;
    static constexpr std::uint16_t kMessages = 4;
    static constexpr std::uint16_t kIngredients = 8;
    static constexpr std::uint16_t kNutrition = 9;

    // `dataType` is one of the four above.
    HostSetBatch(HostImportRun& run, std::uint16_t dataType, std::vector<HostSetColumn> columns);
    ~HostSetBatch();
    HostSetBatch(const HostSetBatch&) = delete;
    HostSetBatch& operator=(const HostSetBatch&) = delete;

    // Applies one line's fields: 0; 61319 when the key or a value does not read; 31542 for an unknown
    // operation; 61290 when the table refuses the key (nothing is held then). `key` gets the line's
    // number whenever it reads.
    MessageId Apply(std::span<const std::string_view> fields, std::optional<std::uint32_t>& key);
    // Stores what the lines held (deletions first), logged as imported and queued: 0, or 61246.
    MessageId Store();

private:
    enum class Operation { Addition, Update, Deletion };
    struct Line;

    MessageId ApplyPlu(const Line& line);
    MessageId ApplyNutrition(const Line& line);
    MessageId ApplyText(const Line& line);
    bool IsTextKeyAllowed(std::uint32_t key) const;

    HostImportRun& m_run;
    std::uint16_t m_dataType;
    std::vector<HostSetColumn> m_columns;
    std::map<std::uint32_t, std::unique_ptr<CPluDefRec>> m_plus;   // null: deleted
    std::map<std::uint32_t, std::optional<PanelNutrition>> m_nutrition;  // none: deleted
    std::map<std::uint32_t, std::vector<std::string>> m_nutritionChanges;
    std::map<std::uint32_t, std::optional<std::string>> m_texts;  // none: deleted
};

}  // namespace varnel
