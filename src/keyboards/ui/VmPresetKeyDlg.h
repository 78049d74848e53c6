// The VM preset key dialog over VmPresetKeyForm: "Edit Preset Key" (dialog 327) for a key, "Edit
// Default Key Settings" (dialog 332) for the default key, which has only its four boxes. Controls by
// their ids: "Background\nColor" 1238 and "Text\nColor" 1239 (each colour with its swatch), "Key
// Size" 1240, "Key Type" 1094, "Key Data" 1243 with "Select..." 3, or the category box 1095 for a
// Group key, the data's name 1348, "Key Text" 1170 in a fixed-pitch font over its column ruler 1262
// with "Copy Text" 1249, "Image ID" 1244 with "Edit Images..." 1255 and the preview 1253, "Font"
// 1241, and the text area's "Chars/line" 1260 and "Max. lines" 1261.
#pragma once

#include "keyboards/edit/VmPresetKeyForm.h"
#include "platform/CodePage.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varnel {

class CVmPresetKeyDlg final : public QDialog {
    Q_OBJECT
public:
    CVmPresetKeyDlg(VmPresetKeyForm& form, CodePage codePage, QWidget* parent = nullptr);

    void accept() override;

private:
    QComboBox* AddBox(const char* id, const std::vector<std::string>& entries);
    // Every control again from the form.
    void Refresh();

    VmPresetKeyForm& m_form;
    CodePage m_codePage;
    QComboBox* m_background;
    QComboBox* m_textColour;
    QComboBox* m_size;
    QComboBox* m_font;
    QComboBox* m_type = nullptr;
    QLineEdit* m_data = nullptr;
    QPushButton* m_select = nullptr;
    QComboBox* m_category = nullptr;
    QLabel* m_dataName = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_image = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_charsPerLine = nullptr;
    QLabel* m_maxLines = nullptr;
};

}  // namespace varnel
