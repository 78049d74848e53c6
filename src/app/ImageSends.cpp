/*
 * Queues one image send or image delete job over the image numbers from..to through the frame's
 * document. Both public calls share one helper, which answers true without queuing anything while
 * setup flag kFamily11InUse is off, and false when no document is open. Otherwise the answer is
 * whatever the document's SendData returns.
 */
#include "app/ImageSends.h"

#include "app/MainFrame.h"
#include "db/plu/Document.h"

namespace varnel {
namespace {

constexpr std::size_t kFamily11InUse = 30;  // the derived flag of the images' data kind

bool QueueImageJob(CMainFrame& frame, SendJobKind kind, std::uint16_t from, std::uint16_t to, bool showResult)
{
    if (!frame.GetSetupFlag(kFamily11InUse)) return true;
    IDocument* document = frame.GetDocument();
    if (document == nullptr) return false;
    const SendRequests requests{CSendDataLog(kind, 0, from, to)};
    return document->SendData(IDocument::kDataType, showResult, requests, nullptr);
}

}  // namespace

bool QueueImageSend(CMainFrame& frame, std::uint16_t from, std::uint16_t to, bool showResult)
{
    return QueueImageJob(frame, SendImages, from, to, showResult);
}

bool QueueImageDelete(CMainFrame& frame, std::uint16_t from, std::uint16_t to, bool showResult)
{
    return QueueImageJob(frame, SendImageDeletes, from, to, showResult);
}

}  // namespace varnel
