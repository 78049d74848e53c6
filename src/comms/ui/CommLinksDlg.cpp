/*
 * Holds two dialogs over their forms. CCommLinksDlg lists the links from CommLinksForm and
 * forwards the selection, Add, Edit, Delete and double-click to it. The list is refilled only when
 * an operation reports a change. CNewScaleDlg offers four connection kinds as radio buttons: the
 * two TCP kinds with boxes for an IP address, the two serial kinds with port combos. Only the
 * checked kind's fields are enabled. On OK it writes only that kind's fields back into the form,
 * and it stays open while an octet is not a number from 0 to 255.
 */
#include "comms/ui/CommLinksDlg.h"

#include "comms/manager/CommLinksForm.h"
#include "comms/manager/NewScaleForm.h"
#include "comms/ui/CommsViewParts.h"
#include "platform/NumberEntry.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/EntryButtons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnel {

CCommLinksDlg::CCommLinksDlg(CommLinksForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_list(new QListWidget(this))
{
    setObjectName("commLinksDialog");
    setWindowTitle("Communication Links");
    m_list->setObjectName("linkList");
    // Sized to about 44 average characters across and 10 text lines down.
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 44, m_list->fontMetrics().height() * 10);
    QPushButton* add = MakeButton(*this, "&Add", "add");
    m_edit = MakeButton(*this, "&Edit", "edit");
    m_delete = MakeButton(*this, "&Delete", "delete");
    m_close = MakeButton(*this, "Cancel", "close");
    // Add's state is set once here; Update and ShowItemButtons only touch Edit and Delete.
    add->setEnabled(form.IsAddEnabled());
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        m_form.Select(SelectedRow(*m_list));
        ShowItemButtons();
    });
    // A double click does the same as the Edit button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Act(&CommLinksForm::Edit); });
    connect(add, &QPushButton::clicked, this, [this] { Act(&CommLinksForm::Add); });
    connect(m_edit, &QPushButton::clicked, this, [this] { Act(&CommLinksForm::Edit); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Act(&CommLinksForm::Delete); });
    // Its label starts as "Cancel" but is replaced from the form's GetCloseText on every Update.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {add, m_edit, m_delete}) buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(new QLabel(CommLinksForm::kLegend, this));
    Update();
}

void CCommLinksDlg::Act(bool (CommLinksForm::*operation)())
{
    // An operation returning false leaves the list and buttons as they are; true refills
    // everything from the form.
    if ((m_form.*operation)()) Update();
}

void CCommLinksDlg::Update()
{
    // FillList blocks the list's signals while rebuilding, so the refill does not echo
    // currentRowChanged back into the form.
    FillList(*m_list, m_form.GetRows(), m_form.GetSelection(), m_codePage);
    m_close->setText(QString::fromStdString(m_form.GetCloseText()));
    ShowItemButtons();
}

void CCommLinksDlg::ShowItemButtons()
{
    m_edit->setEnabled(m_form.IsEditEnabled());
    m_delete->setEnabled(m_form.IsDeleteEnabled());
}

CNewScaleDlg::CNewScaleDlg(NewScaleForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName("newScaleDialog");
    setWindowTitle("Specify New Scale");
    using Kind = NewScaleForm::Kind;
    // The order matters: indices 0 and 1 are the kinds with address rows (m_addresses[i]), and 2
    // and 3 are the kinds with port combos (m_ports[i - 2]). The name arrays below follow the same
    // order.
    static constexpr std::array<Kind, 4> kKinds = {Kind::NetworkTcp, Kind::MasterTcp, Kind::MasterSerial,
                                                   Kind::HbkuSerial};
    static constexpr const char* kKindNames[] = {"networkTcp", "masterTcp", "masterSerial", "hbkuSerial"};
    static constexpr std::array<std::array<const char*, 4>, 2> kAddressNames = {
        {{"networkOctet1", "networkOctet2", "networkOctet3", "networkOctet4"},
         {"masterOctet1", "masterOctet2", "masterOctet3", "masterOctet4"}}};
    static constexpr const char* kPortNames[] = {"masterPort", "hbkuPort"};
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        m_kinds[i] = new QRadioButton(NewScaleForm::KindText(kKinds[i]), this);
        m_kinds[i]->setObjectName(kKindNames[i]);
        m_kinds[i]->setChecked(form.GetKind() == kKinds[i]);
        // toggled fires for the button turned off as well as the one turned on; only the latter
        // sets the kind, but both refresh the enabled fields.
        connect(m_kinds[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) m_form.SetKind(kKinds[i]);
            Update();
        });
        grid->addWidget(m_kinds[i], static_cast<int>(i), 0);
        if (i < 2) {
            grid->addLayout(MakeAddressRow(*this, kAddressNames[i], form.AddressOf(kKinds[i]), m_addresses[i]),
                            static_cast<int>(i), 1);
        } else {
            // i - 2 maps kind index 2 to combo 0 and kind index 3 to combo 1.
            m_ports[i - 2] = MakePortCombo(*this, kPortNames[i - 2], NewScaleForm::PortChoices(),
                                           form.PortOf(kKinds[i]));
            grid->addWidget(m_ports[i - 2], static_cast<int>(i), 1);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancel(*this));
    Update();
}

// Enables only the fields that belong to the checked radio button.
void CNewScaleDlg::Update()
{
    for (std::size_t i = 0; i < 2; ++i)
        for (QLineEdit* edit : m_addresses[i]) edit->setEnabled(m_kinds[i]->isChecked());
    for (std::size_t i = 0; i < 2; ++i) m_ports[i]->setEnabled(m_kinds[i + 2]->isChecked());
}

void CNewScaleDlg::accept()
{
    using Kind = NewScaleForm::Kind;
    // The kind comes from the form, which the toggled handler keeps in step with the radio
    // buttons.
    const Kind kind = m_form.GetKind();
    if (NewScaleForm::IsSerial(kind)) {
        // currentText is used because the combo is editable, so a typed port path is stored as
        // well as a listed one.
        m_form.PortOf(kind) = m_ports[kind == Kind::MasterSerial ? 0 : 1]->currentText().toStdString();
    } else {
        const auto& edits = m_addresses[kind == Kind::NetworkTcp ? 0 : 1];
        NewScaleForm::Address address{};
        for (std::size_t octet = 0; octet < 4; ++octet) {
            // When any octet yields no number in 0–255, accept returns without closing. The form's
            // address is left untouched, because it is only written after all four octets have
            // been read.
            const std::optional<std::uint32_t> number = ReadNumberInRange(edits[octet]->text().toStdString(), 0, 255);
            if (!number) return;
            // The cast cannot lose anything, since the value was checked to be at most 255.
            address[octet] = static_cast<std::uint16_t>(*number);
        }
        m_form.AddressOf(kind) = address;
    }
    QDialog::accept();
}

}  // namespace varnel
