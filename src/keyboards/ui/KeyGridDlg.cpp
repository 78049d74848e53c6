// The dialog around a preset key grid.
#include "keyboards/ui/KeyGridDlg.h"

#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnel {

// m_gridColumn has no parent until the outer layout adopts it at the end of the constructor.
CKeyGridDlg::CKeyGridDlg(KeyGridForm& form, const PresetEditorSite& site, CodePage codePage, const QString& title,
                         std::function<bool()> copyKeyboard, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage), m_grid(new KeyGridWidget(form, codePage, this)),
      m_gridColumn(new QVBoxLayout)
{
    setWindowTitle(title);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("Scale"), this));
    auto* scaleName = new QLabel(ToDisplayText(site.scaleName, codePage), this);
    scaleName->setObjectName(QStringLiteral("1038"));
    scaleRow->addWidget(scaleName, 1);
    m_gridColumn->addLayout(scaleRow);
    m_gridColumn->addWidget(m_grid);
    m_gridColumn->addStretch(1);

    auto* buttons = new QVBoxLayout;
    QPushButton* edit = MakeButton(*this, QStringLiteral("&Edit"), "1006");
    // After the form edits the focus key, Refresh redraws the grid and gives it the keyboard focus
    // back.
    connect(edit, &QPushButton::clicked, this, [this] {
        m_form.EditFocusKey();
        m_grid->Refresh();
    });
    QPushButton* remove = MakeButton(*this, QStringLiteral("&Delete"), "1003");
    connect(remove, &QPushButton::clicked, this, [this] {
        m_form.DeleteFocusKey();
        m_grid->Refresh();
    });
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    QPushButton* copy = MakeButton(*this, QStringLiteral("Copy Kbd."), "1181");
    // The button shows only when the site offers copying and a callable was actually passed.
    copy->setVisible(site.offersCopy && copyKeyboard);
    connect(copy, &QPushButton::clicked, this, [this, copyKeyboard = std::move(copyKeyboard)] {
        // `changed` is emitted only when the copy reports that keys changed. The grid is redrawn
        // either way.
        if (copyKeyboard && copyKeyboard()) emit m_grid->changed();
        m_grid->Refresh();
    });
    buttons->addWidget(copy);
    buttons->addStretch(1);
    QDialogButtonBox* okCancel = MakeOkCancel(*this, Qt::Vertical);
    buttons->addWidget(okCancel);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(m_gridColumn);
    layout->addLayout(buttons);
}

// Each widget is inserted at the grid's current index, directly above it. Several calls therefore
// stack from top to bottom in call order, below the scale row.
void CKeyGridDlg::AddAboveGrid(QWidget* widget) { m_gridColumn->insertWidget(m_gridColumn->indexOf(m_grid), widget); }

void CKeyGridDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the grid when the dialog appears, so the keyboard reaches the form straight
    // away.
    m_grid->setFocus();
}

}  // namespace varnel
