// A read-only document in a window of its own over one of the program's windows: the user's guide, a
// text file. It stays above its owner and goes with it.
#pragma once

class QPlainTextEdit;
class QString;
class QTextEdit;
class QWidget;

namespace varnel {

// Makes `view`, a child of its owner, such a window titled `title`: its text kept two characters from
// the edges, the window sized for about 110 characters by 40 lines of its font. Esc closes it; Ctrl+Home
// and Ctrl+End go to the document's start and end; Find (Ctrl+F) asks for a text and selects its next
// place, Find Next (F3) finds the same text again, both going on from the top past the end.
void MakeDocumentWindow(QTextEdit& view, const QString& title);
void MakeDocumentWindow(QPlainTextEdit& view, const QString& title);

// Puts the cursor at the start of the document and scrolls to its top.
void ShowDocumentStart(QTextEdit& view);

// Shows the window, again where it was, and brings it to the front.
void BringDocumentWindowForward(QWidget& window);

}  // namespace varnel
