// The text viewer of the program with windows. The desktop's viewer shows a file where the user chose
// one (VARNEL_VIEWER) or a desktop session runs; where it shows nothing, or there is none, the file
// shows in a read-only window of the program's own ("textFileWindow", titled with the file's name), so
// that the user always gets to read it. Only a file that cannot be read is an error.
#pragma once

#include "platform/CodePage.h"
#include "platform/TextViewer.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace varnel {

class QtTextViewer final : public ITextViewer {
public:
    // The windows stay over `owner`, or over the modal dialog up when a file is shown, whose user can
    // then read it while the dialog stays up. The files are in the store's code page, `codePage`.
    QtTextViewer(QWidget* owner, std::function<CodePage()> codePage);  // installs itself
    ~QtTextViewer() override;                                          // puts back the viewer it replaced
    QtTextViewer(const QtTextViewer&) = delete;
    QtTextViewer& operator=(const QtTextViewer&) = delete;

    // Shows the file from any thread; the window already showing it is filled again and brought forward.
    Result<void> Show(const std::string& path) override;

private:
    Result<void> ShowInWindow(const std::string& path) const;

    QPointer<QWidget> m_owner;
    std::function<CodePage()> m_codePage;
    ITextViewer* m_previous;
};

}  // namespace varnel
