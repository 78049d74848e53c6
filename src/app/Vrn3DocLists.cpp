// The document's services over the PLU table: the send files of the outside maker's scales.
#include "app/Vrn3Doc.h"

#include "db/plu/PluDefTb.h"
#include "db/records/OrlanSendFile.h"
#include "db/site/MainFrame.h"

namespace varnel {
namespace {

// The open database's PLU table; none while no database is open.
CPluDefTb* OpenPlus(const CVrn3Doc& document) { return document.IsDatabaseOpen() ? document.GetPluTable() : nullptr; }

// The send file's runs reach the site through the main frame, as the document's other commands do.
OrlanSendSite FrameOrlanSite()
{
    const ISiteRules& rules = FrameSiteRules();
    return {rules.GetScaleDataDirectory(), rules.GetTextRules().chars, FrameEventLog()};
}

}  // namespace

MessageId CVrn3Doc::SendOrlanPlus(std::uint32_t from, std::uint32_t to, bool showErrors)
{
    CPluDefTb* plus = OpenPlus(*this);
    return plus == nullptr ? 0 : OrlanSendRange(FrameOrlanSite(), *plus, from, to, showErrors, m_fs);
}

MessageId CVrn3Doc::SendAllOrlanPlus()
{
    const CPluDefTb* plus = OpenPlus(*this);
    return plus == nullptr ? 0 : SendOrlanPlus(0, plus->GetHighestKey(), true);
}

MessageId CVrn3Doc::SendOrlanChanges(bool showErrors)
{
    CPluDefTb* plus = OpenPlus(*this);
    return plus == nullptr ? 0 : OrlanSendChanges(FrameOrlanSite(), *plus, showErrors, m_fs);
}

bool CVrn3Doc::HasOrlanChanges() const
{
    const CPluDefTb* plus = OpenPlus(*this);
    return plus != nullptr && !plus->GetRememberedPlus().empty();
}

}  // namespace varnel
