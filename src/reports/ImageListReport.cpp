/*
 * Prints the site's scale images as fixed-height blocks, one per image. The constructor copies the
 * images, and Init loads each bitmap into m_pictures at the same index, so Init must run before
 * any drawing. PaginatePage fits blocks of kRowsPerImage rows to pages through m_pages.
 * LayoutColumns splits the body at one third into a text column and a picture column. DrawPage
 * then draws each page's blocks from the top down, with text lines from BlockLines and a picture
 * scaled against a Large reference size.
 */
#include "reports/ImageListReport.h"

#include "keyboards/NorImageList.h"
#include "platform/TextFormat.h"

#include <algorithm>

namespace varnel {
namespace {

constexpr MessageId kMsgScaleFile = 18154;  // "Scale File: imgsv%03.3d.bmp"
constexpr MessageId kMsgSmall = 18155;
constexpr MessageId kMsgMedium = 18156;
constexpr MessageId kMsgLarge = 18157;
constexpr int kTextInset = 40;
constexpr int kBoxInset = 80;
constexpr DibSize kLargeSize{135, 101};

}  // namespace

CImageListReport::CImageListReport(ReportContext context, const CNorImageList::Images& images)
    : CReportBase(std::move(context))
{
    // The images keep the container's iteration order, and GetRange reads the first and last
    // numbers from this order.
    for (const auto& [number, image] : images) m_images.push_back(image);
}

bool CImageListReport::Init(std::uint32_t type)
{
    // Clearing first keeps one picture per image when Init runs again; DrawBlock indexes both
    // vectors with one index.
    m_pictures.clear();
    for (const CNorImageList::Image& image : m_images) {
        CDib picture;
        (void)image->LoadBitmap(picture);  // an empty image prints without a picture
        m_pictures.push_back(std::move(picture));
    }
    return CReportBase::Init(type);
}

void CImageListReport::GetRange(std::uint32_t& from, std::uint32_t& to) const
{
    // An empty list reports the range 0 to 0.
    from = m_images.empty() ? 0 : m_images.front()->m_number;
    to = m_images.empty() ? 0 : m_images.back()->m_number;
}

std::vector<std::string> CImageListReport::BlockLines(const CNorImage& image, const CDib& picture)
{
    const int number = image.m_number;
    const DibSize size = picture.GetDimensions();
    const Kilobytes kb = KilobytesOf(picture.GetDataSize());
    std::string sizeLine;
    // The size line depends on the picture's size class: the three named classes show kilobytes
    // with two decimals, and any other size gets a line built from its dots and data size.
    switch (SizeClassOf(size)) {
    case ImageSizeClass::Small: sizeLine = FormatMessage(kMsgSmall, kb.whole, kb.hundredths); break;
    case ImageSizeClass::Medium: sizeLine = FormatMessage(kMsgMedium, kb.whole, kb.hundredths); break;
    case ImageSizeClass::Large: sizeLine = FormatMessage(kMsgLarge, kb.whole, kb.hundredths); break;
    case ImageSizeClass::Other: sizeLine = DotsSizeLine(size, picture.GetDataSize()); break;
    }
    return {FormatMessage(kMsgImageNumber, number), FormatMessage(kMsgScaleFile, number), image.m_name, sizeLine};
}

PageLayout CImageListReport::PaginatePage(std::size_t page, const ReportRect& rows)
{
    // Page 0 restarts the pagination so that breaks from an earlier run are not reused.
    if (page == 0) m_pages.Reset();
    // Every block has the same height, 8 rows, so a page holds a whole number of blocks and no
    // block is split.
    const int blockHeight = m_rowHeight * static_cast<int>(kRowsPerImage);
    const PageLayout layout =
        m_pages.Paginate(page, rows, m_images.size(), [blockHeight](std::size_t) { return blockHeight; });
    // The page count is refreshed after each page is paginated.
    m_pageCount = m_pages.PageCount();
    return layout;
}

void CImageListReport::LayoutColumns(IReportCanvas& /*canvas*/, int /*digitWidth*/, ReportRect& body)
{
    m_left = body.left;
    // There are two edges: the divider at one third of the body and its right edge. A body from 0
    // to 3000 gives {1000, 3000}, and m_left keeps the left edge.
    m_columns = {body.left + (body.right - body.left) / 3, body.right};
    m_columnCount = m_columns.size();
}

void CImageListReport::DrawPage(IReportCanvas& canvas, std::size_t page, const ReportRect& area)
{
    // Pages past the paginated count draw nothing.
    if (page >= m_pageCount) return;
    const ReportRowPages::Rows rows = m_pages.RowsOf(page);
    const int blockHeight = m_rowHeight * static_cast<int>(kRowsPerImage);
    int top = area.top;
    // y falls down the page, so each block starts one block height below the last.
    for (std::size_t i = rows.first; i < rows.end; ++i, top -= blockHeight) DrawBlock(canvas, i, top);
}

void CImageListReport::DrawBlock(IReportCanvas& canvas, std::size_t index, int top)
{
    const int h = m_rowHeight;
    // The block's bottom lies below its top, and the frame spans both columns.
    const int bottom = top - h * static_cast<int>(kRowsPerImage);
    const int left = m_left;
    canvas.DrawLine(left, top, m_columns[1], top);
    canvas.DrawLine(left, bottom, m_columns[1], bottom);
    for (const int x : {left, m_columns[0], m_columns[1]}) canvas.DrawLine(x, top, x, bottom);
    // The text starts half a row below the top. BlockLines gives four lines, so they fill the
    // first half of the block's 8 rows.
    int y = top - h / 2;
    for (const std::string& line : BlockLines(*m_images[index], m_pictures[index])) {
        canvas.DrawText({left + kTextInset, y, m_columns[0] - kTextInset, y - h}, line, TextAlign::Left);
        y -= h;
    }
    const CDib& picture = m_pictures[index];
    const DibSize size = picture.GetDimensions();
    // A picture that failed to load has no size: the block keeps its text and frame but has no
    // picture box.
    if (size.width == 0 || size.height == 0) return;
    // Every picture at one scale, the one that fits a Large picture to the block, so the sizes compare;
    // a larger picture is made smaller to fit.
    const double maxHeight = top - bottom - 2 * kBoxInset;
    // With a row height of 100, the block is 800 high, so maxHeight is 640. Columns at 1000 and
    // 3000 give a maxWidth of 1840.
    const double maxWidth = m_columns[1] - m_columns[0] - 2 * kBoxInset;
    // The Large reference gives a shared scale: min(640/101, 1840/135) is about 6.34. A 50×50
    // picture keeps that scale and becomes about 316×316. A 300×200 picture is held to 1840/300,
    // about 6.13, and becomes about 1840×1226 before the height check.
    double scale = std::min(maxHeight / kLargeSize.height, maxWidth / kLargeSize.width);
    scale = std::min({scale, maxHeight / size.height, maxWidth / size.width});
    // Truncation keeps the box inside the limits worked out above.
    const int boxWidth = static_cast<int>(scale * size.width);
    const int boxHeight = static_cast<int>(scale * size.height);
    // The box hangs from the picture column's top-left corner, inset by kBoxInset on both sides.
    const ReportRect box{m_columns[0] + kBoxInset, top - kBoxInset, m_columns[0] + kBoxInset + boxWidth,
                         top - kBoxInset - boxHeight};
    canvas.DrawPicture(box, picture.ToRgbImage());
    // The frame is drawn after the picture so the picture does not paint over it.
    DrawRect(canvas, box.left, box.top, box.right, box.bottom);
}

}  // namespace varnel
