// The report window as the document opens it in the tests: it takes the pending report into a print
// view without its window, and picks messages as the test says.
#pragma once

#include "app/Vrn3Doc.h"
#include "reports/PrintViewForm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace varnel::test {

class FormWindowUi final : public IDocumentUi {
public:
    FormWindowUi(std::unique_ptr<CVrn3Doc>& document, const IClock& clock) : m_document(document), m_clock(clock) {}
    bool OpenReportWindow() override
    {
        std::unique_ptr<IReport> pending = m_document->DetachReport();
        auto* report = dynamic_cast<CReportBase*>(pending.get());
        if (report == nullptr) return false;
        (void)pending.release();
        form = std::make_unique<PrintViewForm>(std::unique_ptr<CReportBase>(report), page, m_clock);
        return true;
    }
    std::optional<std::uint32_t> SelectMessageNo(std::uint32_t kind, std::uint32_t current) override
    {
        return pickMessage ? pickMessage(kind, current) : std::nullopt;
    }

    ReportPageSize page = kDefaultReportPage;
    // The message list in pick mode: the number the user chooses; none for Cancel.
    std::function<std::optional<std::uint32_t>(std::uint32_t kind, std::uint32_t current)> pickMessage;
    std::unique_ptr<PrintViewForm> form;

private:
    std::unique_ptr<CVrn3Doc>& m_document;
    const IClock& m_clock;
};

}  // namespace varnel::test
