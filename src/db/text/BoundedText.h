// Text written into a caller's buffer that is never passed. Each piece is written whole or not at all,
// so a conversion stops at a whole character or code; a piece is written only when the bytes the
// caller still has to write after it (`reserve`: closing codes, a terminating 0) fit as well.
#pragma once

#include "db/site/TextRules.h"
#include "db/text/TextBytes.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace varnel {

// The room a terminating 0 takes, which a conversion keeps in reserve while it writes.
inline constexpr std::size_t kTerminatorRoom = 1;

class BoundedText {
public:
    explicit BoundedText(std::span<char> out) : m_out(out) {}

    bool Fits(std::size_t size, std::size_t reserve) const { return m_size + size + reserve <= m_out.size(); }

    // Writes the piece when it fits with `reserve` bytes to spare; false, writing nothing, otherwise.
    // Inline, as are the other writes: a conversion makes several for every record it writes.
    bool Append(std::string_view piece, std::size_t reserve)
    {
        if (!Fits(piece.size(), reserve)) return false;
        CopyTextBytes(m_out.data() + m_size, piece.data(), piece.size());
        m_size += piece.size();
        return true;
    }
    bool Append(char byte, std::size_t reserve) { return Append(std::string_view(&byte, 1), reserve); }
    // Writes the whole character (under `chars`) at `position` of `text` and moves the position past it; false, with
    // the position unchanged, where the text ends (a lead byte at its end ends it too) or when the
    // character does not fit.
    bool AppendChar(std::string_view text, std::size_t& position, std::size_t reserve, const CharRule& chars);

    // Writes as many of the single-byte pieces `bytes` as fit with `reserve` bytes to spare, in one copy;
    // the count written.
    std::size_t AppendBytesThatFit(std::string_view bytes, std::size_t reserve)
    {
        const std::size_t room = m_size + reserve < m_out.size() ? m_out.size() - reserve - m_size : 0;
        const std::size_t count = std::min(bytes.size(), room);
        CopyTextBytes(m_out.data() + m_size, bytes.data(), count);
        m_size += count;
        return count;
    }

    std::size_t Size() const { return m_size; }
    // Drops what was written after `size`.
    void Truncate(std::size_t size);
    // Writes a 0 after the text when the buffer has room for it; the size stays.
    void Terminate()
    {
        if (m_size < m_out.size()) m_out[m_size] = '\0';
    }

private:
    std::span<char> m_out;
    std::size_t m_size = 0;
};

}  // namespace varnel
