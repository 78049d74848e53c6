// The keyboard layout editor on screen.
#include "keyboards/ui/KbdView.h"

#include "keyboards/ui/KeyFacePainter.h"
#include "keyboards/ui/ZoomPercentDlg.h"
#include "platform/UserPrompt.h"
#include "pluedit/ui/KeyCaptureEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace varnel {
namespace {

constexpr auto kZooms = KbdViewForm::kZoomSteps;
constexpr std::uint32_t kRefusedFunctionGrey = 0xC0C0C0;
constexpr int kFunctionInset = 20;  // twips above and below a function's name
constexpr int kFunctionFontPoints = 12;

// Twips of the sheet (y up) as the key face's y-down twips.
TwipRect FlipY(const IntRect& rect) { return {rect.left, -rect.top, rect.right, -rect.bottom}; }

}  // namespace

CKbdView::CKbdView(std::unique_ptr<KbdViewForm> form, KeyEditor editKey, Look look, QWidget* parent)
    : QAbstractScrollArea(parent), m_form(std::move(form)), m_editKey(std::move(editKey)), m_look(look)
{
    setObjectName(QStringLiteral("kbdView"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Mid);
    new CKeyCaptureEdit(*this, m_look.codePage, this);
    UpdateScrollBars();
}

double CKbdView::PixelsPerTwip() const { return logicalDpiX() * m_form->GetZoom() / 100.0 / 1440.0; }

QPointF CKbdView::ToDevice(int x, int y) const
{
    const double scale = PixelsPerTwip();
    return {x * scale - horizontalScrollBar()->value(), -y * scale - verticalScrollBar()->value()};
}

QPoint CKbdView::ToTwips(QPointF device) const
{
    const double scale = PixelsPerTwip();
    return {static_cast<int>(std::floor((device.x() + horizontalScrollBar()->value()) / scale)),
            -static_cast<int>(std::floor((device.y() + verticalScrollBar()->value()) / scale))};
}

QRectF CKbdView::DeviceRect(const IntRect& twips) const
{
    return {ToDevice(twips.left, twips.top), ToDevice(twips.right, twips.bottom)};
}

QPoint CKbdView::KeyCentre(std::size_t position) const
{
    return DeviceRect(m_form->KeyRect(position)).center().toPoint();
}

void CKbdView::UpdateScrollBars()
{
    const KeysheetGeometry& sheet = m_form->GetGeometry();
    const double scale = PixelsPerTwip();
    const int width = static_cast<int>(std::ceil(sheet.SheetWidth() * scale));
    const int height = static_cast<int>(std::ceil(sheet.SheetHeight() * scale));
    const QSize page = viewport()->size();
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
    UpdateScrollBars();
}

void CKbdView::PaintOutline(QPainter& painter) const
{
    const KeysheetGeometry& sheet = m_form->GetGeometry();
    const double scale = PixelsPerTwip();
    painter.fillRect(DeviceRect({0, 0, sheet.SheetWidth(), -sheet.SheetHeight()}), Qt::white);
    painter.setPen(Qt::NoPen);
    if (sheet.SysType() == 6) {
        static constexpr std::array<std::array<int, 2>, 8> kOutline{
            {{5, 20}, {283, 20}, {282, 46}, {266, 62}, {263, 103}, {251, 112}, {16, 112}, {5, 103}}};
        const auto corner = [this](const std::array<int, 2>& mm) { return ToDevice(MmToTwips(mm[0]), -MmToTwips(mm[1])); };
        QPainterPath path(corner(kOutline.front()));
        for (std::size_t i = 1; i < kOutline.size(); ++i) path.lineTo(corner(kOutline.at(i)));
        path.closeSubpath();
        painter.fillPath(path, Qt::gray);
        return;
    }
    const int line = sheet.LineWidth();
    const IntRect area = sheet.KeyArea();
    const double corner = 5 * line * scale;
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(DeviceRect({area.left - 2 * line, area.top + 2 * line, area.right + 2 * line,
                                        area.bottom - 4 * line}),
                            corner, corner);
    if (sheet.LabelBox()) painter.drawRoundedRect(DeviceRect(*sheet.LabelBox()), corner, corner);
}

void CKbdView::PaintKeysheetKey(QPainter& painter, std::size_t position) const
{
    const double scale = PixelsPerTwip();
    QtKeyTextMeasure measure(scale, m_look.codePage);
    KeyFace face = LayOutKeyFace(m_form->FaceOf(position, 0), m_form->FaceOf(position, 1),
                                 FlipY(m_form->KeyRect(position)), measure, m_look.codePage);
    if (position == m_form->GetFocus()) {
        for (KeyFacePart& part : face.parts) {
            part.background = FromQColor(palette().color(QPalette::Highlight));
            part.textColor = FromQColor(palette().color(QPalette::HighlightedText));
        }
    }
    PaintKeyFace(painter, face, ToDevice(0, 0), scale, m_look.codePage);
}

void CKbdView::PaintFunctionKey(QPainter& painter, std::size_t position) const
{
    const std::size_t level = m_form->GetDisplay() == KbdDisplay::LowerKeys ? 1 : 0;
    const KbdViewForm::FunctionFace face = m_form->GetFunctionFace(position, level, m_look.moneyDecimals);
    const bool focused = position == m_form->GetFocus();
    const QRectF box = DeviceRect(m_form->KeyRect(position));
    const double corner = kKeyCorner * PixelsPerTwip();
    painter.setPen(Qt::NoPen);
    painter.setBrush(focused ? palette().color(QPalette::Highlight)
                             : face.offered ? QColor(Qt::white) : ToQColor(kRefusedFunctionGrey));
    painter.drawRoundedRect(box, corner, corner);
    if (face.name.empty()) return;
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(kFunctionFontPoints * 20 * PixelsPerTwip()))));
    painter.setFont(font);
    painter.setPen(focused ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    const double inset = kFunctionInset * PixelsPerTwip();
    const QRectF text = box.adjusted(0, inset, 0, -inset);
    QString name = QString::fromLatin1(face.name.data(), static_cast<qsizetype>(face.name.size()));
    if (QFontMetricsF(font).horizontalAdvance(name) > text.width()) {
        const auto space = name.indexOf(QLatin1Char(' '));
        if (space >= 0) name[space] = QLatin1Char('\n');
    }
    if (!face.data.empty()) name += QLatin1Char('\n') + QString::fromStdString(face.data);
    painter.drawText(text, Qt::AlignCenter, name);
}

void CKbdView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    PaintOutline(painter);
    const KeysheetGeometry& sheet = m_form->GetGeometry();
    const std::size_t positions = sheet.Rows() * sheet.Columns() + (sheet.HasExtraKey() ? 1 : 0);
    const bool keysheet = m_form->GetDisplay() == KbdDisplay::Keysheet;
    for (std::size_t position = 0; position < positions; ++position) {
        if (m_form->IsCovered(position)) continue;
        if (keysheet)
            PaintKeysheetKey(painter, position);
        else
            PaintFunctionKey(painter, position);
    }
}

void CKbdView::mousePressEvent(QMouseEvent* event)
{
    const QPoint twips = ToTwips(event->position());
    const auto position = m_form->GetGeometry().HitTest(twips.x(), twips.y());
    if (event->button() != Qt::LeftButton || !position) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_form->SetFocus(*position);
    m_dragging = true;
    viewport()->update();
}

void CKbdView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) return;
    const QPoint twips = ToTwips(event->position());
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
    const QPoint twips = ToTwips(event->position());
    const auto target = m_form->GetGeometry().HitTest(twips.x(), twips.y());
    if (target && m_form->Drop(*target, (event->modifiers() & Qt::ControlModifier) != 0)) viewport()->update();
}

void CKbdView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint twips = ToTwips(event->position());
    if (event->button() == Qt::LeftButton && m_form->GetGeometry().HitTest(twips.x(), twips.y())) EditKey();
}

void CKbdView::OnSinkKeyDown(std::uint32_t key, std::uint32_t /*repeat*/, std::uint32_t flags)
{
    if (key == kVkReturn) {
        EditKey();
    } else if (key == kVkDelete) {
        DeleteKey();
    } else if (const auto move = NavigationOfKey(key, flags)) {
        m_form->Navigate(*move);
        viewport()->update();
    }
}

void CKbdView::EditKey()
{
    const auto key = m_form->GetKeyToEdit();
    if (!key) return;
    if (const auto edited = m_editKey(*key)) {
        m_form->TakeEditedKey((*edited)[0], (*edited)[1]);
        viewport()->update();
    }
}

void CKbdView::SetDefault()
{
    if (const auto edited = m_editKey(m_form->GetDefaultKeyToEdit())) {
        m_form->TakeEditedDefaultKey((*edited)[0]);
        viewport()->update();
    }
}

void CKbdView::DeleteKey()
{
    if (!m_form->HasFocusKey() || ShowMessage(kMsgDeleteKey, MessageButtons::YesNo) != MessageAnswer::Yes) return;
    m_form->DeleteKey();
    viewport()->update();
}

void CKbdView::Save()
{
    (void)m_form->Save();
}

void CKbdView::SetZoom(int zoom)
{
    if (m_form->SetZoom(zoom)) Refresh();
}

void CKbdView::CustomZoom()
{
    CZoomPercentDlg dialog(m_form->GetZoom(), this);
    if (dialog.exec() == QDialog::Accepted && m_form->SetZoomText(dialog.GetText().toStdString())) Refresh();
}

void CKbdView::ClearChanges()
{
    m_form->ClearChanges();
    Refresh();
}

void CKbdView::DeleteKeyboard()
{
    switch (m_form->DeleteKeyboard()) {
    case KbdViewForm::DeleteResult::Kept: return;
    case KbdViewForm::DeleteResult::Reloaded: Refresh(); return;
    case KbdViewForm::DeleteResult::Close: emit closeRequested(); return;
    }
}

void CKbdView::CopyKeyboardFrom()
{
    if (!m_pickSource) return;
    if (const auto number = m_pickSource(); number && m_form->CopyKeyboardFrom(*number)) Refresh();
}

void CKbdView::Refresh()
{
    UpdateScrollBars();
    viewport()->update();
    ShowBarState();
}

KbdCommandState CKbdView::StateOf(std::uint32_t command) const { return m_form->StateOf(command, false); }

void CKbdView::OnCommand(std::uint32_t command)
{
    using namespace KbdCommand;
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
    if (m_displays != nullptr) {
        for (QAbstractButton* button : m_displays->buttons()) {
            const auto display = static_cast<KbdDisplay>(m_displays->id(button));
            button->setEnabled(m_form->IsDisplayEnabled(display));
            button->setChecked(display == m_form->GetDisplay());
        }
    }
    if (m_zoom != nullptr) {
        const auto* entry = std::ranges::find(kZooms, m_form->GetZoom());
        m_zoom->setCurrentIndex(entry == kZooms.end() ? -1 : static_cast<int>(entry - kZooms.begin()));
    }
}

QWidget* CKbdView::MakeDialogBar(const QString& title)
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("kbdDialogBar"));
    auto* layout = new QHBoxLayout(bar);
    const auto button = [bar, layout](const char* text, const char* name, auto slot) {
        auto* pushButton = new QPushButton(QString::fromUtf8(text), bar);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setFocusPolicy(Qt::NoFocus);
        QObject::connect(pushButton, &QPushButton::clicked, bar, slot);
        layout->addWidget(pushButton);
    };
    button("&Save", "save", [this] { Save(); });
    button("&Close", "close", [this] { emit closeRequested(); });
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
    connect(m_zoom, &QComboBox::activated, this, [this](int entry) {
        if (entry >= 0 && static_cast<std::size_t>(entry) < kZooms.size()) SetZoom(kZooms.at(entry));
    });
    layout->addWidget(m_zoom);
    layout->addWidget(new QLabel(QStringLiteral("Scale:"), bar));
    auto* name = new QLabel(title, bar);
    name->setObjectName(QStringLiteral("1469"));
    layout->addWidget(name, 1);
    ShowBarState();
    return bar;
}

}  // namespace varnel
