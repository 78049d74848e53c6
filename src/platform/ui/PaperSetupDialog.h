// "Print Setup" where the prints go to PDF files, no printer of the system's taking them: the paper
// size and its orientation. Qt's page setup dialog serves a native printer only, so this one stands
// in for it. The prints lay out their own margins on the whole sheet, so none are asked.
#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

#include <vector>

class QButtonGroup;
class QComboBox;

namespace varnel {

class PaperSetupDialog final : public QDialog {
    Q_OBJECT
public:
    // Opens on `page`, whose size is offered even when it is none of the usual ones.
    explicit PaperSetupDialog(const QPageLayout& page, QWidget* parent = nullptr);

    // The paper chosen, the whole sheet.
    QPageLayout ChosenPage() const;

private:
    std::vector<QPageSize> m_sizes;  // in the order the size list shows them
    QComboBox* m_size;
    QButtonGroup* m_orientation;
};

}  // namespace varnel
