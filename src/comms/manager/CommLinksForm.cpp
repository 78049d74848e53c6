/*
 * Backs the list of scale links: one row per link, with Add, Edit and Delete enabled by the
 * selection and the setup rights, and the changes made on the shared CIdEnqLinkList. Add asks for
 * the kind of scale, numbers and builds a link with its default scale, runs the link's settings,
 * and only then adds it. Edit runs the selected link's settings; Delete confirms first and
 * unassigns the link from departments. The scale numbers in use are gathered at construction,
 * grown as links are added, and passed to each settings dialog.
 */
#include "comms/manager/CommLinksForm.h"

#include "comms/dialogs/CommsDialogs.h"
#include "comms/idenq/IdEnqComLink.h"
#include "comms/idenq/IdEnqMessages.h"
#include "comms/idenq/IdEnqSocketLink.h"
#include "comms/manager/IdEnqLinkList.h"
#include "comms/manager/NewScaleForm.h"
#include "comms/sorrel/SorrelSocketLink.h"
#include "platform/EntryCommands.h"
#include "platform/TextFormat.h"
#include "platform/UserPrompt.h"
#include "settings/MasterScaleList.h"
#include "settings/SettingsMessages.h"

#include <algorithm>
#include <set>

namespace varnel {
namespace {

constexpr std::uint16_t kMasterTcpPort = 3001;
// The setup rights checked: 2 to add a link, 4 to delete one; editing needs no right.
constexpr std::uint8_t kRightUpdate = 2;
constexpr std::uint8_t kRightDelete = 4;

struct BlockModel {
    std::uint16_t family;
    std::uint16_t port;
};

// The family and port of a new block link's scale, by the default family.
BlockModel BlockModelOf(std::uint16_t defaultFamily)
{
    // Families 6, 8, 9, 11 and 12 keep their own with a port each; any other default family, 7 for
    // example, becomes family 10 on port 4031.
    switch (defaultFamily) {
    case 6: return {6, 50021};
    case 8: return {8, 50031};
    case 9: return {9, 5041};
    case 11: return {11, 6051};
    case 12: return {12, 7061};
    default: return {10, 4031};
    }
}

std::string AddressName(const NewScaleForm::Address& address)
{
    return FormatText("%d.%d.%d.%d", int{address[0]}, int{address[1]}, int{address[2]}, int{address[3]});
}

}  // namespace

CommLinksForm::CommLinksForm(CIdEnqLinkList& links, const LinkSetupContext& context)
    : m_links(links), m_context(context)
{
    for (const auto& link : links.GetLinks())
        for (const auto& scale : link->m_scales) MarkScaleNumber(m_scaleNumbers, scale->m_scaleNo);
    // The first link starts selected when there is one.
    if (!links.GetLinks().empty()) m_selection = 0;
}

std::vector<std::string> CommLinksForm::GetRows() const
{
    std::vector<std::string> rows;
    for (const auto& link : m_links.GetLinks()) rows.push_back(link->GetStatusText(m_context.Setup()));
    return rows;
}

void CommLinksForm::Select(std::optional<std::size_t> row)
{
    // A row past the end clears the selection rather than keeping a stale index.
    m_selection = row && *row < m_links.GetLinks().size() ? row : std::nullopt;
}

bool CommLinksForm::IsAddEnabled() const { return m_context.HasSetupRight(kRightUpdate); }
bool CommLinksForm::IsEditEnabled() const { return EntryCommandTarget(m_selection).has_value(); }
bool CommLinksForm::IsDeleteEnabled() const { return LinkToDelete().has_value(); }

std::optional<std::size_t> CommLinksForm::LinkToDelete() const
{
    return EntryCommandTarget(m_selection, m_context.HasSetupRight(kRightDelete));
}

std::string CommLinksForm::GetCloseText() const
{
    // Once anything changed, the button reads the Close message's text.
    return m_changed ? std::string(GetMessageText(kMsgClose)) : "Cancel";
}

std::optional<std::uint16_t> CommLinksForm::NextLinkNumber(const CIdEnqLinkList& links)
{
    std::set<std::uint16_t> used;
    for (const auto& link : links.GetLinks()) used.insert(link->m_linkId);
    // The next number is one above the highest in use: ids {1, 2, 5} give 6. Only when 65535 is
    // taken is the lowest free number from 1 searched: {3, 65535} give 1. The answer is none when
    // all 65535 are used; 0 is never handed out.
    if (used.empty()) return 1;
    if (*used.rbegin() < 65535) return static_cast<std::uint16_t>(*used.rbegin() + 1);
    for (std::uint32_t number = 1; number <= 65535; ++number)
        if (!used.contains(static_cast<std::uint16_t>(number))) return static_cast<std::uint16_t>(number);
    return std::nullopt;
}

std::unique_ptr<CIdEnqLink> CommLinksForm::MakeLink(const NewScaleForm& choice, std::uint16_t linkNo) const
{
    const CGeneralSetup& setup = m_context.Setup();
    const std::uint16_t defaultFamily = setup.m_defaultScaleFamily;
    // With daisy chaining off, each new link gets its own scale; a network TCP link gets one
    // regardless.
    const bool oneScalePerLink = setup.m_daisyChainedComms == 0;
    std::unique_ptr<CIdEnqLink> link;
    bool withScale = oneScalePerLink;
    auto scale = std::make_unique<CLinkScale>();
    switch (choice.GetKind()) {
    case NewScaleForm::Kind::HbkuSerial:
    case NewScaleForm::Kind::MasterSerial: {
        const bool hbku = choice.GetKind() == NewScaleForm::Kind::HbkuSerial;
        auto serial = std::make_unique<CIdEnqComLink>();
        serial->m_portName = choice.GetPort();
        serial->m_name = FormatText(hbku ? "HBKU (%s)" : "Master Scale (%s)", serial->m_portName.c_str());
        // HBKU keeps default family 1 or 3, else 1; a master scale keeps 2, 4 or 5, else 0.
        if (hbku)
            scale->m_scaleType = defaultFamily == 1 || defaultFamily == 3 ? defaultFamily : 1;
        else
            scale->m_scaleType = defaultFamily == 2 || defaultFamily == 4 || defaultFamily == 5 ? defaultFamily : 0;
        link = std::move(serial);
        break;
    }
    case NewScaleForm::Kind::MasterTcp: {
        auto socket = std::make_unique<CIdEnqSocketLink>();
        socket->m_address = choice.GetAddress();
        socket->m_port = kMasterTcpPort;
        socket->m_name = AddressName(socket->m_address);
        scale->m_scaleType = defaultFamily == 2 || defaultFamily == 4 || defaultFamily == 5 ? defaultFamily : 0;
        link = std::move(socket);
        break;
    }
    case NewScaleForm::Kind::NetworkTcp: {
        auto block = std::make_unique<CSorrelSocketLink>();
        block->m_address = choice.GetAddress();
        block->m_name = AddressName(block->m_address);
        const BlockModel model = BlockModelOf(defaultFamily);
        block->m_port = model.port;
        scale->m_scaleType = model.family;
        // Only a family 6 block link in the Philippine or Taiwanese market gets m_message28 set.
        if (model.family == 6 && (setup.m_market == MarketPhilippines || setup.m_market == MarketTaiwan))
            scale->m_message28 = 1;
        withScale = true;
        link = std::move(block);
        break;
    }
    }
    link->m_linkId = linkNo;
    link->m_enabled = true;
    // New links start enabled, with logging on.
    link->m_logging = true;
    // Joined with '/': the trace file sits in the scale data directory under the link's name.
    link->m_logFile = m_context.scaleDataDirectory + "/" + link->m_name + ".txt";
    if (withScale) {
        scale->m_name = link->m_name;
        // The default scale takes the link's number as its scale number.
        scale->m_scaleNo = linkNo;
        scale->m_enabled = true;
        link->m_scales.push_back(std::move(scale));
    }
    return link;
}

bool CommLinksForm::RunSettings(CIdEnqLink& link)
{
    LinkSetupContext context = m_context;
    // A copy of the context is changed, so m_context is untouched. Unless the skip setting is
    // exactly 1, the address check compares against every other link; the edited link is excluded,
    // so it can keep its own address.
    if (m_context.Setup().m_skipDuplicateIpCheck != 1) {
        context.addressInUse = [this, &link](const std::array<std::uint16_t, 4>& address) {
            return std::ranges::any_of(m_links.GetLinks(), [&](const auto& other) {
                return other.get() != &link && other->IsSameAddress(address);
            });
        };
    }
    return link.EditSettings(context, m_scaleNumbers);
}

bool CommLinksForm::Add()
{
    if (m_links.GetLinks().size() >= kMaxLinks) {
        (void)ShowMessage(kMsgTooManyLinks, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    NewScaleForm choice(m_context.Setup().m_defaultScaleFamily);
    ICommsDialogs* dialogs = GetCommsDialogs();
    if (!dialogs || !dialogs->RunNewScale(choice)) return false;
    const std::optional<std::uint16_t> linkNo = NextLinkNumber(m_links);
    // With no number free, Add ends without a message.
    if (!linkNo) return false;
    std::unique_ptr<CIdEnqLink> link = MakeLink(choice, *linkNo);
    // Settings that are not confirmed discard the new link: nothing is added and no numbers are
    // marked.
    if (!RunSettings(*link)) return false;
    // Numbers are marked only after the settings returned true, so they are the ones the settings
    // left.
    for (const auto& scale : link->m_scales) MarkScaleNumber(m_scaleNumbers, scale->m_scaleNo);
    m_links.Add(std::move(link));
    m_selection = m_links.GetLinks().size() - 1;
    m_changed = true;
    return true;
}

bool CommLinksForm::Edit()
{
    const std::optional<std::size_t> row = EntryCommandTarget(m_selection);
    if (!row || !RunSettings(*m_links.GetLinks()[*row])) return false;
    m_changed = true;
    return true;
}

bool CommLinksForm::Delete()
{
    const std::optional<std::size_t> row = LinkToDelete();
    if (!row) return false;
    if (ShowMessage(kMsgDeleteLink, MessageButtons::OkCancel, MessageIcon::Question) != MessageAnswer::Ok) return false;
    const std::uint16_t linkNo = m_links.GetLinks()[*row]->m_linkId;
    // A link assigned to departments needs a second confirmation; cancelling it leaves both the
    // departments and the links unchanged.
    if (m_context.departments && m_context.departments->IsLinkAssigned(linkNo)) {
        if (ShowMessage(kMsgLinkUsedByDepartments, MessageButtons::OkCancel, MessageIcon::Warning) != MessageAnswer::Ok)
            return false;
        m_context.departments->RemoveLink(linkNo);
    }
    (void)m_links.RemoveLink(linkNo);
    const std::size_t left = m_links.GetLinks().size();
    // The selection stays on the same row, moves back to the new last row when the last one was
    // deleted, and clears when no link is left.
    if (left == 0)
        m_selection.reset();
    else if (*row >= left)
        m_selection = left - 1;
    m_changed = true;
    return true;
}

}  // namespace varnel
