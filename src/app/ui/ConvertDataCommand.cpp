// The data conversion command.
#include "app/ui/ConvertDataCommand.h"

#include "app/Vrn3Doc.h"
#include "app/ui/CommandTable.h"
#include "app/ui/MainFrameWindow.h"

#include <utility>

namespace varnel {

void RegisterConvertDataCommand(MainFrameWindow& window, CVrn3Doc& document, FontConversion convert)
{
    // Whether a conversion was handed in is fixed at registration, so without one the rule keeps
    // the command disabled for the whole run.
    const bool available = static_cast<bool>(convert);
    window.Commands().Register(
        Commands::kConvertData, "Convert Data (Fonts&&Ingredients)",
        [&document, convert = std::move(convert)] {
            // The handler checks again, since the action may be triggered while the rule's last
            // result is stale.
            if (convert && document.IsDatabaseOpen()) convert(document);
        },
        [&document, available] { return CommandState{available && document.IsDatabaseOpen(), std::nullopt}; });
}

}  // namespace varnel
