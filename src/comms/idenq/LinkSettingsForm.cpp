/*
 * Holds the editable state of a link setup dialog and checks what the user types or picks. The
 * constructor used fixes what is edited: the link alone, the link with one scale's fields and
 * filters, or the link with a list of scales copied through CopySettings, so that edits touch only
 * those copies. Number fields go through the range checks in SetNumber. Scale-type rows map to
 * families one way for the block TCP shape and another way for the rest. Accept runs the final
 * checks, and the numbers of added scales are marked in the shared number map at once.
 */
#include "comms/idenq/LinkSettingsForm.h"

#include "comms/idenq/IdEnqMessages.h"
#include "comms/idenq/LinkScale.h"
#include "platform/NumberEntry.h"
#include "platform/SerialPortChoices.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/MasterScaleList.h"
#include "settings/SettingsMessages.h"

#include <algorithm>
#include <cctype>

namespace varnel {

LinkSettingsForm::LinkSettingsForm(Shape shape, const LinkSetupContext& context, LinkFields link)
    : m_shape(shape), m_context(context), m_link(std::move(link)), m_priceZones(MakePriceZoneChoices(context.priceZones))
{
}

LinkSettingsForm::LinkSettingsForm(Shape shape, const LinkSetupContext& context, LinkFields link, const CLinkScale& scale)
    : LinkSettingsForm(shape, context, std::move(link))
{
    m_scale = LinkScaleFields::Of(scale);
    m_filters.emplace(scale.m_filters, context.database);
}

LinkSettingsForm::LinkSettingsForm(Shape shape, const LinkSetupContext& context, LinkFields link,
                                   const std::vector<std::unique_ptr<CLinkScale>>& scales, ScaleNumberMap& scaleNumbers)
    : LinkSettingsForm(shape, context, std::move(link))
{
    m_scaleNumbers = &scaleNumbers;
    for (const auto& scale : scales) {
        auto copy = std::make_unique<CLinkScale>();
        copy->CopySettings(*scale);
        m_scales.push_back(std::move(copy));
    }
    // The first scale starts selected, so EditScale and DeleteScale have a row to act on.
    if (!m_scales.empty()) m_scaleSelection = 0;
}

std::string LinkSettingsForm::GetTitle() const
{
    return IsTcp() ? "Scales Comms Link (TCP/IP)" : "Scales Comms Link (Serial Port)";
}

std::uint32_t LinkSettingsForm::HighestOf(Number field)
{
    switch (field) {
    case Number::Octet1:
    case Number::Octet2:
    case Number::Octet3:
    case Number::Octet4: return 255;
    case Number::Port: return 65535;
    case Number::Timeout: return 60;
    // The link keeps the count in 16 bits: a larger one would wrap round to a few records.
    case Number::RecordsPerBlock: return 65535;
    case Number::StoreNo: return 99999;
    }
    return 0;
}

bool LinkSettingsForm::SetNumber(Number field, std::string_view text)
{
    // Records per block must be at least 1, while every other field accepts 0. Text that is not a
    // number in range is refused, and the field keeps its value.
    const std::uint32_t lowest = field == Number::RecordsPerBlock ? 1 : 0;
    const std::optional<std::uint32_t> number = ReadNumberInRange(text, lowest, HighestOf(field));
    if (!number) return false;
    switch (field) {
    case Number::Octet1:
    case Number::Octet2:
    case Number::Octet3:
    case Number::Octet4:
        // The four octet fields are indexed by their distance from Octet1 in the enum, giving
        // address slots 0 to 3.
        m_tcp.address[static_cast<std::size_t>(field) - static_cast<std::size_t>(Number::Octet1)] =
            static_cast<std::uint16_t>(*number);
        break;
    case Number::Port: m_tcp.port = static_cast<std::uint16_t>(*number); break;
    case Number::Timeout: m_tcp.timeout = *number; break;
    case Number::RecordsPerBlock: m_tcp.recordsPerBlock = *number; break;
    case Number::StoreNo: m_scale.storeNo = *number; break;
    }
    return true;
}

bool LinkSettingsForm::ChangeLogFile()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = std::string(GetMessageText(kMsgSelectLogFile));
    request.defaultExtension = "txt";
    request.fileName = m_link.logFile;
    request.filter = "Text files (*.txt) |*.txt|All files (*.*) |*.*||";
    const std::optional<std::string> file = AskFileName(request);
    // A cancelled file dialog leaves the log file as it was.
    if (!file) return false;
    m_link.logFile = *file;
    return true;
}

std::vector<std::string> LinkSettingsForm::GetScaleTypeChoices() const
{
    // Block TCP lists the six network models with no default row; other shapes list the default
    // row and families 0 to 5.
    if (m_shape != Shape::BlockTcp) return ScaleTypeChoices();
    std::vector<std::string> models;
    for (const NetworkModel& model : kNetworkModels) models.emplace_back(model.name);
    return models;
}

std::optional<std::size_t> LinkSettingsForm::GetScaleTypeIndex() const
{
    // Under block TCP, a family that is not among the models gives no row at all.
    if (m_shape == Shape::BlockTcp) return NetworkModelIndex(m_scale.family);
    return ScaleTypeIndex(m_scale.family);
}

void LinkSettingsForm::SelectScaleType(std::optional<std::size_t> index)
{
    if (m_shape != Shape::BlockTcp) {
        // No selection maps to row 0, the default family.
        m_scale.family = FamilyOfScaleTypeIndex(index.value_or(0));
        return;
    }
    // Clearing the block model, or picking a row past the list, sets the default family. Picking a
    // model also loads its default port; for example row 3 sets family 10 and port 4031.
    if (!index || *index >= kNetworkModels.size()) {
        m_scale.family = CLinkScaleSettings::kDefaultFamily;
        return;
    }
    m_scale.family = kNetworkModels[*index].family;
    m_tcp.port = kNetworkModels[*index].port;
}

std::vector<std::string> LinkSettingsForm::PortChoices() { return SerialPortChoices(); }
std::vector<std::string> LinkSettingsForm::BaudRateChoices() { return {"2400", "4800", "9600", "19200", "38400"}; }
std::vector<std::string> LinkSettingsForm::DataBitsChoices() { return {"7", "8", "9"}; }
std::vector<std::string> LinkSettingsForm::ParityChoices() { return {"NONE", "EVEN", "ODD"}; }
std::vector<std::string> LinkSettingsForm::StopBitsChoices() { return {"0", "1", "2"}; }

std::size_t LinkSettingsForm::ParityIndex(std::string_view parity)
{
    // Only the first letter counts, in either case: "even" gives 1, "O" gives 2, and an empty or
    // any other value gives NONE at 0.
    switch (parity.empty() ? 'N' : std::toupper(static_cast<unsigned char>(parity.front()))) {
    case 'E': return 1;
    case 'O': return 2;
    default: return 0;
    }
}

bool LinkSettingsForm::IsMessage28Enabled() const
{
    const std::optional<std::size_t> model = GetScaleTypeIndex();
    // Message 28 is offered only for block models in rows 0 and 1, which are families 6 and 8.
    return m_shape == Shape::BlockTcp && model && *model <= 1;
}

bool LinkSettingsForm::IsTwoColourEnabled() const
{
    const std::optional<std::size_t> model = GetScaleTypeIndex();
    // Two-colour is offered only for block models in rows 2 and 4, which are families 9 and 11.
    return m_shape == Shape::BlockTcp && model && (*model == 2 || *model == 4);
}

bool LinkSettingsForm::ShowsAddOneDay() const
{
    // A form with a scale list shows neither the add-one-day box nor the tare format box.
    if (HasScaleList()) return false;
    return m_shape != Shape::BlockTcp || BlockModelTakesAddedDay(m_scale.family);
}

bool LinkSettingsForm::ShowsTareFormat() const
{
    if (HasScaleList()) return false;
    // Block TCP shows the tare format only for the USA market; other shapes always show it.
    return m_shape != Shape::BlockTcp || m_context.Setup().m_market == MarketUsa;
}

std::vector<std::string> LinkSettingsForm::GetScaleRows() const
{
    std::vector<std::string> rows;
    for (const auto& scale : m_scales) rows.push_back(scale->m_name);
    return rows;
}

void LinkSettingsForm::SelectScale(std::optional<std::size_t> row)
{
    // A row outside the list clears the selection.
    m_scaleSelection = row && *row < m_scales.size() ? row : std::nullopt;
}

bool LinkSettingsForm::AddScale()
{
    // Only the list form, which has a number map, can add scales.
    if (!m_scaleNumbers) return false;
    auto scale = std::make_unique<CLinkScale>();
    // The new scale takes the lowest free number and a name built from it. The number is marked
    // only after the scale dialog returns true, so a cancel leaves the map unchanged.
    scale->m_scaleNo = LowestFreeScaleNumber(*m_scaleNumbers);
    scale->m_name = FormatMessage(kMsgScaleIdName, int{scale->m_scaleNo});
    if (!scale->EditSettings(m_context)) return false;
    MarkScaleNumber(*m_scaleNumbers, scale->m_scaleNo);
    m_scales.push_back(std::move(scale));
    m_scaleSelection = m_scales.size() - 1;
    return true;
}

bool LinkSettingsForm::EditScale()
{
    // This returns false when nothing is selected and otherwise the result of the scale dialog.
    return m_scaleSelection && m_scales[*m_scaleSelection]->EditSettings(m_context);
}

bool LinkSettingsForm::DeleteScale()
{
    if (!m_scaleSelection) return false;
    if (ShowMessage(kMsgDeleteScale, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) return false;
    const std::uint16_t scaleNo = m_scales[*m_scaleSelection]->m_scaleNo;
    // After the first confirmation, a scale assigned to departments needs a second one, and its
    // number is then recorded in m_leaveDepartments.
    if (m_context.departments && m_context.departments->IsScaleAssigned(scaleNo)) {
        if (ShowMessage(kMsgLinkUsedByDepartments, MessageButtons::OkCancel, MessageIcon::Warning) != MessageAnswer::Ok)
            return false;
        m_leaveDepartments.push_back(scaleNo);
    }
    m_scales.erase(m_scales.begin() + static_cast<std::ptrdiff_t>(*m_scaleSelection));
    // After the erase, the selection stays on the same row, moves to the new last row when the
    // last row was removed, or clears when no scale remains.
    if (m_scales.empty())
        m_scaleSelection.reset();
    else if (*m_scaleSelection >= m_scales.size())
        m_scaleSelection = m_scales.size() - 1;
    return true;
}

bool LinkSettingsForm::Accept()
{
    // A list form needs at least one scale, and a TCP link needs an address that the context's
    // check does not report as in use. Each refusal shows its warning and returns false.
    if (HasScaleList() && m_scales.empty()) {
        (void)ShowMessage(kMsgAtLeastOneScale, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    if (IsTcp() && m_context.addressInUse && m_context.addressInUse(m_tcp.address)) {
        (void)ShowMessage(kMsgDuplicateAddress, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // A box the user cannot see stores off: a tick left from another model would add a day unseen.
    if (!HasScaleList() && !ShowsAddOneDay()) m_scale.addOneDay = false;
    return true;
}

}  // namespace varnel
