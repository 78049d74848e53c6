// CImageListReport (report type 34): the site's scale images in number order, each in a block of 8
// rows across two columns: in the first, its number, the file name it has on the scale, its name and
// its size; in the second, the picture in a framed box. It has no text export.
#pragma once

#include "keyboards/Dib.h"
#include "keyboards/NorImageList.h"
#include "reports/ReportBase.h"
#include "reports/ReportRowPages.h"

#include <vector>

namespace varnel {

class CImageListReport final : public CReportBase {
public:
    static constexpr MessageId kMsgTitle = 18153;  // "IMAGE LIST"
    static constexpr std::size_t kRowsPerImage = 8;

    CImageListReport(ReportContext context, const CNorImageList::Images& images);

    bool Init(std::uint32_t type) override;
    void LoadData() override {}
    void GetRange(std::uint32_t& from, std::uint32_t& to) const override;
    void SetRange(std::uint32_t /*from*/, std::uint32_t /*to*/) override {}
    bool CanExport() const override { return false; }
    void ResetPages() override { m_pages.Reset(); }
    PageLayout PaginatePage(std::size_t page, const ReportRect& rows) override;
    void LayoutColumns(IReportCanvas& canvas, int digitWidth, ReportRect& body) override;
    void DrawColumnHeadings(IReportCanvas& /*canvas*/, const ReportRect& /*body*/, std::size_t /*page*/,
                            int /*pageBottom*/) override
    {
    }
    void DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area) override;
    MessageId GetTitleId() const override { return kMsgTitle; }
    void ExportToText() override {}

    // The four lines of an image's block.
    static std::vector<std::string> BlockLines(const CNorImage& image, const CDib& picture);

private:
    void DrawBlock(IReportCanvas& canvas, std::size_t index, int top);

    std::vector<CNorImageList::Image> m_images;  // by number
    std::vector<CDib> m_pictures;                // one per image
    ReportRowPages m_pages;
    int m_left = 0;  // the body's left edge
};

}  // namespace varnel
