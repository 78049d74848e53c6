// The reports' text export on its way to the file: written in large pieces as the lines are made, and
// nothing more written once a write failed.
#include "reports/ReportTextExport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace varnel::test {
namespace {

// Keeps each write as a piece; write number `failAt` (from 1) fails.
class PieceFile final : public IFile {
public:
    Result<std::size_t> Read(std::span<std::byte> /*buffer*/) override { return std::size_t{0}; }
    Result<void> Write(std::span<const std::byte> data) override
    {
        if (++writes == failAt) return MakeError(Errc::DiskFull, "disk full");
        pieces.emplace_back(reinterpret_cast<const char*>(data.data()), data.size());
        return {};
    }
    Result<void> Seek(std::uint64_t /*position*/) override { return {}; }
    std::uint64_t Position() const override { return 0; }
    Result<std::uint64_t> Length() const override { return std::uint64_t{0}; }
    Result<FileStamp> Stamp() const override { return FileStamp{}; }
    Result<void> Truncate(std::uint64_t /*length*/) override { return {}; }
    Result<void> Sync() override { return {}; }

    std::size_t failAt = 0;
    std::size_t writes = 0;
    std::vector<std::string> pieces;
};

// Lines of 100 bytes, as many as make 2.5 pieces, each followed by WriteFullPiece.
std::string WriteLines(ReportTextOut& out)
{
    std::string all;
    const std::string line = std::string(98, 'x') + "\r\n";
    while (all.size() < ReportTextOut::kPieceBytes * 5 / 2) {
        out.Text() += line;
        all += line;
        out.WriteFullPiece();
    }
    return all;
}

TEST(ReportTextExport, LinesGoOutInFullPiecesAndTheRestAtTheEnd)
{
    PieceFile file;
    ReportTextOut out(file);
    const std::string all = WriteLines(out);
    ASSERT_EQ(file.pieces.size(), 2u);
    EXPECT_TRUE(out.Finish());
    ASSERT_EQ(file.pieces.size(), 3u);
    std::string written;
    for (const std::string& piece : file.pieces) written += piece;
    EXPECT_EQ(written, all);
    for (std::size_t i = 0; i + 1 < file.pieces.size(); ++i) {
        EXPECT_GE(file.pieces[i].size(), ReportTextOut::kPieceBytes);
        EXPECT_LT(file.pieces[i].size(), ReportTextOut::kPieceBytes + 100);
    }
}

TEST(ReportTextExport, AFailedWriteEndsTheWritingAndIsReported)
{
    PieceFile file;
    file.failAt = 1;
    ReportTextOut out(file);
    (void)WriteLines(out);
    const Result<void> finished = out.Finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.GetError().code, Errc::DiskFull);
    EXPECT_EQ(file.writes, 1u);
    EXPECT_TRUE(file.pieces.empty());
}

}  // namespace
}  // namespace varnel::test
