// The process's main frame, as the record store sees it.
#include "db/site/MainFrame.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace varnel {
namespace {

// Atomic, so that installing the frame on one thread and reading it on another do not race. The
// pointer is not owned here: replacing or removing a frame never deletes it.
std::atomic<IMainFrame*> g_frame{nullptr};

// A role asked for with no frame installed: a caller that would otherwise lose what it reports.
IMainFrame& InstalledFrame(const char* role)
{
    // Aborting with the role named replaces handing back a reference through a null pointer.
    IMainFrame* frame = g_frame.load();
    if (frame == nullptr) {
        std::fprintf(stderr, "No main frame is installed to act as the %s.\n", role);
        std::abort();
    }
    return *frame;
}

}  // namespace

IMainFrame* GetMainFrame() { return g_frame.load(); }
// The frame it replaces is returned so that a caller can put it back later.
IMainFrame* SetMainFrame(IMainFrame* frame) { return g_frame.exchange(frame); }

const ISiteRules& FrameSiteRules() { return InstalledFrame("site rules"); }
IEventLog& FrameEventLog() { return InstalledFrame("event log"); }
ISendQueue& FrameSendQueue() { return InstalledFrame("send queue"); }

// A static empty map keeps the returned reference valid for the whole run.
const CLabPropMap& IMainFrame::GetFieldDefMap(FieldDefMap) const
{
    static const CLabPropMap none;
    return none;
}

// A snapshot pinned on this thread wins over the live frame, so a scoped operation sees one
// consistent setup even if the frame's changes meanwhile.
const CGeneralSetup& CurrentGeneralSetup()
{
    static const CGeneralSetup defaults;
    if (const SiteSettings* pinned = SiteSettingsScope::Pinned()) return pinned->setup;
    const IMainFrame* frame = GetMainFrame();
    return frame != nullptr ? frame->GetGeneralSetup() : defaults;
}

TextRules CurrentTextRules()
{
    if (const SiteSettings* pinned = SiteSettingsScope::Pinned()) return pinned->text;
    const IMainFrame* frame = GetMainFrame();
    // The rules are built afresh from the frame's current setup on every call, not cached.
    return frame != nullptr ? TextRules::Of(frame->GetGeneralSetup(), frame->GetSystemDoubleByteFlag()) : TextRules{};
}

FieldDefSet CurrentFieldDefs()
{
    if (const SiteSettings* pinned = SiteSettingsScope::Pinned()) return pinned->Fields();
    const IMainFrame* frame = GetMainFrame();
    return frame != nullptr ? FieldDefSet(*frame) : FieldDefSet{};
}

}  // namespace varnel
