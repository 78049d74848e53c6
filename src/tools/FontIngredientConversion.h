// "Convert Data (Fonts&&Ingredients)": PLU descriptions written for the old font numbering, with their
// ingredient lines inside them, brought to the new form. After the user confirms (31513) every PLU's
// description is rewritten:
// - each line's font code (ESC 'C' f) goes up by one, except the codes '0', '6', '7' and 'D';
// - from the second line on, the first line in font '0' or '7', or whose text begins "CONTAIN" or has
//   "ontain" from its second character, starts the ingredients: it and the lines after it move into
//   the ingredient record of the PLU's number (named "PLU #<number>"), which the PLU then links.
// The changed records are stored together, logged and sent.
#pragma once

#include "db/site/TextRules.h"
#include "platform/Messages.h"

#include <string>
#include <string_view>

namespace varnel {

class CVrn3Doc;
class IDocument;

// 0 when converted (or not confirmed); else why not (31508 no database, 61246 a record that could not
// be stored, or the send's failure), shown. The changes go to `sendTo` (none: the document).
MessageId ConvertFontsAndIngredients(CVrn3Doc& document, IDocument* sendTo = nullptr);

// One description converted: the new description, and the ingredient lines cut from it (empty when
// none).
struct ConvertedDesc {
    std::string desc;
    std::string ingredients;
};
ConvertedDesc ConvertDescription(std::string_view desc, const CharRule& chars);

}  // namespace varnel
