// The keyboard layout editor on screen.
#include "keyboards/ui/KbdView.h"

#include "keyboards/ui/KeysheetPrinting.h"
#include "keyboards/ui/ZoomPercentDlg.h"
#include "platform/FileSystem.h"
#include "platform/UserPrompt.h"
#include "pluedit/ui/KeyCaptureEdit.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace varnel {
namespace {

// These zoom percentages are shared, in the same order, by the zoom command ids counted from
// kFirstZoom and by the entries of the zoom combo box.
constexpr auto kZooms = KbdViewForm::kZoomSteps;

}  // namespace

CKbdView::CKbdView(std::unique_ptr<KbdViewForm> form, KeyEditor editKey, Look look, QWidget* parent)
    : QAbstractScrollArea(parent), m_form(std::move(form)), m_editKey(std::move(editKey)), m_look(look)
{
    setObjectName(QStringLiteral("kbdView"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, so mouseMoveEvent runs
    // only during a drag.
    viewport()->setMouseTracking(false);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Mid);
    // The capture edit is parented to the view, so Qt deletes it. It takes the keyboard input and
    // calls back the view's sink methods, which is how OnSinkKeyDown is reached.
    new CKeyCaptureEdit(*this, m_look.codePage, this);
    UpdateScrollBars();
}

SheetMapping CKbdView::Mapping() const
{
    // Example: at 96 logical dpi and 100% zoom this is 96 / 1440 ≈ 0.0667 pixels per twip, so 1440
    // twips span 96 pixels. The offset shifts the sheet by the scroll position, and both are read
    // fresh on every call.
    const double pixelsPerTwip = logicalDpiX() * m_form->GetZoom() / 100.0 / 1440.0;
    return {pixelsPerTwip, QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value())};
}

KeysheetPainter CKbdView::Painter() const
{
    // The painter is built afresh on each call, so painting and key areas always follow the
    // current zoom, scroll and palette colours.
    return KeysheetPainter(*m_form, m_look, Mapping(),
                           KeysheetPainter::Highlight{palette().color(QPalette::Highlight),
                                                      palette().color(QPalette::HighlightedText)});
}

void CKbdView::UpdateScrollBars()
{
    const KeysheetGeometry& sheet = m_form->GetGeometry();
    const double scale = Mapping().pixelsPerTwip;
    // The size is rounded up so a last partial pixel can still be scrolled into view. Example:
    // 14400 twips at 0.0667 is 960 pixels. In a 700-pixel viewport that gives a range of 0 to 260,
    // a page step of 192 and a single step of 48.
    const int width = static_cast<int>(std::ceil(sheet.SheetWidth() * scale));
    const int height = static_cast<int>(std::ceil(sheet.SheetHeight() * scale));
    const QSize page = viewport()->size();
    // The max with 0 keeps the range valid when the sheet fits, and the steps never fall below 1
    // for a tiny sheet.
    horizontalScrollBar()->setRange(0, std::max(0, width - page.width()));
    horizontalScrollBar()->setPageStep(std::max(1, width / 5));
    horizontalScrollBar()->setSingleStep(std::max(1, width / 20));
    verticalScrollBar()->setRange(0, std::max(0, height - page.height()));
    verticalScrollBar()->setPageStep(std::max(1, height / 5));
    verticalScrollBar()->setSingleStep(std::max(1, height / 20));
}

void CKbdView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport size, so they are recomputed on every resize.
    UpdateScrollBars();
}

void CKbdView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    Painter().Paint(painter, event->rect());
}

void CKbdView::UpdateKey(std::size_t position)
{
    // Only the key's pixel rectangle, rounded outward to whole pixels, is repainted.
    viewport()->update(Painter().KeyArea(position).toAlignedRect());
}

void CKbdView::MoveFocus(const std::function<void()>& move)
{
    // The action runs, and then only the keys whose highlight changed are repainted: the old
    // focus, when it was a real key below kNoKey, and the new one. Nothing is repainted if the
    // focus did not move.
    const std::size_t before = m_form->GetFocus();
    move();
    if (m_form->GetFocus() == before) return;
    if (before < KbdViewForm::kNoKey) UpdateKey(before);
    if (m_form->HasFocusKey()) UpdateKey(m_form->GetFocus());
}

void CKbdView::mousePressEvent(QMouseEvent* event)
{
    const QPoint twips = Mapping().ToTwips(event->position());
    const auto position = m_form->GetGeometry().HitTest(twips.x(), twips.y());
    // A press with another button, or one outside every key, goes to the base class and starts no
    // drag.
    if (event->button() != Qt::LeftButton || !position) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    MoveFocus([&] { m_form->SetFocus(*position); });
    // The drag starts from the key just focused, and the release drops from it.
    m_dragging = true;
}

void CKbdView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) return;
    const QPoint twips = Mapping().ToTwips(event->position());
    // The cursor only hints at the outcome: forbidden off the keys, copy with Ctrl held, otherwise
    // move. The drop itself is decided again on release.
    if (!m_form->GetGeometry().IsOnKeys(twips.x(), twips.y()))
        viewport()->setCursor(Qt::ForbiddenCursor);
    else
        viewport()->setCursor((event->modifiers() & Qt::ControlModifier) != 0 ? Qt::DragCopyCursor
                                                                               : Qt::DragMoveCursor);
}

void CKbdView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) return;
    m_dragging = false;
    viewport()->unsetCursor();
    const QPoint twips = Mapping().ToTwips(event->position());
    const auto target = m_form->GetGeometry().HitTest(twips.x(), twips.y());
    // The source is read before Drop, which may move the focus. After a successful drop both keys
    // are repainted; a release off the keys or a refused drop changes nothing.
    const std::size_t source = m_form->GetFocus();
    if (target && m_form->Drop(*target, (event->modifiers() & Qt::ControlModifier) != 0)) {
        UpdateKey(source);
        UpdateKey(m_form->GetFocus());
    }
}

void CKbdView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint twips = Mapping().ToTwips(event->position());
    // The first press of the double-click has already focused the key, so EditKey works on it.
    if (event->button() == Qt::LeftButton && m_form->GetGeometry().HitTest(twips.x(), twips.y())) EditKey();
}

void CKbdView::OnSinkKeyDown(std::uint32_t key, std::uint32_t /*repeat*/, std::uint32_t flags)
{
    // The repeat count is not used, so each call acts once. Keys other than Return, Delete and the
    // navigation keys are ignored.
    if (key == kVkReturn) {
        EditKey();
    } else if (key == kVkDelete) {
        DeleteKey();
    } else if (const auto move = NavigationOfKey(key, flags)) {
        MoveFocus([&] { m_form->Navigate(*move); });
    }
}

void CKbdView::EditKey()
{
    const auto key = m_form->GetKeyToEdit();
    if (!key) return;
    // After OK, index 0 of the result is the upper key and index 1 is the lower one; Cancel leaves
    // the form untouched.
    if (const auto edited = m_editKey(*key)) {
        m_form->TakeEditedKey((*edited)[0], (*edited)[1]);
        UpdateKey(m_form->GetFocus());
    }
}

void CKbdView::SetDefault()
{
    // Only the first key of the result is taken, and the whole viewport is repainted rather than a
    // single key.
    if (const auto edited = m_editKey(m_form->GetDefaultKeyToEdit())) {
        m_form->TakeEditedDefaultKey((*edited)[0]);
        viewport()->update();
    }
}

void CKbdView::DeleteKey()
{
    // Nothing happens without a focus key, and the delete goes ahead only when the user answers
    // Yes.
    if (!m_form->HasFocusKey() || ShowMessage(kMsgDeleteKey, MessageButtons::YesNo) != MessageAnswer::Yes) return;
    m_form->DeleteKey();
    UpdateKey(m_form->GetFocus());
}

void CKbdView::CopyKey()
{
    const auto block = m_form->CopyKey();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!block || clipboard == nullptr) return;
    // The clipboard takes ownership of the mime data. A focused key that the form will not copy
    // leaves the clipboard as it was.
    auto* mime = new QMimeData;
    mime->setData(kKbdKeyMimeType, QByteArray(reinterpret_cast<const char*>(block->data()),
                                              static_cast<qsizetype>(block->size())));
    clipboard->setMimeData(mime);
}

void CKbdView::CutKey()
{
    if (!m_form->HasFocusKey()) return;
    // The copy runs first, so if the user answers No to the delete prompt the key stays in place
    // but is still on the clipboard.
    CopyKey();
    DeleteKey();
}

bool CKbdView::ClipboardHoldsKey() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    return mime != nullptr && mime->hasFormat(kKbdKeyMimeType);
}

void CKbdView::PasteKey()
{
    if (!ClipboardHoldsKey()) return;
    const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(kKbdKeyMimeType);
    // The span points into bytes, so it is valid only within this call. A false result from the
    // form leaves the view unrepainted.
    const std::span<const std::uint8_t> block(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                              static_cast<std::size_t>(bytes.size()));
    if (m_form->PasteKey(block)) UpdateKey(m_form->GetFocus());
}

void CKbdView::Save()
{
    (void)m_form->Save();
}

void CKbdView::SetZoom(int zoom)
{
    // The view refreshes only when the form took the new zoom, since the scroll ranges, the sheet
    // and the bar all depend on it.
    if (m_form->SetZoom(zoom)) Refresh();
}

void CKbdView::CustomZoom()
{
    CZoomPercentDlg dialog(m_form->GetZoom(), this);
    // The dialog starts at the current zoom. The typed text goes to the form, which decides
    // whether it is a usable zoom.
    if (dialog.exec() == QDialog::Accepted && m_form->SetZoomText(dialog.GetText().toStdString())) Refresh();
}

void CKbdView::ClearChanges()
{
    m_form->ClearChanges();
    Refresh();
}

void CKbdView::DeleteKeyboard()
{
    // Kept does nothing. Reloaded redraws everything. Close asks the owner, through
    // closeRequested, to close the view.
    switch (m_form->DeleteKeyboard()) {
    case KbdViewForm::DeleteResult::Kept: return;
    case KbdViewForm::DeleteResult::Reloaded: Refresh(); return;
    case KbdViewForm::DeleteResult::Close: emit closeRequested(); return;
    }
}

void CKbdView::CopyKeyboardFrom()
{
    // Without a picker from SetSourcePicker the command does nothing, and a cancelled pick or a
    // refused copy leaves the view unchanged.
    if (!m_pickSource) return;
    if (const auto number = m_pickSource(); number && m_form->CopyKeyboardFrom(*number)) Refresh();
}

void CKbdView::ImportTemplate()
{
    if (m_form->ImportTemplate(RealFileSystem())) Refresh();
}

void CKbdView::ExportText() { (void)m_form->ExportText(RealFileSystem()); }

void CKbdView::Print() { PrintKeysheet(*m_form, m_look, this); }

void CKbdView::PrintPreview() { PreviewKeysheet(*m_form, m_look, this); }

void CKbdView::Refresh()
{
    UpdateScrollBars();
    viewport()->update();
    ShowBarState();
}

KbdCommandState CKbdView::StateOf(std::uint32_t command) const
{
    // Paste also depends on whether the clipboard holds a key, which only the view can check; for
    // every other command the flag is false.
    return m_form->StateOf(command, command == KbdCommand::kPaste && ClipboardHoldsKey());
}

void CKbdView::OnCommand(std::uint32_t command)
{
    using namespace KbdCommand;
    // The zoom commands form one block starting at kFirstZoom. Example: kFirstZoom + 2 applies
    // kZooms[2].
    if (command >= kFirstZoom && command < kFirstZoom + kZooms.size()) {
        SetZoom(kZooms.at(command - kFirstZoom));
        return;
    }
    switch (command) {
    case kEditKey: EditKey(); break;
    case kCustomZoom: CustomZoom(); break;
    case kSetDefault: SetDefault(); break;
    case kDeleteKey: DeleteKey(); break;
    case kUpperKeys: SetDisplay(KbdDisplay::UpperKeys); break;
    case kLowerKeys: SetDisplay(KbdDisplay::LowerKeys); break;
    case kKeysheet: SetDisplay(KbdDisplay::Keysheet); break;
    case kSave: Save(); break;
    case kClearChanges: ClearChanges(); break;
    case kDeleteKeyboard: DeleteKeyboard(); break;
    case kClose: emit closeRequested(); break;
    case kCopyKeyboardFrom: CopyKeyboardFrom(); break;
    case kImportTemplate: ImportTemplate(); break;
    case kExport: ExportText(); break;
    case kPrint: Print(); break;
    case kPreview: PrintPreview(); break;
    case kCut: CutKey(); break;
    case kCopy: CopyKey(); break;
    case kPaste: PasteKey(); break;
    default: break;
    }
}

void CKbdView::SetDisplay(KbdDisplay display)
{
    m_form->SetDisplay(display);
    viewport()->update();
    ShowBarState();
}

void CKbdView::ShowBarState()
{
    // The bar may not be built yet, so both controls are checked for null. Each radio's id is its
    // KbdDisplay value.
    if (m_displays != nullptr) {
        for (QAbstractButton* button : m_displays->buttons()) {
            const auto display = static_cast<KbdDisplay>(m_displays->id(button));
            button->setEnabled(m_form->IsDisplayEnabled(display));
            button->setChecked(display == m_form->GetDisplay());
        }
    }
    if (m_zoom != nullptr) {
        // A zoom not among the steps, such as a custom percentage, leaves the combo box with no
        // current entry (index -1).
        const auto* entry = std::ranges::find(kZooms, m_form->GetZoom());
        m_zoom->setCurrentIndex(entry == kZooms.end() ? -1 : static_cast<int>(entry - kZooms.begin()));
    }
}

QWidget* CKbdView::MakeDialogBar(const QString& title)
{
    // The bar is returned without a parent, so the caller must place it or delete it.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("kbdDialogBar"));
    auto* layout = new QHBoxLayout(bar);
    const auto button = [bar, layout](const char* text, const char* name, auto slot) {
        auto* pushButton = new QPushButton(QString::fromUtf8(text), bar);
        pushButton->setObjectName(QString::fromLatin1(name));
        // Bar buttons take no focus, so clicking one leaves the keyboard focus where it was.
        pushButton->setFocusPolicy(Qt::NoFocus);
        QObject::connect(pushButton, &QPushButton::clicked, bar, slot);
        layout->addWidget(pushButton);
    };
    button("&Save", "save", [this] { Save(); });
    button("&Close", "close", [this] { emit closeRequested(); });
    button("&Print", "print", [this] { Print(); });
    button("&Edit Key...", "editKey", [this] { EditKey(); });
    button("&Delete Key", "deleteKey", [this] { DeleteKey(); });

    auto* display = new QGroupBox(QStringLiteral("Display"), bar);
    auto* displayLayout = new QHBoxLayout(display);
    m_displays = new QButtonGroup(display);
    const std::array<std::pair<const char*, KbdDisplay>, 3> displays{
        {{"Upper", KbdDisplay::UpperKeys}, {"Lower", KbdDisplay::LowerKeys}, {"Keysheet", KbdDisplay::Keysheet}}};
    for (const auto& [text, mode] : displays) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), display);
        radio->setObjectName(QString::fromLatin1(text).toLower());
        radio->setFocusPolicy(Qt::NoFocus);
        // Radio ids are the KbdDisplay values, so idClicked and ShowBarState can cast them back.
        m_displays->addButton(radio, static_cast<int>(mode));
        displayLayout->addWidget(radio);
    }
    connect(m_displays, &QButtonGroup::idClicked, this, [this](int id) { SetDisplay(static_cast<KbdDisplay>(id)); });
    layout->addWidget(display);

    layout->addWidget(new QLabel(QStringLiteral("Zoom %"), bar));
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("1000"));
    m_zoom->setFocusPolicy(Qt::NoFocus);
    for (const int zoom : kZooms) m_zoom->addItem(QStringLiteral("%1%").arg(zoom));
    // activated fires only on a user's choice, not when ShowBarState sets the index, so setting
    // the index never loops back into SetZoom.
    connect(m_zoom, &QComboBox::activated, this, [this](int entry) {
        if (entry >= 0 && static_cast<std::size_t>(entry) < kZooms.size()) SetZoom(kZooms.at(entry));
    });
    layout->addWidget(m_zoom);
    layout->addWidget(new QLabel(QStringLiteral("Scale:"), bar));
    auto* name = new QLabel(title, bar);
    name->setObjectName(QStringLiteral("1469"));
    layout->addWidget(name, 1);
    // Now that the radios and combo box exist, this checks the current display and selects the
    // current zoom entry.
    ShowBarState();
    return bar;
}

}  // namespace varnel
