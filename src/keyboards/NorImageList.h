// CNorImageList: the site's scale images by number, kept by the main frame in the site setup, sent to
// family-11 scales (job kinds 15 and 16) and taken back from them (received kind 40).
//
//   record                    file   body (behind the long record header)
//   image (job 15)            1036   "%d," the number, the whole unpacked bitmap (none when empty), ","
//   delete (job 16)           36     "%d," the number; 0 deletes every image on the scale
//
// A send walks the images of the job's range in number order; a delete sends "0," once for a job that
// starts at 0, else one record per number of the range. Other families get no record.
//
// The links' workers build records from the list while the windows change it: each image is made once
// and never changed in the list, which hands out shared images and changes only under its lock.
//
// Archive form: the framework's map of u16 image number to the image object.
#pragma once

#include "db/plu/DBComTb.h"
#include "db/site/EventLog.h"
#include "keyboards/FamilyKeyboardLists.h"
#include "keyboards/NorImage.h"
#include "platform/Archive.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>

namespace varnel {

// The name an image gets when none is given: "Image No. %d".
inline constexpr MessageId kMsgImageNumber = 18151;

class CNorImageList {
public:
    using Image = std::shared_ptr<const CNorImage>;
    using Images = std::map<std::uint16_t, Image>;

    static constexpr std::uint16_t kHighestNumber = 999;
    static constexpr std::size_t kMaxImages = 999;
    static constexpr std::uint16_t kImageFile = 1036;
    static constexpr std::uint16_t kDeleteFile = 36;

    CNorImageList() = default;
    CNorImageList(const CNorImageList&) = delete;
    CNorImageList& operator=(const CNorImageList&) = delete;
    // A setup load moves the images it read into the frame's list, under both lists' locks.
    CNorImageList& operator=(CNorImageList&& other) noexcept;

    // Loading replaces the list; images stored as null objects are left out, and each image takes the
    // number it is stored under.
    void Serialize(CArchive& ar);

    // The images as they are now.
    Images GetImages() const;
    Image Find(std::uint16_t number) const;
    std::size_t GetCount() const;
    bool IsEmpty() const { return GetCount() == 0; }
    // Puts the image in under its number, replacing an image of that number.
    void SetImage(const CNorImage& image);
    void Remove(std::uint16_t number);
    // The lowest number from 1 that no image uses; 0 when every number is taken.
    std::uint16_t GetProposedNumber() const;

    // A record refused (a bitmap that does not fit the record) is reported to `log` and passed over.
    bool GetNextRecord(const FamilyKeyboardSite& site, IEventLog& log, KeyCursor& cursor, std::uint32_t last,
                       ScaleRecordOut& out, KeyCursor& key) const;
    bool GetNextDeleteRecord(const FamilyKeyboardSite& site, KeyCursor& cursor, std::uint32_t last, ScaleRecordOut& out,
                             KeyCursor& key) const;
    // A received image: true, taking nothing, from other families; false for a number outside 1 to 999
    // or a bitmap that does not load, the image of that number kept. A new image keeps the name of
    // the one it replaces.
    bool ImportRecord(const FamilyKeyboardSite& site, std::span<const std::uint8_t> record);

private:
    mutable std::mutex m_lock;
    std::map<std::uint16_t, std::shared_ptr<CNorImage>> m_images;
};

// The image record of job kind 15.
bool EncodeImageRecord(const CNorImage& image, ScaleRecordOut& out);

}  // namespace varnel
