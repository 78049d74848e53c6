// Edit Memo Presets.
#include "keyboards/ui/MemoPresetsDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace varnel {

// The base dialog's copy action takes the form's own keyboard copy.
CMemoPresetsDlg::CMemoPresetsDlg(MemoPresetsForm& form, CodePage codePage, QWidget* parent)
    : CKeyGridDlg(form, form.GetSite(), codePage, QStringLiteral("Edit Memo Presets"),
                  [&form] { return form.CopyKeyboard(); }, parent)
{
    setObjectName(QStringLiteral("memoPresetsDialog"));
    auto* pages = new QGroupBox(QStringLiteral("Key Page"), this);
    auto* row = new QHBoxLayout(pages);
    // Choosing a page sets it in the form and then refreshes the grid so that the grid shows that
    // page's keys. The connections hold the form by reference, so the form must outlive the
    // dialog.
    const auto choose = [this, &form](std::size_t page) {
        form.SetPage(page);
        Grid().Refresh();
    };
    auto* first = new QRadioButton(QStringLiteral("Page 1"), pages);
    first->setObjectName(QStringLiteral("1222"));
    auto* second = new QRadioButton(QStringLiteral("Page 2"), pages);
    second->setObjectName(QStringLiteral("1223"));
    auto* box = new QComboBox(pages);
    box->setObjectName(QStringLiteral("1264"));
    for (const std::string& name : form.GetPageNames()) box->addItem(QString::fromStdString(name));
    row->addWidget(first);
    row->addWidget(second);
    row->addWidget(box);
    row->addStretch(1);
    // Checking the first radio here sends no click, so the form's page is left as the form set it.
    first->setChecked(true);
    // Only one chooser is shown: the two radios when the form uses them, else the page box.
    first->setVisible(form.UsesPageRadios());
    second->setVisible(form.UsesPageRadios());
    box->setVisible(!form.UsesPageRadios());
    connect(first, &QRadioButton::clicked, this, [choose] { choose(0); });
    connect(second, &QRadioButton::clicked, this, [choose] { choose(1); });
    connect(box, &QComboBox::currentIndexChanged, this, [choose](int page) {
        // The box reports −1 when it has no current item, and that index is ignored.
        if (page >= 0) choose(static_cast<std::size_t>(page));
    });
    AddAboveGrid(pages);
}

}  // namespace varnel
