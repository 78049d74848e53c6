// The program's title (the first part of the main window's title), version and icon.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>

namespace varnel {

inline constexpr auto kProgramTitle = QLatin1StringView("Varnel");

QString ProgramVersion();
// Drawn, so the program carries no image files: a scale's pan over a price label. The scheduler's
// icon is the same on a clock face colour.
QIcon ProgramIcon(bool scheduler = false);

// A tool-bar button's picture: the icon of the name in the desktop's icon theme (or, where the desktop
// names none, the freedesktop theme scripts/setup installs); where the theme has no such icon, the
// initials of its caption drawn on a colour of its own.
QIcon CommandIcon(std::uint32_t command, QStringView caption, const QString& iconName);

}  // namespace varnel
