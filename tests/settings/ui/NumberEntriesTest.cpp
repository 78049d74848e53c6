// The number edits of the settings entry dialogs: a number pasted past the digits an edit is typed in
// shows whole, and OK refuses it with the range message, where the edit used to cut it unseen.
#include "../SettingsListSite.h"
#include "settings/ui/EditDeptCodeDlgs.h"
#include "settings/ui/EditOperatorDlgs.h"
#include "settings/ui/EditPriceZoneDlgs.h"
#include "support/ui/GuiTest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel {
namespace {

class NumberEntriesTest : public test::GuiTest, public test::SettingsListSite {
protected:
    NumberEntriesTest() { m_frame.m_setup.m_defaultScaleFamily = 10; }  // the logoff timer is on
};

TEST_F(NumberEntriesTest, ANumberPastedPastItsEditShowsWholeAndOkRefusesIt)
{
    // Each case opens its dialog on a form of its own, as the lists do.
    const DeptCodeDisplay twoDigits{false, 2, 2};
    COperator anna;
    anna.m_id = 5;
    anna.m_name = "Anna";
    const OperatorEntrySite operatorSite = OperatorEntrySite::Of(m_frame.m_setup, false, m_frame.m_scaleFonts, {});
    std::optional<EditDeptCodeForm> deptCode;
    std::optional<EditGroupCodeForm> groupCode;
    std::optional<EditOperatorForm> op;
    std::optional<EditPriceZoneForm> zone;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QDialog>()> open;
        const char* edit;
        const char* number;
        std::string message;
    };
    const auto dept = [&] {
        return std::make_unique<CEditDeptCodeDlg>(deptCode.emplace(m_frame, twoDigits, CharRule{}), CodePage::Western);
    };
    const auto group = [&] {
        return std::make_unique<CEditGroupCodeDlg>(groupCode.emplace(twoDigits, CharRule{}), CodePage::Western);
    };
    const auto oper = [&] {
        return std::make_unique<CEditOperatorDlg>(op.emplace(operatorSite, anna), CodePage::Western);
    };
    const auto priceZone = [&] {
        return std::make_unique<CEditPriceZoneDlg>(zone.emplace(3, "City", CharRule{}), CodePage::Western);
    };
    // Each number has one digit more than its edit is typed in.
    const Case cases[] = {
        {"department PLU From", dept, "from", "1000000", "Please enter an integer between 1 and 999999."},
        {"department PLU To", dept, "to", "1234567", "Please enter an integer between 1 and 999999."},
        {"department code of two digits", dept, "code", "123", "Please enter an integer between 0 and 99."},
        {"group code of two digits", group, "code", "100", "Please enter an integer between 0 and 99."},
        {"operator ID", oper, "operatorId", "100", "Please enter an integer between 1 and 99."},
        {"logoff timer", oper, "logoffTimer", "600", "Please enter an integer between 0 and 60."},
        {"price zone ID", priceZone, "zoneId", "10000", "Please enter an integer between 1 and 9999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompt.m_texts.clear();
        const std::unique_ptr<QDialog> dialog = c.open();
        dialog->show();
        test::ExpectNumberTooLongRefusedWhole(*dialog, c.edit, c.number);
        EXPECT_EQ(m_prompt.m_texts, std::vector<std::string>{c.message});
    }
}

}  // namespace
}  // namespace varnel
