/*
 * Holds the site's images by number and sends them to image-family scales as records, one per
 * call, driven by a cursor. Images are shared pointers in a map guarded by m_lock. Each method
 * holds the lock only around the map, so an image it got stays usable while others are replaced or
 * removed. Encoding and bitmap loading run outside the lock. Imported records are parsed into an
 * image, packed, and stored under their number.
 */
#include "keyboards/NorImageList.h"

#include "db/records/ScaleRecordOut.h"
#include "keyboards/FamilyKeyboardRecords.h"
#include "platform/ArchiveCollections.h"
#include "platform/TextFormat.h"

#include <charconv>
#include <mutex>
#include <utility>

namespace varnel {
namespace {

constexpr std::uint16_t kImageFamily = 11;
constexpr std::size_t kLongestNumber = 5;

}  // namespace

bool EncodeImageRecord(const CNorImage& image, ScaleRecordOut& out)
{
    // The record is the number in CSV form, then the unpacked bitmap bytes written straight into
    // the record's remaining space, then a closing comma. A bitmap that does not unpack whole into
    // that space refuses the record.
    return BuildScaleRecord(out, HeaderKind::Long, CNorImageList::kImageFile, [&](RecordFields& f) {
        f.CsvNumber(image.m_number);
        const std::size_t size = image.GetUnpackedSize();
        if (size != 0) {
            const std::size_t written = image.GetBitmapData(f.Rest());
            if (written != size) {
                f.Refuse("bitmap");
                return;
            }
            f.Advance(written);
        }
        f.Text(",");
    });
}

void CNorImageList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::lock_guard lock(m_lock);
        ar.WriteCount(m_images.size());
        for (const auto& [number, image] : m_images) {
            ar << number;
            ar.WriteObject(image.get());
        }
        return;
    }
    // Loading fills local maps without the lock and swaps them in at the end. Null entries are
    // dropped, and each image takes its map key as its number.
    std::map<std::uint16_t, std::unique_ptr<CNorImage>> loaded;
    SerializeMapWordToOb(ar, loaded);
    std::map<std::uint16_t, std::shared_ptr<CNorImage>> images;
    for (auto& [number, image] : loaded) {
        if (!image) continue;
        image->m_number = number;
        images.emplace(number, std::move(image));
    }
    const std::lock_guard lock(m_lock);
    m_images = std::move(images);
}

CNorImageList& CNorImageList::operator=(CNorImageList&& other) noexcept
{
    if (this == &other) return *this;
    // Both locks are taken together, so two lists moved into each other cannot deadlock.
    const std::scoped_lock lock(m_lock, other.m_lock);
    m_images = std::move(other.m_images);
    return *this;
}

CNorImageList::Images CNorImageList::GetImages() const
{
    const std::lock_guard lock(m_lock);
    return {m_images.begin(), m_images.end()};
}

CNorImageList::Image CNorImageList::Find(std::uint16_t number) const
{
    const std::lock_guard lock(m_lock);
    const auto found = m_images.find(number);
    return found != m_images.end() ? found->second : nullptr;
}

std::size_t CNorImageList::GetCount() const
{
    const std::lock_guard lock(m_lock);
    return m_images.size();
}

void CNorImageList::SetImage(const CNorImage& image)
{
    // The copy is made before locking. An existing image with this number is replaced rather than
    // changed, so holders of the old pointer keep it as it was.
    auto copy = std::make_shared<CNorImage>(image);
    const std::lock_guard lock(m_lock);
    m_images[image.m_number] = std::move(copy);
}

void CNorImageList::Remove(std::uint16_t number)
{
    const std::lock_guard lock(m_lock);
    m_images.erase(number);
}

std::uint16_t CNorImageList::GetProposedNumber() const
{
    const std::lock_guard lock(m_lock);
    // Finds the lowest free number from 1. With 1, 2 and 4 taken, the walk reaches 3, meets 4 and
    // stops. If every number up to kHighestNumber is taken, it gives 0.
    std::uint16_t number = 1;
    for (const auto& entry : m_images) {
        if (entry.first > number) break;
        if (entry.first == number) ++number;
    }
    return number <= kHighestNumber ? number : 0;
}

bool CNorImageList::GetNextRecord(const FamilyKeyboardSite& site, IEventLog& log, KeyCursor& cursor, std::uint32_t last,
                                  ScaleRecordOut& out, KeyCursor& key) const
{
    if (site.Family() != kImageFamily) return false;
    for (;;) {
        if (cursor > KeyCursor{last} || cursor > KeyCursor{0xFFFF}) return false;
        Image image;
        {
            const std::lock_guard lock(m_lock);
            const auto found = m_images.lower_bound(static_cast<std::uint16_t>(std::max<KeyCursor>(cursor, 0)));
            if (found == m_images.end() || found->first > last) {
                cursor = KeyCursor{last} + 1;
                return false;
            }
            image = found->second;
            const auto next = std::next(found);
            // The cursor moves before encoding, so a refused image is not retried. With images 3
            // and 7 and last 10, cursor 0 yields 3 and moves to 7, then yields 7 and moves to 11.
            cursor = next != m_images.end() ? KeyCursor{next->first} : KeyCursor{last} + 1;
        }
        key = image->m_number;
        if (EncodeImageRecord(*image, out)) return true;
        // An image refused is reported and passed over; the images after it still go.
        ReportRefusal(log, site.scale, image->m_number, out);
    }
}

bool CNorImageList::GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last,
                                        ScaleRecordOut& out, KeyCursor& key) const
{
    // One delete record per number from the cursor up to last, whether an image has that number or
    // not.
    if (site.Family() != kImageFamily || cursor > KeyCursor{last}) return false;
    const auto number = static_cast<std::uint32_t>(cursor);
    if (!EncodeKeyboardDeleteRecord(kDeleteFile, number, out)) return false;
    key = number;
    // A delete of 0 deletes them all in one record.
    cursor = number == 0 ? KeyCursor{last} + 1 : cursor + 1;
    return true;
}

bool CNorImageList::ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record)
{
    // Other families take no image records, so the record is accepted and ignored.
    if (site.Family() != kImageFamily) return true;
    const auto* begin = reinterpret_cast<const char*>(record.data());
    // The number must end in a comma within the first 6 bytes: up to 5 digits and the comma.
    const std::span<const std::uint8_t> numberField = record.first(std::min(record.size(), kLongestNumber + 1));
    const auto comma = std::ranges::find(numberField, std::uint8_t{','});
    if (comma == numberField.end()) return false;
    std::uint16_t number = 0;
    const char* end = begin + (comma - numberField.begin());
    const auto [parsed, error] = std::from_chars(begin, end, number);
    // Every character up to the comma must be a digit, and the value must be 1 to kHighestNumber,
    // so "0," or "12a," is refused.
    if (error != std::errc() || parsed != end || number < 1 || number > kHighestNumber) return false;
    std::span<const std::uint8_t> bitmap = record.subspan(static_cast<std::size_t>(comma - numberField.begin()) + 1);
    // The trailing comma that EncodeImageRecord writes is dropped, and the rest must load as a
    // bitmap.
    if (!bitmap.empty() && bitmap.back() == ',') bitmap = bitmap.first(bitmap.size() - 1);
    CDib dib;
    if (!dib.LoadFromMemory(bitmap)) return false;
    CNorImage image;
    image.m_number = number;
    const Image old = Find(number);
    // A replaced image keeps its name. A new one is named from kMsgImageNumber with its number.
    image.m_name = old ? old->m_name : FormatMessage(kMsgImageNumber, static_cast<int>(number));
    image.SetImage(dib, true);
    SetImage(image);
    return true;
}

}  // namespace varnel
