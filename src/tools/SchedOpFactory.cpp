// CSchedOp::Duplicate: the operation of each code made anew and given the settings of the one copied.
#include "tools/DbImport.h"
#include "tools/SchedOps.h"
#include "tools/TextExport.h"
#include "tools/TextImport.h"

namespace varnel {
namespace {

// The settings of `op` into `copy`, both of class `Op`.
template <class Op>
void CopySettings(CSchedOp& copy, const CSchedOp& op)
{
    // The dynamic_cast leaves the copy untouched when `op` is not an `Op`; the static_cast relies
    // on `copy` having come from Create with the same code.
    if (const auto* same = dynamic_cast<const Op*>(&op)) static_cast<Op&>(copy).CopyFrom(*same);
}

template <class Op>
std::unique_ptr<CSchedOp> Fresh()
{
    return std::make_unique<Op>();
}

// Codes 7 and 8 share one class; the flag set here is what later makes GetOpType answer 7 or 8.
std::unique_ptr<CSchedOp> Compare(bool synchronise)
{
    auto compare = std::make_unique<CCompareScaleDbOp>();
    compare->m_synchronize = synchronise ? 1 : 0;
    return compare;
}

}  // namespace

// Each code from 0 to 12 makes its own class with its default settings, so the combo's codes and
// this switch must agree.
std::unique_ptr<CSchedOp> CSchedOp::Create(int code)
{
    switch (code) {
    case CLoadBatch::kOpType: return Fresh<CLoadBatch>();
    case CLoadProd::kOpType: return Fresh<CLoadProd>();
    case CTextImport::kOpType: return Fresh<CTextImport>();
    case CTextExport::kOpType: return Fresh<CTextExport>();
    case CDbImport::kOpType: return Fresh<CDbImport>();
    case CSaveExitOp::kOpType: return Fresh<CSaveExitOp>();
    case CCompactDbOp::kOpType: return Fresh<CCompactDbOp>();
    case CCompareScaleDbOp::kCompareOpType: return Compare(false);
    case CCompareScaleDbOp::kSynchronizeOpType: return Compare(true);
    case CUpdateScaleLog::kOpType: return Fresh<CUpdateScaleLog>();
    case CSendScaleLog::kOpType: return Fresh<CSendScaleLog>();
    case CDelPluOp::kOpType: return Fresh<CDelPluOp>();
    case CLoadBuyTestOp::kOpType: return Fresh<CLoadBuyTestOp>();
    default: return nullptr;
    }
}

std::unique_ptr<CSchedOp> CSchedOp::Duplicate(const CSchedOp* op)
{
    if (op == nullptr) return nullptr;
    // The copy takes its class from the original's code, so a code that Create does not know
    // yields no copy.
    auto copy = Create(op->GetOpType());
    if (!copy) return nullptr;
    // Only the classes that store settings beyond their code copy them here, through their
    // CopyFrom; for codes 7 and 8, Create has already set the flag to match.
    switch (op->GetOpType()) {
    case CLoadBatch::kOpType: CopySettings<CLoadBatch>(*copy, *op); break;
    case CTextImport::kOpType: CopySettings<CTextImport>(*copy, *op); break;
    case CTextExport::kOpType: CopySettings<CTextExport>(*copy, *op); break;
    case CDbImport::kOpType: CopySettings<CDbImport>(*copy, *op); break;
    case CLoadBuyTestOp::kOpType: CopySettings<CLoadBuyTestOp>(*copy, *op); break;
    default: break;  // no settings, or (codes 7 and 8) the code's own
    }
    return copy;
}

}  // namespace varnel
