/*
 * Writes report export text to a file the user picks, passing it through a buffer in pieces. Shows
 * an error when the file cannot be replaced.
 */
#include "reports/ReportTextExport.h"

#include "platform/AtomicReplace.h"
#include "platform/Messages.h"
#include "platform/UserPrompt.h"

#include <optional>

namespace varnel {

void ReportTextOut::Write()
{
    // Once a write has failed, m_written stays failed and later pieces are dropped unwritten.
    if (m_written) m_written = WriteBytes(m_file, m_text.data(), m_text.size());
    m_text.clear();  // keeps its room for the next piece
}

Result<void> ReportTextOut::Finish()
{
    Write();
    return m_written;
}

bool ExportReportText(const std::function<void(ReportTextOut& out)>& writeLines)
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = "Export to File";
    request.defaultExtension = "txt";
    request.fileName = "*.txt";
    request.filter = "text file (*.txt)|*.txt|All files (*.*) |*.*||";
    const std::optional<std::string> path = AskFileName(request);
    if (!path) return false;
    const Result<void> written = ReplaceFile(RealFileSystem(), *path, [&writeLines](IFile& file) {
        ReportTextOut out(file);
        writeLines(out);
        // Returning Finish's result lets a failed write fail the whole replacement.
        return out.Finish();
    });
    if (written) return true;
    ShowMessage(kMsgFileOpenError);
    return false;
}

bool ExportReportText(const std::function<void(std::string& text)>& writeLines)
{
    // Everything is appended to the buffer before Finish writes it in one call.
    return ExportReportText([&writeLines](ReportTextOut& out) { writeLines(out.Text()); });
}

}  // namespace varnel
