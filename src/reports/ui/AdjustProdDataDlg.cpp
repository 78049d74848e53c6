// "Adjust Production Data" on screen.
#include "reports/ui/AdjustProdDataDlg.h"

#include "app/AppMessages.h"
#include "app/Vrn3Doc.h"
#include "platform/UserPrompt.h"
#include "platform/ui/CodePageText.h"
#include "pluedit/PluEditMessages.h"
#include "reports/AdjustProdDataForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace varnel {
namespace {

// These are the item roles: kTotalsRole marks the totals item, and kValuesRole holds its three
// formatted values as a QStringList. Show sets both roles and the delegate reads them.
constexpr int kTotalsRole = Qt::UserRole;
constexpr int kValuesRole = Qt::UserRole + 1;

// The list's items drawn in four columns: the scale at the left, the three values right-aligned at
// the headings' positions; the totals item under a line across its top.
class AdjustRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base paint is never called, so the selection fill is drawn here by hand; save and
    // restore keep pen changes from reaching other items.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, option.palette.highlight());
        // An inset of 4 pixels on each side keeps the text off the item's edges.
        const QRect rect = option.rect.adjusted(4, 0, -4, 0);
        // Only the totals item gets a line, drawn along its unadjusted top edge.
        if (index.data(kTotalsRole).toBool()) painter->drawLine(option.rect.topLeft(), option.rect.topRight());
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        const QStringList values = index.data(kValuesRole).toStringList();
        // The width is split into four equal quarters: the scale sits at the left of the first,
        // and value i is right-aligned in quarter i+1. For example, a 400-pixel rect puts the
        // quantity in 100–200.
        const int column = rect.width() / 4;
        for (int i = 0; i < values.size(); ++i) {
            const QRect cell(rect.left() + column * (i + 1), rect.top(), column, rect.height());
            painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, values[i]);
        }
        painter->restore();
    }
};

// Makes a framed label at least 14 average characters wide, used for the PLU number, bar code and
// name that Show fills.
QLabel* Value(QWidget* parent, const char* id)
{
    auto* label = new QLabel(parent);
    label->setObjectName(id);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 14);
    return label;
}

}  // namespace

CAdjustProdDataDlg::CAdjustProdDataDlg(AdjustProdDataForm& form, PluPicker picker, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_picker(std::move(picker)), m_codePage(codePage)
{
    setWindowTitle("Adjust Production Data");
    setObjectName("254");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    auto* select = new QPushButton("&Select...", this);
    select->setObjectName("1231");
    m_plu = Value(this, "1473");
    m_barCode = Value(this, "1470");
    m_name = Value(this, "1486");
    m_day = new QDateEdit(this);
    m_day->setObjectName("1484");
    m_day->setCalendarPopup(true);
    m_day->setDisplayFormat("MM/dd/yyyy");
    top->addWidget(new QLabel("PLU No.", this), 0, 0);
    top->addWidget(m_plu, 0, 1);
    top->addWidget(select, 0, 2);
    top->addWidget(new QLabel("Bar Code", this), 1, 0);
    top->addWidget(m_barCode, 1, 1);
    top->addWidget(m_name, 1, 2, 1, 2);
    top->addWidget(new QLabel("Date", this), 2, 0);
    top->addWidget(m_day, 2, 1);
    layout->addLayout(top);

    auto* headings = new QHBoxLayout;
    for (const char* heading : {"Scale", "Quantity", "Weight", "Price"}) {
        auto* label = new QLabel(heading, this);
        // Only "Scale" is left-aligned, like the delegate's first quarter; each heading gets
        // stretch 1, so the four share the width in roughly the delegate's quarters.
        label->setAlignment(heading == std::string_view("Scale") ? Qt::AlignLeft : Qt::AlignRight);
        headings->addWidget(label, 1);
    }
    layout->addLayout(headings);
    m_list = new QListWidget(this);
    m_list->setObjectName("1485");
    m_list->setItemDelegate(new AdjustRowDelegate(m_list));
    // Room for about 60 characters across and 10 lines down.
    m_list->setMinimumSize(m_list->fontMetrics().averageCharWidth() * 60, m_list->fontMetrics().height() * 10);
    layout->addWidget(m_list);

    auto* entry = new QHBoxLayout;
    // Show and Apply index m_edits by the form's field values, so this order has to line up with
    // them.
    const std::array<const char*, 3> ids = {"1476", "1477", "1076"};
    const std::array<const char*, 3> captions = {"Quantity", "Weight", "Price"};
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        entry->addWidget(new QLabel(captions[i], this));
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(ids[i]);
        m_edits[i]->setAlignment(Qt::AlignRight);
        entry->addWidget(m_edits[i]);
    }
    auto* apply = new QPushButton("Apply", this);
    apply->setObjectName("1483");
    auto* close = new QPushButton("Close", this);
    close->setObjectName("2");
    entry->addWidget(apply);
    entry->addWidget(close);
    layout->addLayout(entry);

    connect(select, &QPushButton::clicked, this, [this] { Select(); });
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    // Close only rejects the dialog; every adjustment already went to the form through Apply.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The date is set before dateChanged is connected, so this first setDate does not run
    // DayChanged.
    const DateTimeParts day = m_form.GetDay();
    m_day->setDate(QDate(day.year, day.month, day.day));
    connect(m_day, &QDateEdit::dateChanged, this, [this] { DayChanged(); });
    Show();
}

void CAdjustProdDataDlg::Select()
{
    // With no picker, the button only moves focus to the date.
    if (m_picker) {
        // The picker opens at the form's start PLU; a cancelled pick (nullopt) leaves the form and
        // the screen unchanged.
        if (const std::optional<std::uint32_t> chosen = m_picker(m_form.GetPickerStart())) {
            m_form.ChoosePlu(*chosen);
            Show();
        }
    }
    // Focus goes back to the date whether or not a PLU was chosen.
    m_day->setFocus();
}

void CAdjustProdDataDlg::DayChanged()
{
    const QDate date = m_day->date();
    // Every date change passes the new day to the form and redraws from it.
    m_form.ChooseDay(date.year(), date.month(), date.day());
    Show();
}

void CAdjustProdDataDlg::Apply()
{
    std::array<std::string, 3> texts;
    // The three entries' raw text is collected in field order, and the form does the parsing.
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = m_edits[i]->text().toStdString();
    AdjustProdDataForm::Field invalid{};
    switch (m_form.Apply(texts, invalid)) {
    // On bad input the form names the field in invalid; the method returns before Show, so the
    // typed text stays for the user to correct.
    case AdjustProdDataForm::Applied::Invalid:
        (void)ShowMessage(kMsgNotNumeric, MessageButtons::Ok, MessageIcon::Error);
        m_edits[invalid]->setFocus();
        return;
    // A failed store still falls through to Show, so the screen shows what the form holds now.
    case AdjustProdDataForm::Applied::NotStored:
        (void)ShowMessage(kMsgFileNotSaved, MessageButtons::Ok, MessageIcon::Error);
        break;
    default: break;
    }
    Show();
}

void CAdjustProdDataDlg::Show()
{
    m_plu->setText(QString::number(m_form.GetPlu()));
    m_barCode->setText(ToDisplayText(m_form.GetPosCode(), m_codePage));
    m_name->setText(ToDisplayText(m_form.GetPluName(), m_codePage));
    // The list is rebuilt from scratch on every Show.
    m_list->clear();
    const auto values = [this](const std::array<std::int64_t, 3>& of) {
        QStringList texts;
        for (const auto field : {AdjustProdDataForm::Quantity, AdjustProdDataForm::Weight, AdjustProdDataForm::Price})
            texts << QString::fromStdString(m_form.FormatListValue(field, of[field])).trimmed();
        return texts;
    };
    for (const AdjustProdDataForm::Row& row : m_form.GetRows()) {
        auto* item = new QListWidgetItem(ToDisplayText(row.scale, m_codePage), m_list);
        item->setData(kValuesRole, values(row.values));
    }
    // The totals line appears only when there is at least one row.
    if (!m_form.GetRows().empty()) {
        auto* totals = new QListWidgetItem("TOTALS", m_list);
        totals->setData(kTotalsRole, true);
        totals->setData(kValuesRole, values(m_form.GetTotals()));
    }
    // The entries are refilled from the form, replacing whatever the user had typed.
    for (const auto field : {AdjustProdDataForm::Quantity, AdjustProdDataForm::Weight, AdjustProdDataForm::Price})
        m_edits[field]->setText(QString::fromStdString(m_form.GetEditText(field)));
}

}  // namespace varnel
