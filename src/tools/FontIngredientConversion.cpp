/*
 * Rewrites PLU descriptions. ConvertDescription finds each line opener (ESC 'C' followed by a font
 * byte), picks the line where the ingredients start, raises the font codes, and splits the text at
 * that line. ConvertFontsAndIngredients first asks the user to confirm. It then opens a
 * HostImportRun, stores each PLU's ingredients as a text record, rewrites the PLU through the run,
 * and ends with Finish, which receives any error.
 */
#include "tools/FontIngredientConversion.h"

#include "app/Vrn3Doc.h"
#include "db/plu/PluDefTb.h"
#include "db/store/StoreFailure.h"
#include "db/text/DescText.h"
#include "db/text/EscapeCodes.h"
#include "platform/UserPrompt.h"
#include "tools/HostImportRun.h"

#include <vector>

namespace varnel {
namespace {

constexpr MessageId kConfirm = 31513;
constexpr std::string_view kKeptFonts = "067D";
constexpr std::string_view kIngredientFonts = "07";
constexpr std::size_t kLineTextMax = 2050;

bool StartsIngredients(char font, std::string_view text)
{
    return kIngredientFonts.find(font) != std::string_view::npos || text.starts_with("CONTAIN") ||
           (text.size() > 1 && text.substr(1).starts_with("ontain"));
}

}  // namespace

ConvertedDesc ConvertDescription(std::string_view desc, const CharRule& chars)
{
    std::vector<std::size_t> openers;
    // An opener counts only if its font byte lies inside the text.
    for (std::size_t at = desc.find(kEsc); at != std::string_view::npos; at = desc.find(kEsc, at + 1))
        if (at + 2 < desc.size() && desc[at + 1] == 'C') openers.push_back(at);
    std::size_t cut = desc.size();
    // The search starts at the second line, so the first line never starts the ingredients. It
    // stops at the first match.
    for (std::size_t line = 1; line < openers.size() && cut == desc.size(); ++line) {
        DescLine read;
        (void)GetDescLine(desc, openers[line], kLineTextMax, read, chars);
        // The test reads the unconverted font codes, because the fonts are raised only after the
        // cut is chosen.
        if (StartsIngredients(desc[openers[line] + 2], read.text)) cut = openers[line];
    }
    ConvertedDesc converted{std::string(desc), {}};
    for (const std::size_t at : openers) {
        char& font = converted.desc[at + 2];
        // Codes outside the kept set go up by one, so '1' becomes '2' while '6' stays '6'.
        if (kKeptFonts.find(font) == std::string_view::npos) ++font;
    }
    // If no line matched, cut is the description's size and the ingredients are empty.
    converted.ingredients = converted.desc.substr(cut);
    converted.desc.resize(cut);
    return converted;
}

MessageId ConvertFontsAndIngredients(CVrn3Doc& document, IDocument* sendTo)
{
    if (ShowMessage(kConfirm, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) return 0;
    HostImportRun run(document, sendTo);
    MessageId result = run.Begin();
    if (result == 0) {
        CPluDefTb& plus = run.Plus();
        std::vector<std::uint32_t> keys;
        KeyCursor cursor = 0;
        while (const CDBRecord* record = plus.PeekNextRecord(cursor)) keys.push_back(record->GetKey());
        for (const std::uint32_t plu : keys) {
            auto* row = dynamic_cast<CPluDefRec*>(plus.GetRecord(plu));
            if (row == nullptr) continue;
            ConvertedDesc converted = ConvertDescription(row->GetDesc(), run.Text().chars);
            // A PLU whose description is unchanged and has no ingredients is neither stored nor
            // rewritten.
            if (converted.desc == row->GetDesc() && converted.ingredients.empty()) continue;
            bool linked = false;
            if (!converted.ingredients.empty()) {
                result = run.StoreText(HostImportRun::kTextRecords, plu, converted.ingredients,
                                       run.Setup().GetLabelWidth(plu), "PLU #" + std::to_string(plu));
                const CObjDBTable* texts = document.GetCachedTable(HostImportRun::kTextRecords);
                if (result != 0) break;
                // The PLU links to the ingredients only if a text record under its own number
                // exists after the store.
                linked = texts != nullptr && texts->FindRecord(plu) != nullptr;
                if (!linked) converted.desc += converted.ingredients;  // no record takes them: they stay
            }
            if (!run.RewritePlu(*row, [&](CPluDefRec& rewritten) {
                    if (linked) rewritten.Set(PluCol::Ingredients, static_cast<std::int32_t>(plu));
                    rewritten.SetDesc(converted.desc, run.Text().chars);
                })) {
                // A failed rewrite stops the loop, and Finish reports it as a database error.
                result = kMsgDatabaseError;
                break;
            }
        }
    }
    return run.Finish(result, true);
}

}  // namespace varnel
