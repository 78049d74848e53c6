// Measuring each text against the room its widget gives it, with the widget's own font and style.
#include "support/ui/CutTexts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace varnel::test {
namespace {

// The widget's class and object name with a text it shows: QLabel "price": "Unit Price".
QString Describe(const QWidget& widget, const QString& text)
{
    // Newlines in the text are shown as \n, so each finding stays on one line.
    return QStringLiteral("%1 \"%2\": \"%3\"")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(),
             QString(text).replace('\n', "\\n"));
}

// Gives the text the overlap messages quote: a label's or any button's text, and empty for other
// controls.
QString TextOf(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    return {};
}

// Collects one line per fault in the order the checks run. Add drops any amount of zero or less,
// so a check can pass the raw difference between what is needed and what is given without testing
// its sign first.
class Findings {
public:
    void Add(const QWidget& widget, const QString& text, int missing)
    {
        // For example, a text needing 120 px in a 100 px widget gives missing 20 and a line ending
        // "lacks 20 px"; 100 in 100 adds nothing.
        if (missing > 0) Note(QStringLiteral("%1 lacks %2 px").arg(Describe(widget, text)).arg(missing));
    }
    // Unlike Add, this notes without a test, because CheckOverlaps calls it only for an
    // intersection that is not empty.
    void Overlap(const QWidget& one, const QWidget& other, const QRect& both)
    {
        Note(QStringLiteral("%1 and %2 overlap by %3 x %4 px")
                 .arg(Describe(one, TextOf(one)), Describe(other, TextOf(other)))
                 .arg(both.width())
                 .arg(both.height()));
    }
    std::vector<std::string> Lines() const { return m_lines; }

private:
    void Note(const QString& line) { m_lines.push_back(line.toStdString()); }

    std::vector<std::string> m_lines;
};

int TextWidth(const QWidget& widget, const QString& text)
{
    // Mnemonic ampersands are treated as shortcut markers and not drawn, so "&Save" measures as
    // "Save".
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

void CheckLabel(const QLabel& label, Findings& findings)
{
    // A label with no text is skipped, and so is one showing a pixmap, since the pixmap is what it
    // shows.
    if (label.text().isEmpty() || !label.pixmap().isNull()) return;
    // A wrapping label grows downward, so only its height can fall short: the height its text
    // needs at the current width minus the height it has. For example, 48 needed in 32 gives 16.
    if (label.wordWrap()) {
        findings.Add(label, label.text(), label.heightForWidth(label.width()) - label.height());
        return;
    }
    // Without wrapping, minimumSizeHint is the size the whole text line needs. Width and height
    // are checked separately, so a label short in both directions gives two lines.
    const QSize needed = label.minimumSizeHint();
    findings.Add(label, label.text(), needed.width() - label.width());
    findings.Add(label, label.text(), needed.height() - label.height());
}

// The room a button asks for its text by its style's margins (Fusion's wider minimum for short texts
// left aside, as that only adds space around a text).
void CheckPushButton(const QPushButton& button, Findings& findings)
{
    if (button.text().isEmpty()) return;
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle& style = *button.style();
    // Sums the text width, the style's button margin and one frame width on each side. For
    // example, text 60, margin 6 and frame 2 give 70 needed, and a 64 px button lacks 6.
    int needed = TextWidth(button, button.text()) + style.pixelMetric(QStyle::PM_ButtonMargin, &option, &button) +
                 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
    // An icon takes its own width plus a 4 px gap beside the text.
    if (!button.icon().isNull()) needed += button.iconSize().width() + 4;
    // A button with a menu also draws the menu indicator, which needs its own width.
    if (button.menu() != nullptr) needed += style.pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    findings.Add(button, button.text(), needed - button.width());
}

void CheckToolButton(const QToolButton& button, Findings& findings)
{
    if (button.text().isEmpty() || button.toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    // Tool buttons whose object name starts with qt_ are left out, such as the extension buttons
    // that CheckExtension handles.
    if (button.objectName().startsWith("qt_")) return;
    // sizeHint covers the icon, the text and the style for the button's current toolButtonStyle.
    findings.Add(button, button.text(), button.sizeHint().width() - button.width());
}

// Check boxes and radio buttons ask no more room than their indicator and text.
void CheckIndicatorButton(const QAbstractButton& button, Findings& findings)
{
    if (button.text().isEmpty()) return;
    findings.Add(button, button.text(), button.sizeHint().width() - button.width());
}

void CheckGroupBox(const QGroupBox& box, Findings& findings)
{
    if (box.title().isEmpty()) return;
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // Naming the check box sub-control lets the style place the title where it is drawn in a
    // checkable box.
    if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // For example, a title starting at x 8 with a 100 px text ends at 108; a frame ending at 100
    // lacks 8.
    const QRect frame = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &box);
    // The title is drawn from its rectangle's left edge; it must end inside the frame.
    findings.Add(box, box.title(), label.left() + TextWidth(box, box.title()) - frame.right());
}

void CheckTabBar(const QTabBar& tabs, Findings& findings)
{
    // Only the north and south shapes lay their tabs out in a row. The west and east shapes stack
    // them, so there the shortfall is measured on height.
    const bool horizontal = tabs.shape() == QTabBar::RoundedNorth || tabs.shape() == QTabBar::RoundedSouth ||
                            tabs.shape() == QTabBar::TriangularNorth || tabs.shape() == QTabBar::TriangularSouth;
    const int missing = horizontal ? tabs.sizeHint().width() - tabs.width() : tabs.sizeHint().height() - tabs.height();
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i) texts << tabs.tabText(i);
    // All tab texts are joined with " | " into one line, because the shortfall belongs to the
    // whole bar and not to a single tab.
    findings.Add(tabs, texts.join(" | "), missing);
}

void CheckLineEdit(const QLineEdit& edit, Findings& findings)
{
    // displayText is what the edit actually shows, for example masked characters in a password
    // edit, so that is what gets measured.
    if (edit.displayText().isEmpty()) return;
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // The contents rectangle shrinks by the frame width only when the edit draws a frame.
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    // Text margins set on the edit narrow the room further.
    room = room.marginsRemoved(edit.textMargins());
    constexpr int kLineEditMargin = 2;  // QLineEdit's own space on either side of its text
    // For example, contents 100 px wide leave 96 after 2 px on each side, so a 100 px text lacks
    // 4.
    findings.Add(edit, edit.displayText(),
                 edit.fontMetrics().horizontalAdvance(edit.displayText()) - (room.width() - 2 * kLineEditMargin));
}

void CheckComboBox(const QComboBox& combo, Findings& findings)
{
    if (combo.isEditable() || combo.currentText().isEmpty()) return;  // an editable one's line edit is checked
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    // The option describes a combo box that is not editable, with all sub-controls, so the style
    // lays out the edit field beside the arrow as it draws it.
    option.subControls = QStyle::SC_All;
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    int needed = combo.fontMetrics().horizontalAdvance(combo.currentText());
    // An item icon adds its icon width plus a 4 px gap, as in CheckPushButton.
    if (!combo.itemIcon(combo.currentIndex()).isNull()) needed += combo.iconSize().width() + 4;
    findings.Add(combo, combo.currentText(), needed - field.width());
}

void CheckHeader(const QHeaderView& header, Findings& findings)
{
    // Only horizontal headers with a model are checked, since their sections are columns whose
    // widths the titles must fit.
    if (header.orientation() != Qt::Horizontal || header.model() == nullptr) return;
    // A highlighted section's title is drawn in bold, as the header measures its titles too.
    QFont font = header.font();
    if (header.highlightSections()) font.setBold(true);
    for (int section = 0; section < header.count(); ++section) {
        if (header.isSectionHidden(section)) continue;
        QStyleOptionHeader option;
        option.initFrom(&header);
        // The possibly bold font goes into the option, so the style measures the title as it is
        // drawn.
        option.fontMetrics = QFontMetrics(font);
        option.text = header.model()->headerData(section, Qt::Horizontal).toString();
        if (option.text.isEmpty()) continue;
        option.section = section;
        // A shown sort indicator adds its arrow to the needed size. SortDown only makes the style
        // reserve room for an arrow.
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == section) {
            option.sortIndicator = QStyleOptionHeader::SortDown;
        }
        const QSize needed = header.style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), &header);
        // sectionSize is the column's current width. For example, a title needing 90 px in an 80
        // px column lacks 10.
        findings.Add(header, option.text, needed.width() - header.sectionSize(section));
    }
}

// The entries the list shows now: each must fit its column.
void CheckItemView(const QAbstractItemView& view, Findings& findings)
{
    const QAbstractItemModel* model = view.model();
    if (model == nullptr || view.textElideMode() == Qt::ElideNone) return;
    const QRect shown = view.viewport()->rect();
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    // A view without a valid icon size is measured with 16 x 16 decorations.
    option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(16, 16);
    const QModelIndex root = view.rootIndex();
    // Only the root's direct rows are walked; the children of tree items are not.
    for (int row = 0; row < model->rowCount(root); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            const QRect cell = view.visualRect(index);
            // Cells with an invalid rectangle, and cells outside the viewport, are skipped, so
            // rows scrolled out of sight are not reported.
            if (!cell.isValid() || !cell.intersects(shown)) continue;
            const QString text = index.data().toString();
            if (text.isEmpty()) continue;
            // The delegate's size hint for the cell, taken with the view's font, is the width the
            // entry needs.
            const QSize needed = view.itemDelegateForIndex(index)->sizeHint(option, index);
            findings.Add(view, text, needed.width() - cell.width());
        }
    }
}

// Tool bars and menu bars that hide what does not fit behind their extension button.
void CheckExtension(const QWidget& bar, Findings& findings)
{
    // Menu bars and tool bars name their extension buttons differently, and only a direct child
    // with that name counts.
    const auto* extension = bar.findChild<QToolButton*>(qobject_cast<const QMenuBar*>(&bar) != nullptr
                                                            ? QStringLiteral("qt_menubar_ext_button")
                                                            : QStringLiteral("qt_toolbar_ext_button"),
                                                        Qt::FindDirectChildrenOnly);
    // A visible extension button means items are hidden behind it. Since the hidden width is not
    // measured, it is reported as 1 px missing, under the bar's window title.
    if (extension != nullptr && extension->isVisible()) findings.Add(bar, bar.windowTitle(), 1);
}

// A menu shorter or narrower than its items, as a window the screen's size capped.
void CheckMenu(const QMenu& menu, Findings& findings)
{
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        const QRect item = menu.actionGeometry(action);
        // Takes the worse of the horizontal and vertical overrun. For example, an item whose right
        // edge is 10 px past the menu's and whose bottom is 3 px past gives 10.
        const int missing = std::max(item.right() - menu.rect().right(), item.bottom() - menu.rect().bottom());
        findings.Add(menu, action->text(), missing);
    }
}

// Controls the user reads or works; two of them side by side must not cover each other.
bool IsControl(const QWidget& widget)
{
    // Widgets named qt_ are left out, and a label counts only when it shows text or a pixmap.
    if (widget.objectName().startsWith("qt_")) return false;
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr || qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&widget) != nullptr ||
           qobject_cast<const QTabBar*>(&widget) != nullptr;
}

// Where the control draws, in its parent: a label only where its text stands in it.
QRect DrawnRect(const QWidget& widget)
{
    const auto* label = qobject_cast<const QLabel*>(&widget);
    // A pixmap label or a wrapping label counts with its whole geometry.
    if (label == nullptr || !label->pixmap().isNull() || label->wordWrap()) return widget.geometry();
    const QSize text = label->fontMetrics().size(Qt::TextShowMnemonic, label->text());
    const QRect inside = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    // A plain text label is narrowed to its text's size, aligned inside the contents minus its
    // margin as the label aligns it, then moved into parent coordinates by pos. For example, a 200
    // px label with 60 px of left-aligned text counts as 60 px, so a neighbour in its empty part
    // does not overlap it.
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, inside).translated(label->pos());
}

void CheckOverlaps(const QWidget& parent, const QWidget& window, Findings& findings)
{
    QList<const QWidget*> controls;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only direct children that are not windows and are visible relative to the window are
        // compared, so a child under a hidden ancestor is left out.
        if (!child->isWindow() && child->isVisibleTo(&window) && IsControl(*child)) controls << child;
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Each pair is compared once, with j greater than i, so each overlap is reported once; 4
        // controls make 6 comparisons.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QRect both = DrawnRect(*controls[i]).intersected(DrawnRect(*controls[j]));
            if (both.isEmpty()) continue;
            findings.Overlap(*controls[i], *controls[j], both);
        }
    }
}

// The window itself is taken as shown; any other widget must be visible relative to it.
bool Shown(const QWidget& widget, const QWidget& window) { return &widget == &window || widget.isVisibleTo(&window); }

}  // namespace

std::vector<std::string> CutTexts(const QWidget& window)
{
    Findings findings;
    // The window comes first, then all of its descendants at every depth.
    QList<const QWidget*> widgets{&window};
    for (const QWidget* child : window.findChildren<QWidget*>()) widgets << child;
    for (const QWidget* widget : widgets) {
        if (!Shown(*widget, window)) continue;
        // A widget runs every check whose class it matches. For example, a QHeaderView is also a
        // QAbstractItemView, so both CheckHeader and CheckItemView run on it.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) CheckLabel(*label, findings);
        if (const auto* button = qobject_cast<const QPushButton*>(widget)) CheckPushButton(*button, findings);
        if (const auto* button = qobject_cast<const QToolButton*>(widget)) CheckToolButton(*button, findings);
        if (qobject_cast<const QCheckBox*>(widget) != nullptr || qobject_cast<const QRadioButton*>(widget) != nullptr) {
            CheckIndicatorButton(*static_cast<const QAbstractButton*>(widget), findings);
        }
        if (const auto* box = qobject_cast<const QGroupBox*>(widget)) CheckGroupBox(*box, findings);
        if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) CheckTabBar(*tabs, findings);
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) CheckLineEdit(*edit, findings);
        if (const auto* combo = qobject_cast<const QComboBox*>(widget)) CheckComboBox(*combo, findings);
        if (const auto* header = qobject_cast<const QHeaderView*>(widget)) CheckHeader(*header, findings);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) CheckItemView(*view, findings);
        if (qobject_cast<const QToolBar*>(widget) != nullptr || qobject_cast<const QMenuBar*>(widget) != nullptr) {
            CheckExtension(*widget, findings);
        }
        if (const auto* menu = qobject_cast<const QMenu*>(widget)) CheckMenu(*menu, findings);
        // Every shown widget, and not only containers, is also taken as a parent whose direct
        // children are compared.
        CheckOverlaps(*widget, window, findings);
    }
    return findings.Lines();
}

ApplicationFontSize::ApplicationFontSize(double points) : m_previous(QApplication::font())
{
    // Only the point size changes; family and style stay those of the saved font.
    QFont font = m_previous;
    font.setPointSizeF(points);
    QApplication::setFont(font);
}

// Restores the font saved when the object was made.
ApplicationFontSize::~ApplicationFontSize() { QApplication::setFont(m_previous); }

}  // namespace varnel::test
