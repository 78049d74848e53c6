#include "db/text/TextBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace varnel {
namespace {

// The run as a byte-by-byte scan finds it: the reference the block-at-a-time scan is held to.
std::size_t ScannedRun(std::string_view text, char stop)
{
    std::size_t run = 0;
    while (run < text.size() && static_cast<unsigned char>(text[run]) >= 32 &&
           static_cast<unsigned char>(text[run]) < 127 && text[run] != stop)
        ++run;
    return run;
}

TEST(PrintableAsciiRun, EndsAtTheFirstByteThatIsNotPrintableAsciiOrIsTheStopWhereverItStands)
{
    // Each byte that ends a run, and bytes beside the boundaries that do not, at every place of texts
    // shorter than a block, of a block, of a block and a tail, and of two blocks and a tail (the
    // tail's last block overlaps bytes already scanned).
    const char enders[] = {'\0', '\x01', '\x1B', '\x1F', '\x7F', '\x80', '\xC7', '\xFF', '"'};
    const char keepers[] = {' ', '!', '#', '~', '<'};
    for (const std::size_t length : {7u, 16u, 17u, 31u, 40u}) {
        for (const char stop : {'"', '<', '\x1B', '\0'}) {
            for (std::size_t at = 0; at < length; ++at) {
                for (const char byte : enders) {
                    std::string text(length, 'a');
                    text[at] = byte;
                    EXPECT_EQ(PrintableAsciiRun(text, stop), ScannedRun(text, stop))
                        << "byte " << int(static_cast<unsigned char>(byte)) << " at " << at << " of " << length
                        << ", stop " << int(stop);
                    // A second ending byte later in the same block or half does not hide the first.
                    text[std::min(at + 5, length - 1)] = '\x1F';
                    text[std::min(at + 9, length - 1)] = '\x80';
                    EXPECT_EQ(PrintableAsciiRun(text, stop), ScannedRun(text, stop))
                        << "byte " << int(static_cast<unsigned char>(byte)) << " at " << at << " of " << length
                        << " before others";
                }
                for (const char byte : keepers) {
                    std::string text(length, 'z');
                    text[at] = byte;
                    EXPECT_EQ(PrintableAsciiRun(text, stop), ScannedRun(text, stop))
                        << "byte " << byte << " at " << at << " of " << length;
                }
            }
        }
    }
    EXPECT_EQ(PrintableAsciiRun("", '"'), 0u);
    EXPECT_EQ(PrintableAsciiRun("Beef mince premium 00042", '"'), 24u);
}

TEST(CopyTextBytes, CopiesEveryCountWholeAndWritesNothingElseAlsoWhereTheRangesOverlap)
{
    const std::string source = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
    for (std::size_t count = 0; count <= 40; ++count) {
        std::string out(48, '#');
        CopyTextBytes(out.data() + 3, source.data(), count);
        EXPECT_EQ(out, std::string(3, '#') + source.substr(0, count) + std::string(45 - count, '#')) << count;
        // Overlapping ranges, the copy moving forward and backward, as memmove takes them.
        for (const bool forward : {true, false}) {
            std::string moved = source;
            const std::size_t from = forward ? 0 : 5;
            const std::size_t to = forward ? 5 : 0;
            CopyTextBytes(moved.data() + to, moved.data() + from, count);
            std::string expected = source;
            expected.replace(to, count, source.substr(from, count));
            EXPECT_EQ(moved, expected) << count << (forward ? " forward" : " backward");
        }
    }
}

}  // namespace
}  // namespace varnel
