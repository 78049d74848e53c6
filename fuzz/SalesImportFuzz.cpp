// Any bytes as a sales text file: never a crash; a refused import leaves the list as it was; an
// accepted one names every sale it read, all of them in the list, and the list still writes and reads.
#include "FakeSalePrices.h"
#include "FuzzRequire.h"
#include "FuzzScratch.h"

#include "tools/SalesText.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

using varnel::fuzz::Require;

const std::string& ScratchPath()
{
    static const std::string path = varnel::fuzz::ScratchFile("sales-import-fuzz.txt");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(ScratchPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    varnel::test::FakeSalePrices prices;
    prices.m_prices = {{{10, 0}, 500}, {{11, 2}, 700}};
    varnel::CSaleWizList list;
    auto sale = std::make_unique<varnel::CSaleWizSale>();
    sale->m_name = "Spring";
    sale->m_prices.push_back(std::make_unique<varnel::CSalePrice>(10, 0, 100, 500));
    list.GetSales().push_back(std::move(sale));
    const std::vector<std::uint8_t> before = list.SaveToBytes();

    varnel::SalesImport counts;
    const varnel::MessageId result = varnel::ImportSalesFile(varnel::RealFileSystem(), ScratchPath(), list, prices, counts);
    if (result != 0) {
        Require(list.SaveToBytes() == before);
        return 0;
    }
    Require(counts.sales == counts.names.size());
    for (const std::string& name : counts.names) Require(!name.empty() && list.FindSale(name) != nullptr);
    varnel::CSaleWizList again;
    Require(again.LoadFromBytes(list.SaveToBytes()) == 0);
    return 0;
}
