// The PLUs of the table by the number their POS code text reads as ("%ld"), for imports whose lines
// name PLUs by POS code. It gives the PLU that a search of the rows in key order would find (the
// first with that code), built once when first asked and kept current by what the run stores; an
// answer that the table no longer bears out (a PLU deleted or recoded since) rebuilds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace varnel {

class CPluDefRec;
class CPluDefTb;

class PosCodeIndex {
public:
    explicit PosCodeIndex(CPluDefTb& plus) : m_plus(plus) {}

    // The PLU whose POS code reads as `code`, the lowest number of them; 0 for none.
    std::uint32_t Find(long long code);
    // A PLU the run has stored: from now on its code leads to it unless a lower PLU has the code.
    void Note(const CPluDefRec& row);

private:
    void Build();
    bool Holds(std::uint32_t pluNumber, long long code) const;

    CPluDefTb& m_plus;
    bool m_built = false;
    std::unordered_map<long long, std::uint32_t> m_first;
};

// The number a POS code text reads as; none when it does not begin with one.
std::optional<long long> PosCodeNumber(std::string_view text);

}  // namespace varnel
