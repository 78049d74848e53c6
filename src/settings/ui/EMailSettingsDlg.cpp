// The e-mail settings dialog.
#include "settings/ui/EMailSettingsDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace varnel {
namespace {

// Each entry ties a form row to one string member of CEMailSettings, so a single loop both fills
// the edits and writes them back.
struct TextField {
    const char* label;
    const char* objectName;
    // The constructor reads settings.*member into the edit and accept writes the edit's text to
    // that same member, so each edit stays paired with its setting.
    std::string CEMailSettings::*member;
    bool secret = false;  // shown as dots, so nobody reads it over the user's shoulder
};

// Single-line edits, added to the form in this order; only the password row hides its text.
constexpr TextField kLines[] = {
    {"Store ID", "storeId", &CEMailSettings::m_storeId},
    {"SMTP Server", "smtpServer", &CEMailSettings::m_smtpServer},
    {"SMTP User Name", "smtpUserName", &CEMailSettings::m_smtpUserName},
    {"SMTP Password", "smtpPassword", &CEMailSettings::m_smtpPassword, true},
    {"From:", "from", &CEMailSettings::m_from},
    {"To:", "to", &CEMailSettings::m_to},
    {"Cc:", "cc", &CEMailSettings::m_cc},
};

// Multi-line editors placed under the single-line rows.
constexpr TextField kBodies[] = {
    {"Body Text 1", "bodyText1", &CEMailSettings::m_bodyText1},
    {"Body Text 2", "bodyText2", &CEMailSettings::m_bodyText2},
    {"Body Text 3", "bodyText3", &CEMailSettings::m_bodyText3},
};

}  // namespace

CEMailSettingsDlg::CEMailSettingsDlg(CEMailSettings& settings, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_codePage(codePage)
{
    setObjectName("eMailSettingsDialog");
    setWindowTitle("e-Mail Settings");
    auto* fields = new QFormLayout;
    for (const TextField& field : kLines) {
        // Stored text is in the site's code page; it is converted for display here and converted
        // back by FromDisplayText in accept.
        auto* edit = new QLineEdit(ToDisplayText(settings.*field.member, codePage), this);
        edit->setObjectName(field.objectName);
        if (field.secret) edit->setEchoMode(QLineEdit::Password);
        fields->addRow(field.label, edit);
        // The edit is kept with its member pointer, so accept needs no lookup by name or position.
        m_lines.emplace_back(edit, field.member);
    }
    for (const TextField& field : kBodies) {
        auto* edit = new QPlainTextEdit(ToDisplayText(settings.*field.member, codePage), this);
        edit->setObjectName(field.objectName);
        // About three text lines tall plus 12 pixels of frame; with a line spacing of 16 pixels
        // that is 16 * 3 + 12 = 60.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 12);
        fields->addRow(field.label, edit);
        m_bodies.emplace_back(edit, field.member);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeOkCancel(*this));
    // Room for about 80 average characters, e.g. 80 * 7 = 560 pixels for a 7-pixel average width.
    setMinimumWidth(fontMetrics().averageCharWidth() * 80);
}

// The settings are written only here; until then only the edits hold what was typed.
void CEMailSettingsDlg::accept()
{
    for (const auto& [edit, member] : m_lines) m_settings.*member = FromDisplayText(edit->text(), m_codePage);
    for (const auto& [edit, member] : m_bodies) m_settings.*member = FromDisplayText(edit->toPlainText(), m_codePage);
    QDialog::accept();
}

}  // namespace varnel
