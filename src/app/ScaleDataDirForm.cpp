// The scale data directory dialog's model.
#include "app/ScaleDataDirForm.h"

#include "db/site/MainFrame.h"
#include "db/text/PathText.h"
#include "platform/Messages.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsMessages.h"

namespace varnel {

ScaleDataDirForm::ScaleDataDirForm(std::string directory)
{
    SetDirectory(std::move(directory));
}

// Both the constructor and Browse store through here, so m_directory never exceeds kMaxLength; a
// longer path is cut to its first kMaxLength characters.
void ScaleDataDirForm::SetDirectory(std::string directory)
{
    if (directory.size() > kMaxLength) directory.resize(kMaxLength);
    m_directory = std::move(directory);
}

// Returns false and leaves the directory unchanged when the file dialog is cancelled. Otherwise it
// keeps only the folder of the chosen file.
bool ScaleDataDirForm::Browse()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Open;
    request.title = std::string(GetMessageText(kMsgScaleDataDirTitle));
    request.defaultExtension = "00?";
    request.fileName = "ITEM.001";
    request.filter = "QD47 Files (*.0*) |*.0*|All Files (*.*)|*.*||";
    request.initialDirectory = m_directory;
    const std::optional<std::string> file = AskFileName(request);
    if (!file) return false;
    SetDirectory(GetFolderOfFile(*file, CurrentTextRules().chars));
    return true;
}

}  // namespace varnel
