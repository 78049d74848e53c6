/*
 * Builds the paper dialog from a page layout and reads the user's choice back as a layout. The
 * constructor fills m_sizes with the usual sizes and puts the page's own size first when none of
 * them matches it. It then adds one combo item per element, in the same order, so the combo's
 * current index is also the index into m_sizes that ChosenPage reads. Each orientation radio
 * button is registered in the button group with its QPageLayout::Orientation value as its id, so
 * the checked id converts straight back to an orientation.
 */
#include "platform/ui/PaperSetupDialog.h"

#include "platform/ui/DialogParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel {
namespace {

// The papers a store prints on, in inches and then in millimetres.
constexpr QPageSize::PageSizeId kUsualSizes[] = {QPageSize::Letter, QPageSize::Legal, QPageSize::Executive,
                                                 QPageSize::Tabloid, QPageSize::A3, QPageSize::A4,
                                                 QPageSize::A5, QPageSize::B5};

// The paper's name without the dimensions Qt gives a few names ("Executive (7.5 x 10 in)"), which are
// not always in the units the paper is defined in ("Folio (8.27 x 13 in)" is defined in millimetres).
QString BareName(const QPageSize& size)
{
    // A custom size is always named "Custom", whatever name it carries.
    if (size.id() == QPageSize::Custom) return QStringLiteral("Custom");
    // Strips one trailing "(number x number unit)" group, spaces and unit optional: "Executive
    // (7.5 x 10 in)" becomes "Executive". A name without it is returned unchanged.
    static const QRegularExpression dimensions(QStringLiteral(R"(\s*\([\d.,]+\s*[a-z]*\s*x\s*[\d.,]+\s*[a-z]*\)$)"));
    return size.name().remove(dimensions);
}

// "A4 (210 x 297 mm)": the name and the size in the units the paper is defined in.
QString SizeText(const QPageSize& size)
{
    // Inches are shown only for a paper defined in inches; every other definition unit shows
    // millimetres.
    const bool inches = size.definitionUnits() == QPageSize::Inch;
    const QSizeF dimensions = size.size(inches ? QPageSize::Inch : QPageSize::Millimeter);
    // 'g' with 4 significant digits drops trailing zeros: Letter reads "Letter (8.5 x 11 in)", A4
    // "A4 (210 x 297 mm)".
    return QStringLiteral("%1 (%2 x %3 %4)")
        .arg(BareName(size), QString::number(dimensions.width(), 'g', 4), QString::number(dimensions.height(), 'g', 4),
             inches ? QStringLiteral("in") : QStringLiteral("mm"));
}

// The group box must already have a layout, since layout() is dereferenced; the orientation
// becomes the button's id in the group.
QRadioButton* AddChoice(QGroupBox& group, QButtonGroup& choices, const QString& text, const char* objectName,
                        QPageLayout::Orientation orientation)
{
    auto* button = new QRadioButton(text, &group);
    button->setObjectName(objectName);
    choices.addButton(button, orientation);
    group.layout()->addWidget(button);
    return button;
}

}  // namespace

PaperSetupDialog::PaperSetupDialog(const QPageLayout& page, QWidget* parent)
    : QDialog(parent), m_size(new QComboBox(this)), m_orientation(new QButtonGroup(this))
{
    setObjectName("pageSetupDialog");
    setWindowTitle("Print Setup");

    for (const QPageSize::PageSizeId id : kUsualSizes) m_sizes.emplace_back(id);
    const QPageSize& current = page.pageSize();
    // isEquivalentTo compares dimensions, not names or ids, so a page the size of A4 selects the
    // A4 entry.
    auto shown =
        std::ranges::find_if(m_sizes, [&current](const QPageSize& size) { return size.isEquivalentTo(current); });
    // insert returns an iterator to the new front element, so the unusual size is the one
    // selected.
    if (shown == m_sizes.end()) shown = m_sizes.insert(m_sizes.begin(), current);
    for (const QPageSize& size : m_sizes) m_size->addItem(SizeText(size));
    // The iterator's distance is the combo index because items were added in m_sizes order.
    m_size->setCurrentIndex(static_cast<int>(shown - m_sizes.begin()));
    m_size->setObjectName("paperSize");

    auto* paper = new QGroupBox("Paper", this);
    auto* paperRows = new QFormLayout(paper);
    auto* sizeLabel = new QLabel("Si&ze:", paper);
    // The buddy lets the "&z" mnemonic focus the size combo.
    sizeLabel->setBuddy(m_size);
    paperRows->addRow(sizeLabel, m_size);

    auto* orientation = new QGroupBox("Orientation", this);
    orientation->setLayout(new QVBoxLayout);
    AddChoice(*orientation, *m_orientation, "P&ortrait", "portrait", QPageLayout::Portrait);
    AddChoice(*orientation, *m_orientation, "L&andscape", "landscape", QPageLayout::Landscape);
    // Both orientations have a button, so button() finds the one whose id equals the page's
    // orientation.
    m_orientation->button(page.orientation())->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("No printer is set up: prints are saved as PDF files on this paper.", this));
    layout->addWidget(paper);
    layout->addWidget(orientation);
    layout->addWidget(MakeOkCancel(*this));
}

QPageLayout PaperSetupDialog::ChosenPage() const
{
    // The combo holds exactly one item per element of m_sizes, so at() gets a valid index. The
    // group keeps one of its two buttons checked, so the id casts to an orientation. Margins are
    // zero: the whole sheet.
    return QPageLayout(m_sizes.at(static_cast<std::size_t>(m_size->currentIndex())),
                       static_cast<QPageLayout::Orientation>(m_orientation->checkedId()), QMarginsF());
}

}  // namespace varnel
