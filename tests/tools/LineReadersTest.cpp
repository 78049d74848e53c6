/*
 * Tests two line readers over the same bytes. CLineFile opens a path itself and keeps a state, an
 * error code, a line count and its unread buffer. TextImportLineReader reads from a file the
 * caller opened, takes a length limit and a character rule on each call, and returns a status for
 * each call. Both are checked against every kind of line end, lines that span buffer refills,
 * over-long lines and failing reads. The import reader is also checked against two-byte characters
 * and control bytes, and CLineFile against write sharing.
 */
#include "tools/LineFile.h"
#include "tools/TextImportLineReader.h"

#include "support/FaultInjectingFileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnel {
namespace {

using test::TempDir;
using test::WriteWholeFile;
using Lines = std::vector<std::string>;

const CharRule kWestern{};
// Bytes from 128 up are taken as the first byte of a two-byte character in the Korean code page.
const CharRule kKorean{CharRule::LeadBytes::From128, CodePage::Korean};

class LineReadersTest : public testing::Test {
protected:
    std::string Write(const std::string& bytes)
    {
        // Every call rewrites the same host.txt, so each read sees only the bytes of that call.
        const std::string path = m_dir.File("host.txt");
        WriteWholeFile(path, bytes);
        return path;
    }

    // Every line CLineFile gives, and how it stopped.
    Lines ReadWithLineFile(const std::string& bytes, CLineFile::State* stop = nullptr)
    {
        CLineFile file(RealFileSystem());
        EXPECT_TRUE(file.Open(Write(bytes)));
        Lines lines;
        while (const auto line = file.ReadLine()) lines.emplace_back(*line);
        if (stop != nullptr) *stop = file.GetState();
        return lines;
    }

    // Every line the definitions' reader gives, and how it stopped.
    Lines ReadWithImportReader(const std::string& bytes, const CharRule& chars = kWestern,
                               ImportLineRead* stop = nullptr, std::size_t maxLength = TextImportLineReader::kMaxLine)
    {
        auto file = RealFileSystem().Open(Write(bytes), FileAccess::Read);
        EXPECT_TRUE(file);
        TextImportLineReader reader;
        Lines lines;
        std::string line;
        ImportLineRead read;
        // Stops at the first status other than Line, which is kept for the caller.
        while ((read = reader.ReadLine(*file.Value(), line, maxLength, chars)) == ImportLineRead::Line)
            lines.push_back(line);
        if (stop != nullptr) *stop = read;
        return lines;
    }

    TempDir m_dir;
};

TEST_F(LineReadersTest, EveryKindOfLineEndAndBlankLinesGiveTheSameLinesFromBothReaders)
{
    const Lines expected{"one", "two two", "three"};
    // CRLF, LF, CR, blank lines and LF CR pairs; blank lines are skipped, and a last line with no
    // line end is still given.
    for (const std::string bytes : {"one\r\ntwo two\r\nthree\r\n", "one\ntwo two\nthree", "one\rtwo two\rthree\r",
                                    "\r\n\r\none\r\n\r\n\ntwo two\n\r\n\rthree\n\n", "one\n\rtwo two\n\rthree"}) {
        CLineFile::State stop{};
        EXPECT_EQ(ReadWithLineFile(bytes, &stop), expected) << bytes;
        EXPECT_EQ(stop, CLineFile::State::EndOfFile);
        ImportLineRead read{};
        EXPECT_EQ(ReadWithImportReader(bytes, kWestern, &read), expected) << bytes;
        EXPECT_EQ(read, ImportLineRead::EndOfFile);
    }
    EXPECT_EQ(ReadWithLineFile(""), Lines{});
    EXPECT_EQ(ReadWithImportReader("\r\n\n"), Lines{});
}

// Lines of every length up to the longest, so that lines and line ends fall across each refill.
TEST_F(LineReadersTest, LinesAcrossTheBuffersRefillsComeWhole)
{
    Lines expected;
    std::string bytes;
    // Lengths 1, 98, 195 and on to 4075 (43 lines), odd lengths ending CRLF and even ones LF, then
    // 4096 unended bytes.
    for (std::size_t length = 1; length <= 4096; length += 97) {
        expected.push_back(std::string(length, static_cast<char>('a' + length % 26)));
        bytes += expected.back() + (length % 2 != 0 ? "\r\n" : "\n");
    }
    expected.push_back(std::string(4096, 'z'));
    bytes += expected.back();
    EXPECT_EQ(ReadWithLineFile(bytes), expected);
    EXPECT_EQ(ReadWithImportReader(bytes), expected);
}

std::string Repeat(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(LineReadersTest, ALineOfMoreThan4096BytesEndsTheInputWithItsError)
{
    const std::string longest(4096, 'x');
    // Prefixes: none, 12000 bytes of ten-byte lines, and a 4095-byte line. A line of exactly 4096
    // bytes is accepted, and one more byte ('y') makes it too long.
    for (const std::string& before : {std::string(), Repeat("abcdefghi\n", 1200), std::string(4095, 'b') + "\n"}) {
        CLineFile::State stop{};
        const Lines lines = ReadWithLineFile(before + longest + "\nlast", &stop);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], longest);
        EXPECT_EQ(stop, CLineFile::State::EndOfFile);

        CLineFile file(RealFileSystem());
        ASSERT_TRUE(file.Open(Write(before + longest + "y\nnot reached\n")));
        std::size_t delivered = 0;
        while (file.ReadLine()) ++delivered;
        // lines.size() - 2 is the count of lines before the 4096-byte line.
        EXPECT_EQ(delivered, lines.size() - 2);  // the lines before it
        EXPECT_EQ(file.GetState(), CLineFile::State::LineTooLong);
        EXPECT_EQ(file.GetError(), 31489u);
        // The line number counts only the lines given, and the same error code stays on every
        // later call.
        EXPECT_EQ(file.GetLineNumber(), delivered);
        EXPECT_EQ(file.ReadLine(), std::nullopt);  // and so every later call
        EXPECT_EQ(file.GetError(), 31489u);
    }
}

TEST_F(LineReadersTest, TheImportReaderReportsAnOverLongLineWithItsNumberInsteadOfCuttingIt)
{
    ImportLineRead read{};
    // The 4097-byte line is over the default limit, so reading stops there, and "b" after it is
    // never given.
    EXPECT_EQ(ReadWithImportReader("a\n" + std::string(4097, 'x') + "\nb\n", kWestern, &read), Lines{"a"});
    EXPECT_EQ(read, ImportLineRead::LineTooLong);
    EXPECT_EQ(ReadWithImportReader("abcdef\n", kWestern, &read, 5), Lines{});
    EXPECT_EQ(read, ImportLineRead::LineTooLong);
    // A two-byte character is never cut to fit.
    EXPECT_EQ(ReadWithImportReader("abcd\xB0\xA1\n", kKorean, &read, 5), Lines{});

    auto file = RealFileSystem().Open(Write("one\n" + std::string(5000, 'x') + "\n"), FileAccess::Read);
    ASSERT_TRUE(file);
    TextImportLineReader reader;
    std::string line;
    EXPECT_EQ(reader.ReadLine(*file.Value(), line, 4096, kWestern), ImportLineRead::Line);
    EXPECT_EQ(reader.ReadLine(*file.Value(), line, 4096, kWestern), ImportLineRead::LineTooLong);
    // GetLineNumber reads 1 after the over-long second line; it stays LineTooLong on repeated
    // calls until Rewind starts again from "one".
    EXPECT_EQ(reader.GetLineNumber() + 1, 2u);
    EXPECT_EQ(reader.ReadLine(*file.Value(), line, 4096, kWestern), ImportLineRead::LineTooLong);
    ASSERT_TRUE(reader.Rewind(*file.Value()));
    EXPECT_EQ(reader.ReadLine(*file.Value(), line, 4096, kWestern), ImportLineRead::Line);
    EXPECT_EQ(line, "one");
}

TEST_F(LineReadersTest, TheImportReaderKeepsShortLastLinesTwoByteCharactersAndEndsLinesAtControlBytes)
{
    struct Case {
        std::string bytes;
        CharRule chars;
        Lines lines;
    };
    // A first byte on the buffer's last place.
    const std::string filler = Repeat(std::string(99, 'k') + "\n", 160);
    // The filler is 160 lines of 100 bytes (16000). The 'm's pad it to kBufferSize - 1, so the
    // next byte, a first byte, sits in the buffer's last place and its pair comes only after the
    // refill.
    const std::string lead = filler + std::string(TextImportLineReader::kBufferSize - 1 - filler.size(), 'm');
    Lines afterLead(160, std::string(99, 'k'));
    afterLead.push_back(lead.substr(filler.size()) + "\xB0\xA1" "z");
    // NUL ends a line and empty lines are skipped. 0x01, 0x08 and 0x0B end lines, while tab and
    // 0x0E stay in the text. A first byte with nothing after it at the end of the file is kept.
    const Case cases[] = {
        {"1\n7", kWestern, {"1", "7"}},
        {std::string("a\0b\0\0c", 6), kWestern, {"a", "b", "c"}},
        {"a\tb\x01" "c\x08" "d\x0B" "e\x0E" "f", kWestern, {"a\tb", "c", "d", "e\x0E" "f"}},
        {"\xB0\x0A" "x", kKorean, {"\xB0", "x"}},  // a line end after a first byte still ends the line
        {"x\xB0", kKorean, {"x\xB0"}},
        {lead + "\xB0\xA1" "z\n", kKorean, afterLead},
        {"\xB0\x41\xFF\x0D", kKorean, {"\xB0\x41\xFF"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadWithImportReader(c.bytes, c.chars), c.lines) << c.bytes;
}

TEST_F(LineReadersTest, AFileThatAnotherHoldsForWritingIsRefusedAndOursIsKeptFromWriters)
{
    const std::string path = Write("x\n");
    {
        // Another handle writing under DenyWrite makes Open fail with Errc::Refused, leaving the
        // file closed and ReadLine empty.
        auto writer = RealFileSystem().Open(path, FileAccess::ReadWrite, FileShare::DenyWrite);
        ASSERT_TRUE(writer);
        CLineFile file(RealFileSystem());
        const Result<void> opened = file.Open(path);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.GetError().code, Errc::Refused);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.ReadLine(), std::nullopt);
    }
    CLineFile file(RealFileSystem());
    ASSERT_TRUE(file.Open(path));
    // While ours is open, another writer is refused; after Close one is let in.
    EXPECT_FALSE(RealFileSystem().Open(path, FileAccess::ReadWrite, FileShare::DenyWrite));
    EXPECT_EQ(file.GetCurrent(), "");
    EXPECT_EQ(file.ReadLine(), "x");
    file.Close();
    EXPECT_TRUE(RealFileSystem().Open(path, FileAccess::ReadWrite, FileShare::DenyWrite));
    EXPECT_FALSE(file.Open(m_dir.File("missing.txt")));
}

TEST_F(LineReadersTest, GetCurrentShowsWhatTheBufferHoldsUnread)
{
    CLineFile file(RealFileSystem());
    ASSERT_TRUE(file.Open(Write("ab\r\ncd\n")));
    EXPECT_EQ(file.ReadLine(), "ab");
    // After "ab" the CRLF has been used up, so the buffer holds "cd\n" unread.
    EXPECT_EQ(file.GetCurrent(), "cd\n");
    EXPECT_EQ(file.ReadLine(), "cd");
    EXPECT_EQ(file.GetCurrent(), "");
    EXPECT_EQ(file.GetLineNumber(), 2u);
    // An over-long line stays unread.
    file.Close();
    ASSERT_TRUE(file.Open(Write(std::string(CLineFile::kMaxLine + 1, 'x') + "\n")));
    EXPECT_EQ(file.ReadLine(), std::nullopt);
    // kMaxLine + 2 is the x's plus the "\n" after them, all left unread.
    EXPECT_EQ(file.GetCurrent().size(), CLineFile::kMaxLine + 2);
}

TEST_F(LineReadersTest, AFailedReadIsToldApartFromTheEndOfTheFile)
{
    const std::string path = Write(std::string(20000, 'a') + "\nb\n");
    test::FaultInjectingFileSystem fs;
    CLineFile file(fs);
    ASSERT_TRUE(file.Open(path));
    // With the first read failing, the state is ReadFailed with error code 0, unlike the end of
    // the file.
    fs.FailAt(1);  // the first read
    EXPECT_EQ(file.ReadLine(), std::nullopt);
    EXPECT_EQ(file.GetState(), CLineFile::State::ReadFailed);
    EXPECT_EQ(file.GetError(), 0u);

    auto opened = fs.Open(path, FileAccess::Read, FileShare::DenyNone);
    ASSERT_TRUE(opened);
    TextImportLineReader reader;
    std::string line;
    fs.FailAt(1);
    EXPECT_EQ(reader.ReadLine(*opened.Value(), line, 4096, kWestern), ImportLineRead::ReadFailed);
    // It answers so until it starts again.
    EXPECT_EQ(reader.ReadLine(*opened.Value(), line, 4096, kWestern), ImportLineRead::ReadFailed);
}

}  // namespace
}  // namespace varnel
