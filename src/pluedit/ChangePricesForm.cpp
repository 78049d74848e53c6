// What the "Change Prices" dialogs share.
#include "pluedit/ChangePricesForm.h"

#include "db/plu/PluDefTb.h"
#include "db/plu/PluFieldAccess.h"
#include "db/site/FieldValueRange.h"
#include "db/store/StoreFailure.h"
#include "db/text/PriceText.h"
#include "platform/UserPrompt.h"
#include "pluedit/PluEditMessages.h"

namespace varnel {

// Field numbers from 1200 up are looked up only in the RuxPrice map; lower numbers are looked up
// among the PLU field definitions. For example, 1004 goes to the PLU definitions and 1201 to
// RuxPrice. Without a definition, the default AmountField is returned.
AmountField AmountField::Of(std::uint16_t fieldNo, const FieldDefSet& fields)
{
    constexpr std::uint16_t kFirstRuxPriceField = 1200;
    const CLabProp* definition = fieldNo >= kFirstRuxPriceField
                                     ? FindFieldDef(fieldNo, fields.Map(FieldDefMap::RuxPrice))
                                     : FindPluFieldDefAny(fieldNo, fields);
    if (!definition) return {};
    return {GetFieldDecimals(fieldNo, fields), definition->m_width, FieldValueRange::Of(*definition)};
}

// There are three outcomes: text that is no number, a number too large for 32 bits, and a price. A
// price is then checked against the range, except when it equals `shown`. So a stored value that
// is already outside the range can be left untouched without a refusal.
TypedAmount AmountField::Read(std::string_view text, std::uint16_t amountDecimals, std::int64_t shown) const
{
    std::int32_t value = 0;
    switch (ReadPrice(text, amountDecimals, '.', value)) {
    case PriceReading::NoPrice: return {0, kMsgNotNumeric};
    case PriceReading::TooLarge: return {0, kMsgValueOutOfRange};
    case PriceReading::Price: break;
    }
    return {value, value == shown || range.Holds(value) ? MessageId{0} : kMsgValueOutOfRange};
}

ChangePricesForm::ChangePricesForm(ChangePricesSite site) : m_site(std::move(site)) {}

AmountField ChangePricesForm::AmountFieldOf(std::uint16_t fieldNo) const
{
    return AmountField::Of(fieldNo, m_site.plus.GetRoles().Fields());
}

std::uint16_t ChangePricesForm::PriceDecimals(std::uint16_t fieldDecimals, std::uint8_t salesMode,
                                              std::uint8_t markdownFlag) const
{
    return GetPriceDecimals(fieldDecimals, IsMarkdown(), salesMode, markdownFlag,
                            PriceDecimalRulesOf(m_site.plus.GetRoles().Setup()));
}

// Empty while no PLU is shown, because 0 stands for none.
std::string ChangePricesForm::GetPluText() const { return m_current != 0 ? std::to_string(m_current) : std::string(); }

bool ChangePricesForm::CanNext() const { return m_current != 0 && NextPlu(m_current).has_value(); }

bool ChangePricesForm::CanPrev() const { return m_current != 0 && PrevPlu(m_current).has_value(); }

// The start PLU is shown only when it exists and is not 0. Otherwise the first PLU after it is
// shown; a start of 0 gives the first PLU from 1 up. When there is none, Show(nullptr) blanks the
// dialog and m_current stays 0.
void ChangePricesForm::OnInitDialog()
{
    if (m_site.plus.FindRecord(m_site.startPlu) && m_site.startPlu != 0)
        ShowPlu(m_site.startPlu);
    else if (const std::optional<std::uint32_t> next = NextPlu(m_site.startPlu))
        ShowPlu(*next);
    else
        Show(nullptr);
}

// The && short-circuit keeps the dialog on the current PLU when Apply refuses. MoveTo returns
// false when there is no next PLU.
bool ChangePricesForm::OnNext() { return Apply() && MoveTo(NextPlu(m_current)); }

bool ChangePricesForm::OnPrev() { return Apply() && m_current != 0 && MoveTo(PrevPlu(m_current)); }

// The picker opens at the PLU after the current one. A PLU it returns is re-checked with
// FindRecord, because it may no longer exist.
bool ChangePricesForm::OnSelect()
{
    if (!Apply() || !m_site.pickPlu) return false;
    const std::uint32_t initial = NextPlu(m_current).value_or(m_current);
    const std::optional<std::uint32_t> picked = m_site.pickPlu(initial);
    return picked && m_site.plus.FindRecord(*picked) && MoveTo(picked);
}

bool ChangePricesForm::MoveTo(std::optional<std::uint32_t> pluNumber)
{
    if (!pluNumber) return false;
    ShowPlu(*pluNumber);
    return true;
}

// m_current is set even when the record cannot be read; Show then gets null. The name is cut to
// kNameChars (30) characters. The focus is reset to the first amount, which a later refusal may
// move.
void ChangePricesForm::ShowPlu(std::uint32_t pluNumber)
{
    m_current = pluNumber;
    const auto* row = dynamic_cast<const CPluDefRec*>(m_site.plus.GetRecord(pluNumber));
    m_name = row ? std::string(row->Get(PluCol::Name).substr(0, kNameChars)) : std::string();
    m_focus = FirstAmount();
    Show(row);
}

// The row is fetched again on each call rather than cached, because the table may change while the
// dialog is open. The dynamic_cast yields null for a record that is not a CPluDefRec.
const CPluDefRec* ChangePricesForm::CurrentRow() const
{
    return m_current != 0 ? dynamic_cast<const CPluDefRec*>(m_site.plus.GetRecord(m_current)) : nullptr;
}

// The build lock is held only for the GetZonePlu call and is released when the copy is returned.
CPluDefRec ChangePricesForm::ZoneView(const CPluDefRec& row, std::uint16_t zone) const
{
    const BuildLock lock = m_site.plus.LockRecordBuild();
    return m_site.plus.GetZonePlu(lock, row, zone);
}

// Callers treat true as success, so the PLU is left unchanged while navigation still proceeds.
bool ChangePricesForm::IsBeingEdited(std::uint32_t pluNumber) const
{
    if (!m_site.isBeingEdited || !m_site.isBeingEdited(pluNumber)) return false;
    ShowMessage(kMsgPluBeingEdited);
    return true;
}

// For example, with 0 decimals the limit is 100, so 99 passes and 100 is refused. With 1 decimal
// the limit is 1000, so 999 (99.9) passes. A flag that is not a percentage is not limited here.
bool ChangePricesForm::CheckPercentage(std::uint8_t markdownFlag, std::int32_t amount, std::uint16_t decimals,
                                       int focus)
{
    if (!IsPercentMarkdown(markdownFlag, Site().plus.GetRoles().Setup().m_defaultScaleFamily)) return true;
    const std::int32_t limit = decimals == 0 ? 100 : 1000;
    return amount < limit || Refuse(focus, kMsgPercentTooHigh);
}

// The refusal helpers always return false, so callers can write `return Refuse(...)` in one step.
bool ChangePricesForm::Refuse(int focus, MessageId message)
{
    ShowMessage(message);
    m_focus = focus;
    return false;
}

bool ChangePricesForm::RefuseStoreFailure(int focus)
{
    ShowStoreFailure(m_site.plus);
    m_focus = focus;
    return false;
}

bool ChangePricesForm::RefuseAmount(int focus, const AmountField& field, MessageId refusal)
{
    // Only an out-of-range refusal shows the field's range. Any other message is shown as it is.
    if (refusal != kMsgValueOutOfRange) return Refuse(focus, refusal);
    field.range.ShowRefusal();
    m_focus = focus;
    return false;
}

void ChangePricesForm::ChangeDone(const CPluDefRec& row) const
{
    m_site.plus.GetRoles().log.WriteToPluUpdateLog(row);
    if (m_site.updateViews) m_site.updateViews();
}

// The UINT32_MAX guard keeps pluNumber + 1 from wrapping to 0.
std::optional<std::uint32_t> ChangePricesForm::NextPlu(std::uint32_t pluNumber) const
{
    return pluNumber == UINT32_MAX ? std::nullopt : PluAtOrAbove(pluNumber + 1);
}

// The 0 guard keeps pluNumber - 1 from wrapping to UINT32_MAX.
std::optional<std::uint32_t> ChangePricesForm::PrevPlu(std::uint32_t pluNumber) const
{
    return pluNumber == 0 ? std::nullopt : PluAtOrBelow(pluNumber - 1);
}

// The cursor starts at the number itself. The result is the key of the record the peek returns, or
// none when it returns null.
std::optional<std::uint32_t> ChangePricesForm::PluAtOrAbove(std::uint32_t pluNumber) const
{
    KeyCursor cursor = pluNumber;
    const CDBRecord* row = m_site.plus.PeekNextRecord(cursor);
    return row ? std::optional<std::uint32_t>(row->GetKey()) : std::nullopt;
}

std::optional<std::uint32_t> ChangePricesForm::PluAtOrBelow(std::uint32_t pluNumber) const
{
    KeyCursor cursor = pluNumber;
    const CDBRecord* row = m_site.plus.PeekPrevRecord(cursor);
    return row ? std::optional<std::uint32_t>(row->GetKey()) : std::nullopt;
}

}  // namespace varnel
