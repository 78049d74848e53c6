// The general setup editors' settings kept in the general setup file, or put back.
#include "app/GeneralSetupChange.h"

#include "app/MainFrame.h"
#include "app/SetupContents.h"
#include "platform/Archive.h"

#include <cassert>

namespace varnel {
namespace {

// Anything with an archive form: a definition list or a link's stored settings.
template <class Settings>
std::vector<std::uint8_t> Archived(Settings& settings)
{
    // Serializes into a storing archive and returns the bytes written.
    CArchive stored = CArchive::Storing();
    settings.Serialize(stored);
    return stored.TakeBytes();
}

// Reads bytes from Archived back through the same Serialize. The check is only an assert.
template <class Settings>
void LoadArchived(Settings& settings, const std::vector<std::uint8_t>& bytes)
{
    CArchive loaded = CArchive::Loading(bytes);
    settings.Serialize(loaded);
    // What was written a moment ago reads back whole.
    assert(loaded.Ok());
}

// MakeEmpty followed by an archive round trip gives a deep copy of the list's entries.
std::unique_ptr<CSetupDefinitionList> CopyOf(CSetupDefinitionList& list)
{
    std::unique_ptr<CSetupDefinitionList> copy = list.MakeEmpty();
    LoadArchived(*copy, Archived(list));
    return copy;
}

}  // namespace

// Snapshots every setting at construction and registers with the frame, which can then reach it
// through PointAtKept. The Lumen link is kept as its two settings bases.
GeneralSetupChange::GeneralSetupChange(CMainFrame& frame)
    : m_frame(frame), m_priceZones(frame.PriceZones()), m_deptCodes(frame.DeptCodes()),
      m_textImports(CopyOf(frame.TextImports())), m_textExports(CopyOf(frame.TextExports())),
      m_dbImports(CopyOf(frame.DbImports())), m_qd47Settings(Archived(frame.Qd47Link())),
      m_lumenLink(frame.LumenLink()), m_lumenSerial(frame.LumenLink()), m_lineFonts(frame.LineFonts()),
      m_vmKeySetup(frame.VmKeySetup().Get())
{
    frame.ChangeOpened(*this);
}

// Deregisters only after putting back, so the frame's settings are restored before it loses the
// change.
GeneralSetupChange::~GeneralSetupChange()
{
    if (!m_settled) PutBack();
    m_frame.ChangeClosed(*this);
}

// Marked settled before the save, so PointAtKept refuses from here on. A failed save restores the
// snapshot.
bool GeneralSetupChange::Keep()
{
    m_settled = true;
    if (m_frame.SaveGeneralSetup(m_frame.GetGeneralSetupPath())) return true;
    PutBack();
    return false;
}

// The file link is rebuilt from its archived bytes, on the frame's clock and file system. The VM
// key setup is copied into `made`.
bool GeneralSetupChange::PointAtKept(GeneralSetupParts& parts, GeneralSetupContents& made)
{
    if (m_settled) return false;
    parts.priceZones = &m_priceZones;
    parts.deptCodes = &m_deptCodes;
    parts.textImports = m_textImports.get();
    parts.textExports = m_textExports.get();
    parts.dbImports = m_dbImports.get();
    made.qd47Link = std::make_unique<CQd47ComLink>(m_frame.Clock(), m_frame.FileSystem());
    LoadArchived(*made.qd47Link, m_qd47Settings);
    parts.qd47Link = made.qd47Link.get();
    static_cast<LumenLinkSettings&>(made.lumenLink) = m_lumenLink;
    static_cast<LumenSerialSettings&>(made.lumenLink) = m_lumenSerial;
    parts.lumenLink = &made.lumenLink;
    parts.lineFonts = &m_lineFonts;
    made.vmKeySetup = *m_vmKeySetup;
    parts.vmKeySetup = &made.vmKeySetup;
    return true;
}

// The definition lists take the copies' entries. The VM key setup is replaced whole through Set.
void GeneralSetupChange::PutBack()
{
    m_settled = true;
    m_frame.PriceZones() = m_priceZones;
    m_frame.DeptCodes() = m_deptCodes;
    m_frame.TextImports().TakeEntriesOf(*m_textImports);
    m_frame.TextExports().TakeEntriesOf(*m_textExports);
    m_frame.DbImports().TakeEntriesOf(*m_dbImports);
    LoadArchived(m_frame.Qd47Link(), m_qd47Settings);
    static_cast<LumenLinkSettings&>(m_frame.LumenLink()) = m_lumenLink;
    static_cast<LumenSerialSettings&>(m_frame.LumenLink()) = m_lumenSerial;
    m_frame.LineFonts() = m_lineFonts;
    m_frame.VmKeySetup().Set(m_vmKeySetup);
}

}  // namespace varnel
