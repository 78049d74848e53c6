// The lists a receive changed, kept in the site setup file or put back.
#include "app/ReceivedListsChange.h"

#include "app/MainFrame.h"

namespace varnel {
namespace {

// Each keyboard of `list` that is not the one of `kept` takes its place again; the links' walks read
// whole lists, never one being changed.
template <class Keyboard>
void PutBackKeyboards(SharedKeyboards<Keyboard>& list, const typename SharedKeyboards<Keyboard>::Snapshot& kept)
{
    for (const auto& [number, keyboard] : *list.GetKeyboards())
        if (!kept->contains(number)) list.RemoveKeyboard(number);
    for (const auto& [number, keyboard] : *kept)
        if (list.Find(number) != keyboard) list.SetKeyboard(number, keyboard);
}

void PutBackImages(CNorImageList& images, const CNorImageList::Images& kept)
{
    for (const auto& [number, image] : images.GetImages())
        if (!kept.contains(number)) images.Remove(number);
    for (const auto& [number, image] : kept)
        if (images.Find(number) != image) images.SetImage(*image);
}

}  // namespace

ReceivedListsChange::ReceivedListsChange(CMainFrame& frame)
    : m_frame(frame), m_keyboards(frame.Keyboards().GetKeyboards()),
      m_memo(frame.PresetKeyboards().memo.GetKeyboards()), m_index(frame.PresetKeyboards().index.GetKeyboards()),
      m_tarn(frame.PresetKeyboards().tarn.GetKeyboards()), m_vm(frame.PresetKeyboards().vm.GetKeyboards()),
      m_images(frame.Images().GetImages()), m_operators(frame.Operators())
{
}

bool ReceivedListsChange::Keep()
{
    if (m_frame.SaveSiteSetup(m_frame.GetSiteSetupPath())) return true;
    PutBack();
    return false;
}

void ReceivedListsChange::PutBack()
{
    PutBackKeyboards(m_frame.Keyboards(), m_keyboards);
    FamilyKeyboards& presets = m_frame.PresetKeyboards();
    PutBackKeyboards(presets.memo, m_memo);
    PutBackKeyboards(presets.index, m_index);
    PutBackKeyboards(presets.tarn, m_tarn);
    PutBackKeyboards(presets.vm, m_vm);
    PutBackImages(m_frame.Images(), m_images);
    m_frame.Operators() = m_operators;
}

}  // namespace varnel
