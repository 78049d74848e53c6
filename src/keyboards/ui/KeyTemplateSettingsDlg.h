// "Key Template Settings" on screen over a KeyTemplateSettingsForm (keyboards/edit): for each level
// the function box (1094, 1096), the data edit (1095, 1097) or for function 29 the unit box (1070,
// 1071), "Select..." (3, 4), the description (1038, 1039) and "Copy ->" (5, 6); the texts (1153,
// 1154) with their justification (1147 to 1149, 1150 to 1152), "Color..." (1142, 1007) and
// "Font..." (1225, 1008); "Split key text" (1145), "Draw split line?" (1155), "Double key" (1001)
// with "Right-side" (1002) and "Below" (1003); and the preview (1146), the key drawn at its size on
// the sheet as the keysheet prints it. OK lets the form check the data; a refusal keeps the dialog
// open on the level's data edit.
//
// "Color..." (and "Text Color...", the font dialog having no colour) offers the palette the caller
// hands as its custom colours and writes them back when the colour dialog closes with OK.
#pragma once

#include "keyboards/edit/KeyTemplateSettingsForm.h"
#include "platform/CodePage.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace varnel {

class CKeyTemplateSettingsDlg final : public QDialog {
    Q_OBJECT
public:
    using Palette = std::array<std::uint32_t, 16>;
    using Level = KeyTemplateSettingsForm::Level;

    CKeyTemplateSettingsDlg(KeyTemplateSettingsForm& form, Palette& palette, CodePage codePage,
                            QWidget* parent = nullptr);

    void accept() override;

private:
    struct LevelControls {
        QComboBox* function = nullptr;
        QLineEdit* data = nullptr;
        QComboBox* units = nullptr;
        QPushButton* select = nullptr;
        QLabel* description = nullptr;
        QPushButton* copy = nullptr;
        QPlainTextEdit* text = nullptr;
        std::array<QRadioButton*, 3> justification{};
        QPushButton* color = nullptr;
        QPushButton* font = nullptr;
        QPushButton* textColor = nullptr;
    };

    QWidget* MakePreset(Level level, const char* title, const std::array<const char*, 6>& ids);
    QWidget* MakeFace(Level level, const char* title, const std::array<const char*, 6>& ids);
    void ShowState();
    void ShowText(Level level);
    // The colour dialog on `current` with the palette as its custom colours; none after Cancel.
    std::optional<std::uint32_t> PickColor(std::uint32_t current);
    void ChooseColor(Level level);
    void ChooseTextColor(Level level);
    void ChooseFont(Level level);
    void TextEdited(Level level);

    KeyTemplateSettingsForm& m_form;
    Palette& m_palette;
    CodePage m_codePage;
    std::array<LevelControls, 2> m_levels;
    QCheckBox* m_split = nullptr;
    QCheckBox* m_drawSplit = nullptr;
    QCheckBox* m_doubleKey = nullptr;
    QRadioButton* m_right = nullptr;
    QRadioButton* m_below = nullptr;
    QWidget* m_preview = nullptr;
};

}  // namespace varnel
