// Any bytes as "SaleWiz.def": never a crash or an over-read; a file that is refused leaves the list
// as it was, and one that is read writes back as bytes that read again to the same list.
#include "FuzzRequire.h"

#include "tools/SaleWizList.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

using varnel::fuzz::Require;

varnel::CSaleWizList KnownList()
{
    varnel::CSaleWizList list;
    auto sale = std::make_unique<varnel::CSaleWizSale>();
    sale->m_name = "Known";
    sale->m_prices.push_back(std::make_unique<varnel::CSalePrice>(1, 0, 100, 200));
    list.GetSales().push_back(std::move(sale));
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    varnel::CSaleWizList list = KnownList();
    const std::vector<std::uint8_t> before = list.SaveToBytes();
    if (list.LoadFromBytes(std::span(data, size)) != 0) {
        Require(list.SaveToBytes() == before);
        return 0;
    }
    const std::vector<std::uint8_t> written = list.SaveToBytes();
    varnel::CSaleWizList again;
    Require(again.LoadFromBytes(written) == 0);
    Require(again.SaveToBytes() == written);
    return 0;
}
