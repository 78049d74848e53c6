// The log range dialog.
#include "settings/ui/LogDataSelDlg.h"

#include "platform/ui/DateEntry.h"
#include "platform/ui/DialogParts.h"
#include "settings/LogViewRangeForm.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace varnel {

CLogDataSelDlg::CLogDataSelDlg(LogViewRangeForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName("logDataSelDialog");
    setWindowTitle("Select Log Data to View");
    auto* contentGroup = new QGroupBox("Log Content", this);
    auto* contentLayout = new QVBoxLayout(contentGroup);
    // The group lets accept read the choice back as a single id.
    m_content = new QButtonGroup(this);
    // Each radio's id is the content value itself, not its position in this list. That way
    // checkedId in accept hands the form its own value back.
    const struct {
        const char* text;
        const char* name;
        int content;
    } contents[] = {{"All events", "allEvents", 0},
                    {"User edit operations only", "userEdits", 2},
                    {"Price changes only", "priceChanges", 4},
                    {"Text import only", "textImport", 3}};
    for (const auto& c : contents) {
        auto* button = new QRadioButton(c.text, contentGroup);
        button->setObjectName(c.name);
        // If the form's content matches no entry, all four radios stay unchecked and accept then
        // passes -1.
        button->setChecked(c.content == form.GetContent());
        m_content->addButton(button, c.content);
        contentLayout->addWidget(button);
    }

    auto* rangeGroup = new QGroupBox("Log Range", this);
    m_from = MakeDateEntry(*rangeGroup, "from");
    m_to = MakeDateEntry(*rangeGroup, "to");
    auto* dates = new QFormLayout;
    dates->addRow("From", m_from);
    dates->addRow("To", m_to);
    auto* presets = new QVBoxLayout;
    // Each preset asks the form to set its own range, then shows the form's From and To in the
    // edits. This replaces any dates typed before.
    const auto preset = [&](const char* text, const char* name, std::function<void()> set) {
        QPushButton* button = MakeButton(*rangeGroup, text, name);
        // Keeps a focused preset from becoming the default button, so Enter still goes to OK.
        button->setAutoDefault(false);
        // set is moved into the slot, because the slot outlives this call.
        connect(button, &QPushButton::clicked, this, [this, set = std::move(set)] {
            set();
            ShowRange();
        });
        presets->addWidget(button);
    };
    preset("Today Only", "todayOnly", [this] { m_form.TodayOnly(); });
    preset("Last 7 Days", "lastSevenDays", [this] { m_form.LastSevenDays(); });
    preset("All Data", "allData", [this] { m_form.AllData(); });
    auto* rangeLayout = new QHBoxLayout(rangeGroup);
    rangeLayout->addLayout(dates);
    rangeLayout->addLayout(presets);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(contentGroup);
    layout->addWidget(rangeGroup);
    layout->addWidget(MakeOkCancel(*this));
    // Fills both edits from the form once they exist.
    ShowRange();
}

void CLogDataSelDlg::ShowRange()
{
    // The dialog keeps no dates of its own. The edits are always refilled from the form, so they
    // show its latest change.
    m_from->setDate(ToQDate(m_form.GetFrom()));
    m_to->setDate(ToQDate(m_form.GetTo()));
}

void CLogDataSelDlg::accept()
{
    m_form.SetContent(m_content->checkedId());
    // The form takes the typed dates only here, on OK, with both ends passed through StartOfQDate
    // the same way.
    m_form.SetFrom(StartOfQDate(m_from->date()));
    m_form.SetTo(StartOfQDate(m_to->date()));
    QDialog::accept();
}

}  // namespace varnel
