// The database import definitions' windows.
#include "tools/ui/DbImportDlgs.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "settings/ui/EntryFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnel {
namespace {

// Length limit handed to AddTextEdit for the definition's name edit, which exists only for a named
// form.
constexpr std::size_t kNameLimit = 30;

}  // namespace

// Builds the dialog from the form's current values. Each source switch or button follows the same
// order: TakeValues copies the widgets into the form, the form acts, and ShowState redraws from
// the form. Copying first keeps unsaved edits when ShowState rewrites the connect string. The
// form, not the widgets, decides what is enabled and what the file label reads.
CDbImportSettingsDlg::CDbImportSettingsDlg(DbImportSettingsForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage)
{
    setObjectName("dbImportSettingsDialog");
    setWindowTitle("Database Import Settings");
    auto* layout = new QVBoxLayout(this);
    // Without a name, m_name stays null, and TakeValues checks for that before reading it.
    if (form.IsNamed()) {
        auto* fields = new QFormLayout;
        m_name = AddTextEdit(*fields, "Name", "1004", ToDisplayText(form.m_name, codePage), kNameLimit);
        layout->addLayout(fields);
    }

    auto* source = new QGroupBox("Database", this);
    auto* grid = new QGridLayout(source);
    m_odbc = new QRadioButton("ODBC Data Source", source);
    m_odbc->setObjectName("1451");
    m_connect = new QLineEdit(ToDisplayText(form.m_connect, codePage), source);
    m_connect->setObjectName("1453");
    m_connect->setMinimumWidth(m_connect->fontMetrics().averageCharWidth() * 40);
    m_browse = MakeButton(*source, "Browse...", "1460");
    m_mdbFile = new QRadioButton("MDB File", source);
    m_mdbFile->setObjectName("1454");
    m_selectFile = MakeButton(*source, "Select File", "1270");
    m_file = new QLabel(source);
    m_file->setObjectName("1459");
    // The group makes the two radios exclusive. One of them is checked before the toggled
    // connections below exist, so the first check runs neither ChooseOdbcSource nor
    // ChooseFileSource.
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_odbc);
    radios->addButton(m_mdbFile);
    (form.UsesOdbc() ? m_odbc : m_mdbFile)->setChecked(true);
    grid->addWidget(m_odbc, 0, 0, 1, 2);
    grid->addWidget(m_connect, 1, 0);
    grid->addWidget(m_browse, 1, 1);
    grid->addWidget(m_mdbFile, 2, 0, 1, 2);
    grid->addWidget(m_file, 3, 0);
    grid->addWidget(m_selectFile, 3, 1);
    layout->addWidget(source);

    auto* kinds = new QGroupBox("Import", this);
    auto* kindColumn = new QVBoxLayout(kinds);
    m_plus = MakeCheckBox(*kinds, "PLUs", "1455", form.m_plus);
    m_priceChanges = MakeCheckBox(*kinds, "Price Changes", "1456", form.m_priceChanges);
    m_extraMessages = MakeCheckBox(*kinds, "Extra Messages", "1457", form.m_extraMessages);
    m_coupons = MakeCheckBox(*kinds, "Coupons", "1458", form.m_coupons);
    for (QCheckBox* box : {m_plus, m_priceChanges, m_extraMessages, m_coupons}) kindColumn->addWidget(box);
    layout->addWidget(kinds);
    m_sendToScales = MakeCheckBox(*this, "Send to scales?", "1377", form.m_sendToScales);
    layout->addWidget(m_sendToScales);
    layout->addWidget(MakeOkCancel(*this));

    // toggled fires for the radio turned off as well as the one turned on. Returning on off means
    // one switch runs the form's choice step once, for the newly chosen source.
    connect(m_odbc, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        TakeValues();
        m_form.ChooseOdbcSource();
        ShowState();
    });
    connect(m_mdbFile, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        TakeValues();
        m_form.ChooseFileSource();
        ShowState();
    });
    // ChooseFile's result is ignored; ShowState redraws either way, so a cancelled choice just
    // shows the form's unchanged file text.
    connect(m_selectFile, &QPushButton::clicked, this, [this] {
        TakeValues();
        (void)m_form.ChooseFile();
        ShowState();
    });
    // The form gets a callback that lists the sources in a CSelectDataSourceDlg and returns the
    // chosen index, or nullopt on cancel. ShowState then shows whatever connect string the form
    // now holds.
    connect(m_browse, &QPushButton::clicked, this, [this] {
        TakeValues();
        (void)m_form.BrowseDataSources([this](const std::vector<OdbcDataSource>& sources) {
            CSelectDataSourceDlg dialog(sources, m_codePage, this);
            return dialog.exec() == QDialog::Accepted ? dialog.GetChosen() : std::nullopt;
        });
        ShowState();
    });
    // Sets the enabled states and the file label before the dialog is first shown.
    ShowState();
}

void CDbImportSettingsDlg::TakeValues()
{
    if (m_name != nullptr) m_form.m_name = FromDisplayText(m_name->text(), m_codePage);
    m_form.m_connect = FromDisplayText(m_connect->text(), m_codePage);
    m_form.m_plus = m_plus->isChecked();
    m_form.m_priceChanges = m_priceChanges->isChecked();
    m_form.m_extraMessages = m_extraMessages->isChecked();
    m_form.m_coupons = m_coupons->isChecked();
    m_form.m_sendToScales = m_sendToScales->isChecked();
}

// Rewrites only what the form may change by itself: the connect string, the enabled states and the
// file label. The name and the check boxes are left as the user set them.
void CDbImportSettingsDlg::ShowState()
{
    m_connect->setText(ToDisplayText(m_form.m_connect, m_codePage));
    m_connect->setEnabled(m_form.IsConnectEnabled());
    m_browse->setEnabled(m_form.IsConnectEnabled());
    m_selectFile->setEnabled(m_form.IsFileEnabled());
    m_file->setEnabled(m_form.IsFileEnabled());
    m_file->setText(ToDisplayText(m_form.GetFileText(), m_codePage));
}

void CDbImportSettingsDlg::accept()
{
    TakeValues();
    // On false the dialog stays open, with the widget values already in the form.
    if (m_form.Accept()) QDialog::accept();
}

CSelectDataSourceDlg::CSelectDataSourceDlg(const std::vector<OdbcDataSource>& sources, CodePage codePage,
                                           QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this))
{
    setObjectName("selectDataSourceDialog");
    setWindowTitle("Select Data Source");
    m_list->setObjectName("1003");
    // Rows keep the order of `sources`, so a row number is an index into it. A non-empty
    // description follows the name after two spaces in parentheses, as "Sales  (Access)"; an empty
    // one adds nothing.
    for (const OdbcDataSource& source : sources)
        m_list->addItem(ToDisplayText(source.name + (source.description.empty() ? "" : "  (" + source.description + ")"),
                                      codePage));
    // With an empty list there is no row to preselect, and the current row stays -1.
    m_list->setCurrentRow(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(MakeOkCancel(*this));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSelectDataSourceDlg::accept);
}

void CSelectDataSourceDlg::accept()
{
    const int row = m_list->currentRow();
    // With no current row, OK or a double click leaves the dialog open, so an accepted dialog
    // always has m_chosen set.
    if (row < 0) return;
    m_chosen = static_cast<std::size_t>(row);
    QDialog::accept();
}

CEditDbImportSettingsDlg::CEditDbImportSettingsDlg(EditDbImportSettingsForm& form, CodePage codePage, QWidget* parent)
    : CSettingsListDlg(form, codePage, "Edit Database Import Settings", "editDbImportSettingsDialog", parent)
{
    // The form edits a single definition through this dialog's RunSettings.
    form.SetUi(*this);
}

bool CEditDbImportSettingsDlg::RunSettings(DbImportSettingsForm& form)
{
    return CDbImportSettingsDlg(form, GetCodePage(), this).exec() == QDialog::Accepted;
}

namespace {

QString TitleText(MessageId id)
{
    const std::string_view title = GetMessageText(id);
    // The size is passed explicitly because a string_view need not end in a terminator.
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

}  // namespace

CSelectDbImportDlg::CSelectDbImportDlg(SelectDbImportForm& form, CodePage codePage, QWidget* parent)
    : CDefinitionPickerDlg(form, codePage, "selectDbImportDialog", TitleText(SelectDbImportForm::kTitle), parent)
{
}

bool QtDbImportWindows::RunDbImportList(EditDbImportSettingsForm& form)
{
    // m_codePage is called on each run, so every window gets the code page current at that moment.
    return CEditDbImportSettingsDlg(form, m_codePage(), m_parent).exec() == QDialog::Accepted;
}

bool QtDbImportWindows::RunSelectDbImport(SelectDbImportForm& form)
{
    return CSelectDbImportDlg(form, m_codePage(), m_parent).exec() == QDialog::Accepted;
}

bool QtDbImportWindows::RunSettings(DbImportSettingsForm& form)
{
    return CDbImportSettingsDlg(form, m_codePage(), m_parent).exec() == QDialog::Accepted;
}

}  // namespace varnel
