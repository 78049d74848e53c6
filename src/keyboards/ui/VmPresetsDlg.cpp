// Edit VM-8100b/QF Presets.
#include "keyboards/ui/VmPresetsDlg.h"

#include "keyboards/SelectPresetPageForm.h"
#include "keyboards/ui/KeyFacePainter.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/RgbImageQt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace varnel {
namespace {

// The page's slots as the form lays them out: each key over the cells of its size.
class VmKeyGrid final : public KeyGridWidget {
public:
    VmKeyGrid(VmPresetsForm& form, CodePage codePage, QWidget* parent)
        : KeyGridWidget(form, codePage, parent), m_form(form), m_codePage(codePage)
    {
    }

protected:
    // The form's cells are drawn one by one. Each is a black-outlined rectangle filled with the
    // focus colour or its own background. An unfocused cell with a non-zero image id gets that
    // image scaled into its text rectangle, and the text is drawn over it. A focused cell shows no
    // image and uses the palette's highlighted-text colour.
    void PaintCells(QPainter& painter) override
    {
        // The two larger fonts, made once for the drawing.
        QFont small = font();
        // Medium is the pixel height plus a third and large is the height plus a half, in integer
        // steps: a 12 px font gives 16 and 18 px, and a 13 px font gives 17 and 19 px.
        const int height = QFontInfo(small).pixelSize();
        QFont medium = small;
        medium.setPixelSize(height + height / 3);
        QFont large = small;
        large.setPixelSize(height + height / 2);
        for (const VmPresetsForm::Cell& cell : m_form.GetCells()) {
            const QRect rect = ToWidget(cell.rect);
            const QRect textRect = ToWidget(cell.textRect);
            painter.setPen(Qt::black);
            painter.setBrush(cell.focus ? FocusFill() : ToQColor(cell.background));
            painter.drawRect(rect);
            if (!cell.focus && cell.image != 0)
                if (const CDib* image = m_form.FindImage(cell.image)) painter.drawImage(textRect, ToQImage(image->ToRgbImage()));
            painter.setPen(cell.focus ? palette().color(QPalette::HighlightedText) : ToQColor(cell.textColour));
            // Font code 3 picks medium and 6 picks large; every other code is drawn in the
            // widget's own font.
            painter.setFont(cell.font == 3 ? medium : cell.font == 6 ? large : small);
            QString text = ToDisplayText(cell.text, m_codePage);
            // Key texts hold CRLF line breaks; each becomes one newline before the word-wrapped
            // drawing.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            painter.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap, text);
        }
        // Leaves the painter on the widget's font rather than on the last cell's.
        painter.setFont(small);
    }

private:
    VmPresetsForm& m_form;
    CodePage m_codePage;
};

}  // namespace

// Builds the widgets, wires the signals, sizes the grid to the screen and ends with Refresh, so
// the page list and buttons are filled before the first show.
CVmPresetsDlg::CVmPresetsDlg(VmPresetsForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_grid(new VmKeyGrid(form, codePage, this)), m_pages(new QListWidget(this))
{
    setObjectName(QStringLiteral("vmPresetsDialog"));
    setWindowTitle(QStringLiteral("Edit VM-8100b/QF Presets"));
    m_pages->setObjectName(QStringLiteral("1215"));
    // Wide enough for the longest page's name.
    m_pages->setFixedWidth(fontMetrics().horizontalAdvance(QString::fromStdString(PresetPageName(99))) +
                           fontMetrics().averageCharWidth() * 6);
    connect(m_pages, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 (no current item) selects nothing.
        if (row < 0) return;
        m_form.SelectPage(static_cast<std::size_t>(row));
        Refresh();
    });
    // Any change the grid reports goes through Refresh, so the page list and the Add Page and Copy
    // Page buttons follow it along with the grid.
    connect(m_grid, &KeyGridWidget::changed, this, [this] { Refresh(); });

    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("Scale"), this));
    auto* scaleName = new QLabel(ToDisplayText(form.GetSite().scaleName, codePage), this);
    scaleName->setObjectName(QStringLiteral("1038"));
    scaleRow->addWidget(scaleName, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(AddButton("&Edit", "1006", [](VmPresetsForm& editor) { editor.EditFocusKey(); }));
    buttons->addWidget(AddButton("&Delete", "1003", [](VmPresetsForm& editor) { editor.DeleteFocusKey(); }));
    buttons->addWidget(AddButton("Delete &All", "1033", [](VmPresetsForm& editor) { editor.DeleteAll(); }));
    buttons->addWidget(AddButton("Default Key", "1263", [](VmPresetsForm& editor) { editor.EditDefaultKey(); }));
    // AddPage's result is dropped; the Refresh after it shows whatever page the form now selects.
    m_addPage = AddButton("Add Page", "1183", [](VmPresetsForm& editor) { (void)editor.AddPage(); });
    buttons->addWidget(m_addPage);
    m_copyPage = AddButton("Copy Page...", "1182", [](VmPresetsForm& editor) { editor.CopyPage(); });
    buttons->addWidget(m_copyPage);
    QPushButton* copyKeyboard = AddButton("Copy Kbd.", "1181", [](VmPresetsForm& editor) { editor.CopyKeyboard(); });
    // The button exists only when the site offers copying.
    copyKeyboard->setVisible(form.GetSite().offersCopy);
    buttons->addWidget(copyKeyboard);
    buttons->addWidget(AddButton("Save", "3", [](VmPresetsForm& editor) { editor.Save(); }));
    buttons->addStretch(1);
    buttons->addWidget(MakeOkCancel(*this, Qt::Vertical));

    auto* gridColumn = new QVBoxLayout;
    gridColumn->addLayout(scaleRow);
    gridColumn->addWidget(m_grid);
    gridColumn->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(gridColumn);
    layout->addLayout(buttons);
    // What the pages, the buttons and the window's borders leave of the screen's width is the grid's.
    const int others = layout->sizeHint().width() - m_grid->width() +
                       2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    m_grid->KeepWithin(screen()->availableGeometry().width() - others);
    Refresh();
}

// Every button runs its action on the form and then Refresh, so each click leaves the dialog in
// step with the form. The button is returned so that callers can keep those whose enabled state
// changes.
QPushButton* CVmPresetsDlg::AddButton(const char* text, const char* id, std::function<void(VmPresetsForm&)> action)
{
    QPushButton* button = MakeButton(*this, QString::fromLatin1(text), id);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        action(m_form);
        Refresh();
    });
    return button;
}

// The page list is rebuilt only when its length differs from the form's, for example after Add
// Page turns 3 names into 4. The signal blocker keeps setCurrentRow from calling SelectPage and
// Refresh again.
void CVmPresetsDlg::Refresh()
{
    const std::vector<std::string> names = m_form.GetPageNames();
    {
        const QSignalBlocker quiet(m_pages);
        if (m_pages->count() != static_cast<int>(names.size())) {
            m_pages->clear();
            for (const std::string& name : names) m_pages->addItem(QString::fromStdString(name));
        }
        m_pages->setCurrentRow(static_cast<int>(m_form.GetPage()));
    }
    m_addPage->setEnabled(m_form.IsAddPageEnabled());
    m_copyPage->setEnabled(m_form.IsCopyPageEnabled());
    m_grid->Refresh();
}

void CVmPresetsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once the window is shown the grid takes the keyboard focus, so keys go to the slots and not
    // to the page list.
    m_grid->setFocus();
}

void CVmPresetsDlg::accept()
{
    // OK closes the dialog only when the form's OnOK returns true; otherwise the dialog stays
    // open.
    if (m_form.OnOK()) QDialog::accept();
}

void CVmPresetsDlg::reject()
{
    // Cancel, Escape and closing the window all come here. An empty result keeps the dialog open,
    // true closes it as accepted and false closes it as rejected.
    const std::optional<bool> closeWithOk = m_form.OnCancel();
    if (!closeWithOk) return;
    if (*closeWithOk)
        QDialog::accept();
    else
        QDialog::reject();
}

}  // namespace varnel
