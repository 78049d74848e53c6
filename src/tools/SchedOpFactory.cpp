// CSchedOp::Duplicate: the operation of each code made anew and given the settings of the one copied.
#include "tools/DbImport.h"
#include "tools/SchedOps.h"
#include "tools/TextExport.h"
#include "tools/TextImport.h"

namespace varnel {
namespace {

// A new `Op` with the settings of `op` when `op` is one.
template <class Op>
std::unique_ptr<CSchedOp> CopyOf(const CSchedOp& op)
{
    auto copy = std::make_unique<Op>();
    if (const auto* same = dynamic_cast<const Op*>(&op)) copy->CopyFrom(*same);
    return copy;
}

// A new `Op` of an operation without settings.
template <class Op>
std::unique_ptr<CSchedOp> Fresh()
{
    return std::make_unique<Op>();
}

std::unique_ptr<CSchedOp> Compare(bool synchronise)
{
    auto copy = std::make_unique<CCompareScaleDbOp>();
    copy->m_synchronize = synchronise ? 1 : 0;
    return copy;
}

}  // namespace

std::unique_ptr<CSchedOp> CSchedOp::Duplicate(const CSchedOp* op)
{
    if (op == nullptr) return nullptr;
    switch (op->GetOpType()) {
    case CLoadBatch::kOpType: return CopyOf<CLoadBatch>(*op);
    case CLoadProd::kOpType: return Fresh<CLoadProd>();
    case CTextImport::kOpType: return CopyOf<CTextImport>(*op);
    case CTextExport::kOpType: return CopyOf<CTextExport>(*op);
    case CDbImport::kOpType: return CopyOf<CDbImport>(*op);
    case CSaveExitOp::kOpType: return Fresh<CSaveExitOp>();
    case CCompactDbOp::kOpType: return Fresh<CCompactDbOp>();
    case CCompareScaleDbOp::kCompareOpType: return Compare(false);
    case CCompareScaleDbOp::kSynchronizeOpType: return Compare(true);
    case CUpdateScaleLog::kOpType: return Fresh<CUpdateScaleLog>();
    case CSendScaleLog::kOpType: return Fresh<CSendScaleLog>();
    case CDelPluOp::kOpType: return Fresh<CDelPluOp>();
    case CLoadBuyTestOp::kOpType: return CopyOf<CLoadBuyTestOp>(*op);
    default: return nullptr;
    }
}

}  // namespace varnel
