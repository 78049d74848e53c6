// The program's identity.
#include "app/ui/ProgramIdentity.h"

#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

namespace varnel {

QString ProgramVersion()
{
    return QStringLiteral(VARNEL_VERSION);
}

// Draws the icon into a 64×64 transparent pixmap. `scheduler` changes only the background colour;
// the white label, pan and column are drawn the same way.
QIcon ProgramIcon(bool scheduler)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(scheduler ? QColor(0x2e, 0x7d, 0x32) : QColor(0x1f, 0x4e, 0x8c));
    painter.drawRoundedRect(4, 4, 56, 56, 10, 10);
    painter.setBrush(Qt::white);
    painter.drawRect(14, 40, 36, 12);           // the label
    painter.drawEllipse(QRectF(12, 14, 40, 14));  // the pan
    painter.drawRect(30, 26, 4, 14);            // the column
    return QIcon(pixmap);
}

namespace {

// The theme set when the desktop names none, or names only the base theme.
constexpr auto kInstalledIconTheme = QLatin1StringView("Adwaita");

// Without a desktop (or with one that names only the bare base theme) Qt knows no icon theme, nor,
// off screen, where the themes are: the installed one is looked up in the standard data folders.
void UseIconThemeOnce()
{
    // A function-local static runs its initialiser once, on the first call; every later call does
    // nothing.
    static const bool done = [] {
        const QString desktopTheme = QIcon::themeName();
        if (!desktopTheme.isEmpty() && desktopTheme != QLatin1StringView("hicolor")) return true;
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = folder + QStringLiteral("/icons");
            // Qt's own search paths stay first, and each data folder's "icons" directory is
            // appended only if it is not already listed.
            if (!paths.contains(icons)) paths << icons;
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(kInstalledIconTheme);
        return true;
    }();
    (void)done;
}

// Takes the first character of up to two words, where that character is a letter or digit, for
// example "Meat Cut Test Report" gives "MC". The hue comes from the command number: 32860 × 47 %
// 360 = 20.
QIcon DrawnCommandIcon(std::uint32_t command, QStringView caption)
{
    QString initials;
    for (const QStringView word : caption.split(u' ', Qt::SkipEmptyParts)) {
        // `SkipEmptyParts` guarantees each word is non-empty, so `front()` is valid.
        if (word.front().isLetterOrNumber() && initials.size() < 2) initials += word.front().toUpper();
    }
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(static_cast<int>(command * 47 % 360), 150, 170));
    painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, initials);
    return QIcon(pixmap);
}

}  // namespace

QIcon CommandIcon(std::uint32_t command, QStringView caption, const QString& iconName)
{
    UseIconThemeOnce();
    const QIcon themed = QIcon::fromTheme(iconName);
    // `fromTheme` gives a null icon when the theme has no such name, and only then is the drawn
    // icon used.
    return themed.isNull() ? DrawnCommandIcon(command, caption) : themed;
}

}  // namespace varnel
