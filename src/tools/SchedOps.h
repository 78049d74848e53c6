// The scheduler's operations beside the text imports and exports and the database import, by the
// code of the operation combo:
//
//   code  class               description                       stored settings
//    0    CLoadBatch          "Load Batch File: <file title>"   path (CString), send flag (u16)
//    1    CLoadProd           ""                                none
//    5    CSaveExitOp         "Save file and exit"              none
//    6    CCompactDbOp        "Compact database"                none
//   7, 8  CCompareScaleDbOp   "Compare Scale vs. DB data"       synchronise flag (u32: 0 code 7, 1 code 8)
//    9    CUpdateScaleLog     "Update scale status log"         none
//   10    CSendScaleLog       "e-mail scale status log"         none
//   11    CDelPluOp           "Delete all PLUs"                 none
//   12    CLoadBuyTestOp      "Meat Cut Test"                   u16 100 (skipped when read), folder (CString)
//
// Every run answers 0 or a message number; 61218 says the database work was done but not every
// scale was reached (the schedule counts it as done).
#pragma once

#include "tools/SchedOp.h"

#include <cstdint>
#include <string>

namespace varnel {

class CLoadBatch final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CLoadBatch)
public:
    static constexpr int kOpType = 0;
    void Serialize(CArchive& ar) override;
    // The batch file chooser on the path and the send flag.
    bool Edit() override;
    // The file read into the open database, or per department into each department's database; the
    // changes sent with the send flag. 61340 when it did not read, 61218 when the send failed.
    MessageId Execute(CVrn3Doc& document) override;
    // The same, save that a file with nothing this installation loads (no record, or sections only of
    // departments it lacks) answers `nothingToLoad`: Execute's 0, or a script's 61379 as Load Batch
    // File tells it.
    MessageId Load(CVrn3Doc& document, MessageId nothingToLoad);
    int GetOpType() const override { return kOpType; }
    std::string GetDescription() const override;
    void CopyFrom(const CLoadBatch& other);

    std::string m_path;
    std::uint16_t m_send = 1;
};

class CLoadProd final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CLoadProd)
public:
    static constexpr int kOpType = 1;
    // Nothing to set, but the dialog takes it.
    bool Edit() override { return true; }
    // The PLU, hourly, operator, rewrap and next-day totals of every scale into the production
    // database, then the clear request when all five read, unless the general setup keeps the totals
    // on the scales. 61326 unless the links run.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
};

class CSaveExitOp final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CSaveExitOp)
public:
    static constexpr int kOpType = 5;
    // The schedule saves itself and ends the program instead.
    MessageId Execute(CVrn3Doc&) override { return kNotRun; }
    int GetOpType() const override { return kOpType; }
    std::string GetDescription() const override;
    bool NeedsLinks() const override { return false; }
};

class CCompactDbOp final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CCompactDbOp)
public:
    static constexpr int kOpType = 6;
    // 0 without an open database; 31490 when the compaction fails.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    std::string GetDescription() const override;
    bool NeedsLinks() const override { return false; }
};

class CCompareScaleDbOp final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CCompareScaleDbOp)
public:
    static constexpr int kCompareOpType = 7;
    static constexpr int kSynchronizeOpType = 8;
    void Serialize(CArchive& ar) override;
    // The comparison's result; 61218 when it found differences that could not all be sent.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return m_synchronize != 0 ? kSynchronizeOpType : kCompareOpType; }
    std::string GetDescription() const override;

    std::uint32_t m_synchronize = 0;
};

class CUpdateScaleLog final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CUpdateScaleLog)
public:
    static constexpr int kOpType = 9;
    // The scales polled and the scale status log written, when that log is on; always 0.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    std::string GetDescription() const override;
};

class CSendScaleLog final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CSendScaleLog)
public:
    static constexpr int kOpType = 10;
    // "sh SendMail.sh <scale status log>" started in the scale data folder, without waiting for it: 0,
    // or 90860 when the script is not there or could not be started.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    std::string GetDescription() const override;
    bool NeedsLinks() const override { return false; }
};

class CDelPluOp final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CDelPluOp)
public:
    static constexpr int kOpType = 11;
    // The scales told to delete every PLU (and nutrition), then every PLU deleted with its price-zone,
    // nutrition and extra price rows; 61218 when the scales could not be told.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    std::string GetDescription() const override;
};

class CLoadBuyTestOp final : public CSchedOp {
    VARNEL_DECLARE_SERIAL(CLoadBuyTestOp)
public:
    static constexpr int kOpType = 12;
    // Its choice in the schedule item's dialog, which titles its chooser too.
    static constexpr const char* kName = "Load Meat Cut Test Data";
    void Serialize(CArchive& ar) override;
    // The test data file chooser; the folder of the file chosen is kept.
    bool Edit() override;
    // The meat cut tests loaded, the new ones written into the folder.
    MessageId Execute(CVrn3Doc& document) override;
    int GetOpType() const override { return kOpType; }
    std::string GetDescription() const override;
    void CopyFrom(const CLoadBuyTestOp& other) { m_folder = other.m_folder; }

    std::string m_folder;
};

}  // namespace varnel
