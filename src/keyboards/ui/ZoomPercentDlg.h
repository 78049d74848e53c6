// "Set Zoom Percentage": the layout editor's custom zoom typed or picked in combo 1000 ("60%" to
// "150%"), shown as the current number. The editor takes the text after OK (KbdViewForm::SetZoomText
// refuses what is outside 25 to 200 and keeps the old zoom).
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;

namespace varnel {

class CZoomPercentDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CZoomPercentDlg(int zoom, QWidget* parent = nullptr);

    QString GetText() const;

private:
    QComboBox* m_zoom = nullptr;
};

}  // namespace varnel
