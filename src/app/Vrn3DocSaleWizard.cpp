// The sale wizard command.
#include "app/SaleWizardCommand.h"

#include "platform/UserPrompt.h"

namespace varnel {

MessageId RunSaleWizard(CVrn3Doc& document, ISaleWizard& wizard, const std::string& siteDirectory)
{
    const std::string directory = siteDirectory.empty() ? std::string("./") : siteDirectory;
    // An empty site directory means the current one, and a slash is added only when missing:
    // "/site" and "/site/" both give "/site/" plus the wizard file name.
    const std::string path = directory + (directory.back() == '/' ? "" : "/") + kSaleWizardFile;
    // A file that fails to load is shown and returned, and neither the sale list nor the frame's
    // reload runs.
    if (const MessageId loaded = wizard.LoadFile(path); loaded != 0) {
        (void)ShowMessage(loaded);
        return loaded;
    }
    wizard.RunSaleList(document);
    wizard.ReloadFrameSales(path);
    return 0;
}

}  // namespace varnel
