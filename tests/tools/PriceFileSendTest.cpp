// A price-change file through the real document and link manager to simulated ID-ENQ scales on
// loopback TCP: in head-office mode each scale takes the price of its own zone.
#include "TextImportFixture.h"

#include "LinkWaits.h"
#include "SimulatedSite.h"

#include <gtest/gtest.h>

#include <set>

namespace varnel::test {
namespace {

constexpr std::uint16_t kPriceChangeFile = 14;

class PriceFileSendTest : public TextImportTest {
protected:
    void SetUp() override
    {
        TextImportTest::SetUp();
        context.sendTo = nullptr;  // the changes go to the scales through the document
        // Each link and its scale on a clock of their own, so that neither pair times out the other.
        for (std::size_t at = 0; at < m_scales.size(); ++at) {
            std::unique_ptr<CIdEnqLink> link = m_scales[at].MakeLink(
                static_cast<std::uint16_t>(at + 1), static_cast<std::uint16_t>(11 + at), m_clocks[at], m_pinger);
            link->m_scales.front()->m_priceZone = static_cast<std::uint16_t>(at + 1);
            host.GetLinks().Add(std::move(link));
        }
    }
    void TearDown() override
    {
        (void)host.GetLinks().StopLinks(false);
        TextImportTest::TearDown();
    }

    // The packets each scale took, as texts, in no order.
    std::multiset<std::string> Received(std::size_t at) const
    {
        std::multiset<std::string> texts;
        for (const Bytes& packet : m_scales[at].Sim().Packets(1)) texts.emplace(packet.begin(), packet.end());
        return texts;
    }

    ScriptedPinger m_pinger;
    std::array<FakeClock, 2> m_clocks;
    mutable std::array<SimulatedScale, 2> m_scales{SimulatedScale{Transport::Tcp, &m_clocks[0]},
                                                   SimulatedScale{Transport::Tcp, &m_clocks[1]}};
};

INSTANTIATE_TEST_SUITE_P(Databases, PriceFileSendTest, ::testing::Values("pld"));

TEST_P(PriceFileSendTest, EachScaleGetsAPriceChangeForEveryChangedPluInItsOwnZone)
{
    frame.m_priceZones.SetZone(1, "Town");
    frame.m_priceZones.SetZone(2, "Coast");
    frame.m_priceZoneFields = {1005};
    frame.m_setup.m_priceZoneMode = 2;  // head office: the file's records of every zone are taken
    CTextImport plus;
    plus.m_operation = CTextImport::Additions;
    plus.m_sendToScales = 0;
    ASSERT_EQ(Import("Plu_No,UnitPrice\n7,1\n8,2\n123,5\n", plus), 0);

    frame.m_setup.m_onlineComms = 1;
    EXPECT_TRUE(host.GetLinks().StartLinks(doc.get(), host.GetLinkRoles(), false));
    ASSERT_TRUE(WaitUntilIdle(host.GetLinks()));  // the start polls the scales
    CTextImport changes;
    changes.m_fileType = kPriceChangeFile;
    changes.m_includesPriceZone = 1;
    // PLU 7 in both zones, PLU 123 in the row; PLU 8 at the price it has, so nothing for it.
    ASSERT_EQ(Import("7,1,2.50\n7,2,3.75\n123,0,5.99\n8,0,2\n", changes), 0);
    ASSERT_TRUE(WaitUntilSent(host.GetLinks()));

    // "31", the PLU in six digits, "0", the price in five.
    EXPECT_EQ(Received(0), (std::multiset<std::string>{"31000007000250", "31000123000599"}));
    EXPECT_EQ(Received(1), (std::multiset<std::string>{"31000007000375", "31000123000599"}));
}

}  // namespace
}  // namespace varnel::test
