// Finds what a store user could not read in a shown window: a label, button, check box, radio button,
// group box title, tab, edit, combo box, list column title or list entry whose text is wider (or a
// label taller) than the room its widget gives it, so that it shows clipped, elided or behind a scroll
// bar; a tool bar or menu bar that hides items behind its extension button; a menu too small for its
// items; and controls side by side that cover each other. Each text is measured in its widget's own font and style.
//
//   dialog.show();
//   EXPECT_THAT(test::CutTexts(dialog), ::testing::IsEmpty());
#pragma once

#include <QFont>

#include <string>
#include <vector>

class QWidget;

namespace varnel::test {

// One line per fault: the widget's class and object name, its text, and how many pixels it lacks (or
// how far two controls overlap). Widgets hidden in the window are left out, and so are the entries of
// a list that elides none (its texts run on, to be scrolled to) and the rows scrolled out of sight.
std::vector<std::string> CutTexts(const QWidget& window);

// The application font at `points` points while it lives, for windows made in a larger font than the
// default, as a store's desktop may set it.
class ApplicationFontSize {
public:
    explicit ApplicationFontSize(double points);
    ~ApplicationFontSize();
    ApplicationFontSize(const ApplicationFontSize&) = delete;
    ApplicationFontSize& operator=(const ApplicationFontSize&) = delete;

private:
    QFont m_previous;
};

}  // namespace varnel::test
