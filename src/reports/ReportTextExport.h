// The reports' comma-separated text export: the file asked for, the lines written to it in large
// pieces as they are made, and the old file replaced only once the new one is whole.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Result.h"

#include <cstddef>
#include <functional>
#include <string>

namespace varnel {

// An export's text on its way to the file. Lines are appended to Text(); WriteFullPiece passes
// them on once they fill a piece, so a long export never holds its whole text. After a failed
// write nothing more is written, and Finish reports the failure.
class ReportTextOut {
public:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    explicit ReportTextOut(IFile& file) : m_file(file) {}

    std::string& Text() { return m_text; }
    void WriteFullPiece()
    {
        if (m_text.size() >= kPieceBytes) Write();
    }
    // Writes what is left.
    Result<void> Finish();

private:
    void Write();

    IFile& m_file;
    std::string m_text;
    Result<void> m_written;
};

// Asks for a text file and writes the lines `writeLines` makes, each ended by CR LF, replacing an
// old file whole. Nothing after Cancel; 61216 when the file cannot be written, the old one staying
// as it was. True when written.
bool ExportReportText(const std::function<void(ReportTextOut& out)>& writeLines);
// The same for an export that appends its whole text at once.
bool ExportReportText(const std::function<void(std::string& text)>& writeLines);

}  // namespace varnel
