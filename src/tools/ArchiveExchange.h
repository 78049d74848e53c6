// One call for a field that a Serialize both stores and loads, so that a layout is written once.
#pragma once

#include "platform/Archive.h"
#include "platform/ArchiveCollections.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

template <class Word>
void Exchange(CArchive& ar, Word& word)
{
    if (ar.IsStoring()) ar << word;
    else ar >> word;
}

inline void Exchange(CArchive& ar, std::string& text)
{
    if (ar.IsStoring()) ar << std::string_view(text);
    else ar >> text;
}

inline void Exchange(CArchive& ar, std::vector<std::uint16_t>& words) { SerializeWordArray(ar, words); }

}  // namespace varnel
