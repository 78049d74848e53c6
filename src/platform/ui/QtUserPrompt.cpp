// Message boxes and file choosers on screen.
#include "platform/ui/QtUserPrompt.h"

#include "platform/ui/GuiThread.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace varnel {
namespace {

// Maps each button set onto Qt's standard buttons; the trailing return covers a value outside the
// enumeration.
QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Error maps to Qt's Critical icon; a value outside the enumeration shows no icon.
QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// "*.mdb" as a file name stands for the files of that kind, as the callers' initial names mean it: it
// narrows the list, and never names the file chosen.
bool IsFileNamePattern(const QString& path)
{
    // Only the last path component is tested, so a wildcard in a directory name does not make a
    // pattern.
    const QString name = QFileInfo(path).fileName();
    return name.contains('*') || name.contains('?');
}

// The extension a filter gives a name typed without one: "pld" of "Name (*.pld)"; none when the
// filter's first pattern is not a plain extension ("*.*", "item.*", "*.0*").
QString ExtensionOf(const QString& nameFilter)
{
    // The last parentheses are taken, so "Name (v2) (*.pld)" reads "*.pld". Missing or reversed
    // parentheses give no extension.
    const qsizetype open = nameFilter.lastIndexOf('(');
    const qsizetype close = nameFilter.lastIndexOf(')');
    if (open < 0 || close < open) return {};
    // simplified collapses runs of whitespace, so the first space-separated pattern is "*.pld" of
    // "(*.pld  *.txt)".
    const QString first = nameFilter.mid(open + 1, close - open - 1).simplified().section(' ', 0, 0);
    if (!first.startsWith("*.")) return {};
    const QString extension = first.mid(2);
    // "*.pld" gives "pld"; "*.*" leaves "*", "*.0*" leaves "0*" and "*.tar.gz" leaves "tar.gz",
    // all refused.
    const bool plain =
        !extension.isEmpty() && !extension.contains('*') && !extension.contains('?') && !extension.contains('.');
    return plain ? extension : QString();
}

// The title that says what a chooser is for; a caller that gives none gets the chooser's kind.
QString TitleOf(const FileRequest& request)
{
    if (!request.title.empty()) return QString::fromStdString(request.title);
    return request.kind == FileRequest::Kind::Save ? "Save As" : "Open";
}

// The chooser starts on the filter of the default extension, and a name typed without an extension
// takes that of the filter the user chooses (the default extension where the filter gives none).
void FollowFilterExtension(QFileDialog& dialog, const QString& defaultExtension)
{
    // ".pld" and "pld" both become "pld".
    const QString extension = defaultExtension.startsWith('.') ? defaultExtension.mid(1) : defaultExtension;
    dialog.setDefaultSuffix(extension);
    const QStringList filters = dialog.nameFilters();
    const auto own = std::ranges::find_if(filters, [&extension](const QString& filter) {
        // With no default extension no filter is selected and the dialog keeps its first one. The
        // comparison ignores case, so "PLD" matches "(*.pld)".
        return !extension.isEmpty() && ExtensionOf(filter).compare(extension, Qt::CaseInsensitive) == 0;
    });
    if (own != filters.end()) dialog.selectNameFilter(*own);
    // The dialog is the connection's context, so the lambda's reference to it cannot outlive it;
    // the extension is captured by value.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, extension](const QString& filter) {
        const QString chosen = ExtensionOf(filter);
        // A filter such as "All (*.*)" gives no extension, so the default one comes back instead
        // of the previous filter's suffix staying.
        dialog.setDefaultSuffix(chosen.isEmpty() ? extension : chosen);
    });
}

MessageAnswer AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Retry: return MessageAnswer::Retry;
    // Every other result, Cancel included, answers Cancel.
    default: return MessageAnswer::Cancel;
    }
}

}  // namespace

// Installs itself and keeps the prompt it replaced for the destructor to put back. Prompts made
// one over another must therefore be destroyed in the reverse order.
QtUserPrompt::QtUserPrompt(QString caption) : m_caption(std::move(caption)), m_previous(SetUserPrompt(this)) {}

QtUserPrompt::~QtUserPrompt()
{
    SetUserPrompt(m_previous);
}

MessageAnswer QtUserPrompt::Show(MessageId, std::string_view text, MessageButtons buttons, MessageIcon icon)
{
    // Checked before going to the user-interface thread, so a silenced prompt answers at once from
    // any thread.
    if (m_silent) return CautiousAnswer(buttons);
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return OnGuiThread([&] {
        // Parented on whichever window is active when the user-interface thread runs this, not
        // when Show was called.
        QMessageBox box(IconOf(icon), m_caption, message, ButtonsOf(buttons), QApplication::activeWindow());
        box.setObjectName("messageBox");
        return AnswerOf(box.exec());
    });
}

std::optional<std::string> QtUserPrompt::AskFileName(const FileRequest& request)
{
    if (m_silent) return std::nullopt;
    return OnGuiThread([&]() -> std::optional<std::string> {
        const bool save = request.kind == FileRequest::Kind::Save;
        QFileDialog dialog(QApplication::activeWindow(), TitleOf(request),
                           QString::fromStdString(request.initialDirectory));
        dialog.setObjectName(save ? "saveFileDialog" : "openFileDialog");
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Opening accepts only an existing file; saving can name a new one.
        if (!save) dialog.setFileMode(QFileDialog::ExistingFile);
        // Qt confirms an overwrite by default; this switches it off only when the request says not
        // to ask.
        if (save && !request.askOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The converted filter is split into separate name filters. Empty parts are dropped, so a
        // stray ";;" adds none.
        dialog.setNameFilters(ToDialogFilter(request.filter).split(";;", Qt::SkipEmptyParts));
        // Must follow setNameFilters, because it looks among the filters just set.
        FollowFilterExtension(dialog, QString::fromStdString(request.defaultExtension));
        const QString initialName = QString::fromStdString(request.fileName);
        // A pattern such as "*.mdb" is not preselected as a file name.
        if (!initialName.isEmpty() && !IsFileNamePattern(initialName)) dialog.selectFile(initialName);
        // Typing a wildcard name such as "*.txt" narrows the list to that pattern and shows the
        // chooser again; only a plain name is returned.
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
            const QString chosen = dialog.selectedFiles().front();
            if (!IsFileNamePattern(chosen)) return chosen.toStdString();
            dialog.setNameFilter(QFileInfo(chosen).fileName());
        }
    });
}

void ShowMessageNotice(const QString& caption, std::string_view text, MessageIcon icon)
{
    // Converted before queueing, since the string_view need not outlive this call; the lambda
    // keeps copies.
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Queued on the application object, so the box is built by the thread qApp lives in and the
    // caller returns without waiting.
    QMetaObject::invokeMethod(
        qApp,
        [caption, message, icon] {
            auto* box = new QMessageBox(IconOf(icon), caption, message, QMessageBox::Ok);
            box->setObjectName("messageNotice");
            // Without a parent and non-modal, the box is freed only by WA_DeleteOnClose when it is
            // closed.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
        },
        Qt::QueuedConnection);
}

QString ToDialogFilter(std::string_view filter)
{
    // Example: "Text (*.txt)|*.txt|All|*.*||" splits into six parts and gives "Text (*.txt);;All
    // (*.*)".
    const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        // An empty name ends the list, as the trailing "||" does; an unpaired last part is never
        // read.
        if (name.isEmpty()) break;
        const QString patterns = parts[i + 1].trimmed().replace(';', ' ');
        // A name without parentheses gets its patterns appended, with ';' turned into spaces:
        // "Logs|*.log;*.txt" gives "Logs (*.log *.txt)".
        filters << (name.contains('(') ? name : name + " (" + patterns + ")");
    }
    return filters.join(";;");
}

}  // namespace varnel
