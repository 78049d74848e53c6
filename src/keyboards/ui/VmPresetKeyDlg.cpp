// The VM preset key dialog.
#include "keyboards/ui/VmPresetKeyDlg.h"

#include "keyboards/ui/KeyFacePainter.h"
#include "platform/ui/CodePageText.h"
#include "platform/ui/DialogParts.h"
#include "platform/ui/RgbImageQt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace varnel {
namespace {

// This is the gap in pixels between the preview's edge and the image, on each side.
constexpr int kPreviewMargin = 3;
constexpr int kSwatchWidth = 18;
// The swatch height is the font height less this inset twice. For example, a 16-pixel font gives
// an 18 by 12 swatch.
constexpr int kSwatchInset = 2;
// Even columns carry the last digit of their number, from 2 up to 30, over the fixed-pitch key
// text.
constexpr const char* kRuler = " 2 4 6 8 0 2 4 6 8 0 2 4 6 8 0";

// The key's image at its own size, centred in the area less its margin (shrunk into it when larger).
class KeyImagePreview final : public QWidget {
public:
    // The form is held by reference and read again on every paint, so an update() call shows its
    // current preview.
    explicit KeyImagePreview(const VmPresetKeyForm& form, QWidget* parent) : QWidget(parent), m_form(form)
    {
        setObjectName(QStringLiteral("1253"));
        // The minimum fits a 135 by 101 image plus the margin on both sides, which makes 141 by
        // 107.
        setMinimumSize(135 + 2 * kPreviewMargin, 101 + 2 * kPreviewMargin);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        // An empty preview leaves only the window background.
        if (m_form.GetPreview().IsEmpty()) return;
        const QImage image = ToQImage(m_form.GetPreview().ToRgbImage());
        const QRect inner = rect().adjusted(kPreviewMargin, kPreviewMargin, -kPreviewMargin, -kPreviewMargin);
        // Each dimension is clamped on its own and drawImage scales into the target. For example,
        // a 200 by 80 image in a 135 by 101 area is drawn 135 by 80.
        QRect target(QPoint(0, 0), image.size().boundedTo(inner.size()));
        target.moveCenter(inner.center());
        painter.drawImage(target, image);
    }

private:
    const VmPresetKeyForm& m_form;
};

// "Small", "Medium", "Large".
std::vector<std::string> FontNames()
{
    // The order fixes the font combo's indices (0 is Small, 1 Medium, 2 Large), and those are the
    // indices ChooseFont receives.
    return {SizeClassName(ImageSizeClass::Small), SizeClassName(ImageSizeClass::Medium),
            SizeClassName(ImageSizeClass::Large)};
}

QString Lines(const std::string& text, CodePage codePage)
{
    // The form keeps CRLF line ends and the editor uses LF. For example, "A\r\nB" is shown as
    // "A\nB", and TextOf turns it back.
    return ToDisplayText(text, codePage).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string TextOf(const QString& lines, CodePage codePage)
{
    // The copy is needed because QString::replace works in place and the argument is const.
    QString text = lines;
    return FromDisplayText(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")), codePage);
}

}  // namespace

// This is called from the constructor's initializer list and reads m_codePage, so m_codePage must
// stay declared before the four boxes in the class.
QComboBox* CVmPresetKeyDlg::AddBox(const char* id, const std::vector<std::string>& entries)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(id));
    for (const std::string& entry : entries) box->addItem(ToDisplayText(entry, m_codePage));
    return box;
}

CVmPresetKeyDlg::CVmPresetKeyDlg(VmPresetKeyForm& form, CodePage codePage, QWidget* parent)
    : QDialog(parent), m_form(form), m_codePage(codePage),
      m_background(AddBox("1238", form.GetColourNames())), m_textColour(AddBox("1239", form.GetColourNames())),
      m_size(AddBox("1240", {})), m_font(AddBox("1241", FontNames()))
{
    // For the default key, only the four shared boxes are made, and every key-only pointer stays
    // null.
    const bool key = form.GetKind() == VmPresetKeyForm::Kind::Key;
    setObjectName(key ? QStringLiteral("vmPresetKeyDialog") : QStringLiteral("vmDefaultKeyDialog"));
    setWindowTitle(key ? QStringLiteral("Edit Preset Key") : QStringLiteral("Edit Default Key Settings"));
    // Each colour shows its swatch beside its name.
    const QSize swatch(kSwatchWidth, fontMetrics().height() - 2 * kSwatchInset);
    for (QComboBox* box : {m_background, m_textColour}) {
        box->setIconSize(swatch);
        for (int entry = 0; entry < box->count(); ++entry) {
            QPixmap pixmap(swatch);
            // The colour is looked up by the entry's name converted back to the code page. A name
            // with no colour gets a white swatch.
            const std::optional<std::uint32_t> colour = form.ColourNamed(FromDisplayText(box->itemText(entry), codePage));
            pixmap.fill(colour ? ToQColor(*colour) : QColor(Qt::white));
            box->setItemIcon(entry, QIcon(pixmap));
        }
    }
    // activated fires only on a user's choice, not on setCurrentIndex, so Refresh setting these
    // boxes never writes back into the form.
    connect(m_background, &QComboBox::activated, this, [this](int entry) { m_form.SetBackground(static_cast<std::size_t>(entry)); });
    connect(m_textColour, &QComboBox::activated, this, [this](int entry) { m_form.SetTextColour(static_cast<std::size_t>(entry)); });
    // A new size or font changes other values, so every control is reloaded.
    connect(m_size, &QComboBox::activated, this, [this](int entry) {
        m_form.ChooseSize(static_cast<std::size_t>(entry));
        Refresh();
    });
    connect(m_font, &QComboBox::activated, this, [this](int entry) {
        m_form.ChooseFont(static_cast<std::size_t>(entry));
        Refresh();
    });

    auto* grid = new QGridLayout;
    int row = 0;
    // Each row places the label in column 0, the field in column 1, and any extra widget in column
    // 2, then advances the row.
    const auto addRow = [&](const char* label, QWidget* field, QWidget* beside = nullptr) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        grid->addWidget(field, row, 1);
        if (beside != nullptr) grid->addWidget(beside, row, 2);
        ++row;
    };
    addRow("Background\nColor", m_background);
    addRow("Text\nColor", m_textColour);
    if (key) {
        m_type = new QComboBox(this);
        m_type->setObjectName(QStringLiteral("1094"));
        for (const VmPresetKeyForm::KeyType& type : form.GetKeyTypes()) m_type->addItem(ToDisplayText(type.name, codePage));
        connect(m_type, &QComboBox::activated, this, [this](int entry) {
            m_form.ChooseKeyType(static_cast<std::size_t>(entry));
            Refresh();
        });
        m_data = new QLineEdit(this);
        m_data->setObjectName(QStringLiteral("1243"));
        // textEdited ignores the setText in Refresh, so only typing reaches SetDataText. Only the
        // data name is refreshed here. m_dataName is created below, before any edit can happen.
        connect(m_data, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_form.SetDataText(FromDisplayText(text, m_codePage));
            m_dataName->setText(ToDisplayText(m_form.GetDataName(), m_codePage));
        });
        m_select = MakeButton(*this, QStringLiteral("Select..."), "3");
        connect(m_select, &QPushButton::clicked, this, [this] {
            m_form.Select();
            Refresh();
        });
        m_category = AddBox("1095", form.GetCategoryNames());
        connect(m_category, &QComboBox::activated, this, [this](int entry) {
            m_form.ChooseCategory(static_cast<std::size_t>(entry));
            Refresh();
        });
        m_dataName = new QLabel(this);
        m_dataName->setObjectName(QStringLiteral("1348"));
        addRow("Key Size", m_size);
        addRow("Key Type", m_type);
        auto* dataBox = new QWidget(this);
        auto* dataRow = new QHBoxLayout(dataBox);
        dataRow->setContentsMargins(0, 0, 0, 0);
        dataRow->addWidget(m_data);
        dataRow->addWidget(m_category);
        dataRow->addWidget(m_select);
        addRow("Key Data", dataBox);
        // The data name takes a row of its own, spanning columns 1 and 2.
        grid->addWidget(m_dataName, row++, 1, 1, 2);

        // A fixed-pitch system font at the dialog's point size lets the ruler's digits stand over
        // the text's columns.
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(font().pointSizeF());
        auto* ruler = new QLabel(QString::fromLatin1(kRuler), this);
        ruler->setObjectName(QStringLiteral("1262"));
        ruler->setFont(fixed);
        m_text = new QPlainTextEdit(this);
        m_text->setObjectName(QStringLiteral("1170"));
        m_text->setFont(fixed);
        // The edit is fixed at seven lines of that font.
        m_text->setFixedHeight(QFontMetrics(fixed).height() * 7);
        m_text->setPlainText(Lines(form.GetText(), codePage));
        // textChanged also fires on setPlainText, so each reload of the text below is made under a
        // QSignalBlocker, which keeps it from writing back through SetText.
        connect(m_text, &QPlainTextEdit::textChanged, this,
                [this] { m_form.SetText(TextOf(m_text->toPlainText(), m_codePage)); });
        QPushButton* copyText = MakeButton(*this, QStringLiteral("Copy Text"), "1249");
        connect(copyText, &QPushButton::clicked, this, [this] {
            m_form.CopyText();
            const QSignalBlocker quiet(m_text);
            m_text->setPlainText(Lines(m_form.GetText(), m_codePage));
        });
        grid->addWidget(ruler, row++, 1);
        addRow("Key Text", m_text, copyText);

        m_image = new QComboBox(this);
        m_image->setObjectName(QStringLiteral("1244"));
        connect(m_image, &QComboBox::activated, this, [this](int entry) {
            m_form.ChooseImage(static_cast<std::size_t>(entry));
            Refresh();
        });
        QPushButton* editImages = MakeButton(*this, QStringLiteral("Edit Images..."), "1255");
        connect(editImages, &QPushButton::clicked, this, [this] {
            m_form.EditImages();
            Refresh();
        });
        addRow("Image ID", m_image, editImages);
        // The preview reads the form when it paints, and Refresh asks it to repaint.
        m_preview = new KeyImagePreview(form, this);
        grid->addWidget(m_preview, row++, 1);
        addRow("Font", m_font);
        m_charsPerLine = new QLabel(this);
        m_charsPerLine->setObjectName(QStringLiteral("1260"));
        m_maxLines = new QLabel(this);
        m_maxLines->setObjectName(QStringLiteral("1261"));
        auto* area = new QWidget(this);
        auto* areaRow = new QHBoxLayout(area);
        areaRow->setContentsMargins(0, 0, 0, 0);
        areaRow->addWidget(new QLabel(QStringLiteral("Chars/line"), area));
        areaRow->addWidget(m_charsPerLine);
        areaRow->addWidget(new QLabel(QStringLiteral("Max. lines"), area));
        areaRow->addWidget(m_maxLines);
        areaRow->addStretch(1);
        addRow("Text area size", area);
    } else {
        addRow("Font", m_font);
        addRow("Key Size", m_size);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancel(*this));
    // This first Refresh fills the size list and sets every selection, so it must come after all
    // the controls exist.
    Refresh();
}

void CVmPresetKeyDlg::Refresh()
{
    const VmKeyValues& values = m_form.GetValues();
    const auto fill = [this](QComboBox* box, const std::vector<std::string>& entries) {
        box->clear();
        for (const std::string& entry : entries) box->addItem(ToDisplayText(entry, m_codePage));
    };
    const QSignalBlocker quietSize(m_size);
    // The size names can change with the form's other choices, so the list is rebuilt on every
    // refresh.
    fill(m_size, m_form.GetSizeNames());
    m_size->setCurrentIndex(static_cast<int>(values.sizeIndex));
    // The background and text colour values are used directly as combo indices.
    m_background->setCurrentIndex(values.background);
    m_textColour->setCurrentIndex(values.textColour);
    m_font->setCurrentIndex(static_cast<int>(m_form.GetFontEntry()));
    // The default key stops here, because the controls below exist only for a key.
    if (m_form.GetKind() != VmPresetKeyForm::Kind::Key) return;
    m_font->setEnabled(m_form.IsFontEnabled());
    const std::optional<std::size_t> type = m_form.GetKeyTypeEntry();
    m_type->setCurrentIndex(type ? static_cast<int>(*type) : -1);
    m_data->setText(ToDisplayText(m_form.GetDataText(), m_codePage));
    m_data->setVisible(m_form.IsDataEditShown());
    m_data->setEnabled(m_form.IsDataEnabled());
    m_select->setVisible(m_form.IsDataEditShown());
    m_select->setEnabled(m_form.IsSelectEnabled());
    m_category->setVisible(m_form.IsCategoryBoxShown());
    const std::optional<std::size_t> category = m_form.GetCategoryEntry();
    m_category->setCurrentIndex(category ? static_cast<int>(*category) : -1);
    m_dataName->setText(ToDisplayText(m_form.GetDataName(), m_codePage));
    // The text is replaced only when it differs from the form's. setPlainText resets the cursor,
    // so this keeps typing undisturbed.
    if (TextOf(m_text->toPlainText(), m_codePage) != m_form.GetText()) {
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(Lines(m_form.GetText(), m_codePage));
    }
    // Clearing and refilling emits no activated, so rebuilding the image list does not call
    // ChooseImage.
    fill(m_image, m_form.GetImageNames());
    m_image->setCurrentIndex(static_cast<int>(m_form.GetImageEntry()));
    m_preview->update();
    m_charsPerLine->setText(QString::number(m_form.GetCharsPerLine()));
    m_maxLines->setText(QString::number(m_form.GetMaxLines()));
}

void CVmPresetKeyDlg::accept()
{
    // OnOK reports through refusedData whether it was the key data that stopped the OK.
    bool refusedData = false;
    if (!m_form.OnOK(refusedData)) {
        // m_data is null in the default key dialog, so there the dialog just stays open.
        if (refusedData && m_data != nullptr) {
            m_data->setFocus();
            m_data->selectAll();
        }
        return;
    }
    QDialog::accept();
}

}  // namespace varnel
