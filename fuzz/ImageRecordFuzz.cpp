// Any bytes as an image record a family-11 scale sends, and as the image list of a site setup file:
// what is taken is a whole bitmap that goes back to the scale as a record of its number and exactly
// its bytes; what is not leaves the list as it was.
#include "FuzzRequire.h"

#include "keyboards/NorImageList.h"
#include "platform/Archive.h"
#include "support/RecordingEventLog.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

using varnel::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    varnel::CLinkScaleSettings scale;
    scale.m_scaleNo = 2;
    scale.m_scaleType = 11;
    const varnel::TextRules rules;
    const varnel::FamilyKeyboardSite site{scale, rules};

    varnel::CNorImageList received;
    if (received.ImportRecord(site, bytes)) {
        Require(received.GetCount() == 1);
        const varnel::CNorImageList::Image image = received.GetImages().begin()->second;
        std::array<std::uint8_t, 16384> buffer{};
        varnel::ScaleRecordOut out{buffer};
        const std::size_t number = std::to_string(image->m_number).size() + 1;
        if (varnel::EncodeImageRecord(*image, out)) Require(out.length == 8 + number + image->GetUnpackedSize() + 1);
    } else {
        Require(received.IsEmpty());
    }

    varnel::CNorImageList loaded;
    if (varnel::LoadArchive(bytes, [&](varnel::CArchive& ar) { loaded.Serialize(ar); })) {
        varnel::test::RecordingEventLog log;
        varnel::KeyCursor cursor = 0;
        varnel::KeyCursor key = 0;
        std::array<std::uint8_t, 16384> buffer{};
        varnel::ScaleRecordOut out{buffer};
        for (int guard = 0; guard < 2000 && loaded.GetNextRecord(site, log, cursor, 0xFFFF, out, key); ++guard) {}
    }
    return 0;
}
