// "Specify Keyboard Type" on screen: the question and the two answers of the form
// (keyboards/SpecifyKbdTypeForm.h) as buttons 1099 and 1100; either closes with OK and leaves its
// system type in GetSysType. Cancel closes without an answer.
#pragma once

#include "keyboards/SpecifyKbdTypeForm.h"

#include <QDialog>

#include <cstdint>

namespace varnel {

class CSpecifyKbdTypeDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CSpecifyKbdTypeDlg(const SpecifyKbdTypeForm& form, QWidget* parent = nullptr);

    // The system type of the button pressed; 0 until one is.
    std::uint16_t GetSysType() const { return m_sysType; }

private:
    std::uint16_t m_sysType = 0;
};

}  // namespace varnel
