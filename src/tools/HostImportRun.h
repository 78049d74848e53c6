// One run of a host-file importer: the document's tables, the file read line by line (CLineFile),
// the run's transaction, the text layout of the site, and the records it hands the scales at the end.
// What a run stores before a failure stays and is still sent, so the database and the scales agree;
// the result stays the failure.
#pragma once

#include "db/plu/PluLayout.h"
#include "db/records/OrlanSendFile.h"
#include "db/site/TextRules.h"
#include "platform/Messages.h"
#include "tools/ImportSendList.h"
#include "tools/LineFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel {

class CArchive;
class CDBComTb;
class CTextImport;
class CPluDefRec;
class CPluDefTb;
class CVrn3Doc;
class IDocument;
class IMainFrame;
class StoreTransaction;
struct CGeneralSetup;
struct PanelNutrition;

// The archive form of the host importers: the text import definition, then the word 100 (skipped on
// loading).
void ExchangeHostImportDefinition(CArchive& ar, CTextImport& definition);

class HostImportRun {
public:
    static constexpr std::uint16_t kExtraMessages = 4;
    static constexpr std::uint16_t kTextRecords = 8;  // ingredient texts
    static constexpr std::size_t kDescLimit = 2050;
    static constexpr std::size_t kMessageLimit = 150;      // an extra message's text
    static constexpr std::size_t kIngredientLimit = 1200;  // an ingredient text

    // `sendTo`: where the changed records go; none: the document.
    explicit HostImportRun(CVrn3Doc& document, IDocument* sendTo = nullptr);
    ~HostImportRun();
    HostImportRun(const HostImportRun&) = delete;
    HostImportRun& operator=(const HostImportRun&) = delete;

    // Opens the file (after the run's previous one) and, the first time, begins the run's transaction:
    // 0, 31508 without a database, 61216 when the file does not open, 61246 when the PLU table is
    // missing or no transaction begins.
    MessageId Open(const std::string& path);
    // Begins the run's transaction without a file (records that come from elsewhere).
    MessageId Begin();
    // The next line; none after the last one (EndOfLines tells why).
    std::optional<std::string_view> ReadLine() { return m_file.ReadLine(); }
    // 0 at the file's end; 31489 at an over-long line (the failure text names it); 61216 when the
    // file could not be read.
    MessageId EndOfLines();
    std::size_t GetLineNumber() const { return m_file.GetLineNumber(); }

    CVrn3Doc& Document() { return m_document; }
    CPluDefTb& Plus() { return *m_plus; }
    IMainFrame& Frame() { return m_frame; }
    const CGeneralSetup& Setup() const;
    const TextRules& Text() const { return m_text; }
    // Where "PLUSEND.GEN" goes and who hears of the PLUs it cannot hold.
    OrlanSendSite SendFileSite() const;

    // The default font of a line (from 0) of the texts of a table.
    char DefaultLineFont(std::uint16_t table, std::size_t line) const;
    // Lays `line` out in the font as a new line at the end of `text`, which stays below `limit` bytes.
    void AppendLine(std::string& text, char font, std::uint16_t labelWidth, std::size_t limit,
                    std::string_view line);

    // A copy of the PLU's row to change, or a new PLU's defaults when it does not exist; `room`: the
    // data bytes the row is to hold once changed, so that its new description needs no new memory.
    std::unique_ptr<CPluDefRec> WorkingPlu(std::uint32_t plu, std::size_t room = kPluEmptyDescRoom) const;
    // Stores a working copy: added when the PLU does not exist, else its row rewritten.
    bool StorePluCopy(std::uint32_t plu, std::unique_ptr<CPluDefRec> work);
    // Adds (`made`) or rewrites (`row`, of the table, as `change` makes it) the PLU, logged as imported
    // and queued. A rewrite the store refuses leaves the row as it was, which is what the file holds.
    bool StorePlu(std::uint32_t plu, std::unique_ptr<CPluDefRec> made);
    using PluChange = std::function<void(CPluDefRec& row)>;
    bool RewritePlu(CPluDefRec& row, const PluChange& change);
    // The PLU and its price-zone rows deleted when it exists; a delete is queued either way.
    bool DeletePlu(std::uint32_t plu);
    // The text of record `key` of a message table (created when missing, named `name` or after its
    // text), logged and queued: 0, or 61246 when it cannot be stored. A key the table does not allow
    // is refused (61290 at the end) and changes nothing.
    MessageId StoreText(std::uint16_t table, std::uint32_t key, std::string_view text, std::uint16_t labelWidth,
                   std::string_view name = {});
    // The nutrition record of `key` (created when missing) given the panel's values, of which a table
    // of the standard layout keeps the contents per serve; logged, with `changeLines` after its line,
    // and queued: 0, or 61246 when it cannot be stored. A key the table or the PLU rules refuse is
    // refused (61290 at the end).
    MessageId StoreNutrition(std::uint32_t key, const PanelNutrition& values,
                             std::span<const std::string> changeLines = {});
    // The PLU is linked to its nutrition record of `key` and marked as having nutrition.
    static void LinkNutrition(CPluDefRec& row, std::uint32_t key);
    // A PLU that the lines after its record go on changing is held rather than written again for each
    // line: HoldPlu writes the PLU held before (false when that fails) and holds `work`, a working
    // copy (WorkingPlu) of PLU `plu`. The held PLU is written once, by WriteHeldPlu or when the run
    // commits, and once written logged and queued once, as added or updated at its first change
    // (NoteHeldPluChanged); a held PLU that never changed is written without either.
    bool HoldPlu(std::uint32_t plu, std::unique_ptr<CPluDefRec> work);
    // Whether the PLU held is `plu`.
    bool IsHolding(std::uint32_t plu) const { return m_held != nullptr && m_heldKey == plu; }
    // The held PLU's description. It is kept as text while the PLU is held, as the row would keep it,
    // and set into the row when the PLU is written.
    std::string_view GetHeldDesc() const { return m_heldDesc; }
    // Lays `line` out in the font as a new line of the held PLU's description, emptied first when
    // `restart`.
    void AppendToHeldDesc(char font, std::string_view line, bool restart);
    // The held PLU changed: added or updated, as the first change says.
    void NoteHeldPluChanged(bool added);
    // Writes the held PLU, if any, and holds none: false when it cannot be stored.
    bool WriteHeldPlu();
    // The record of a message table deleted when it exists; a delete is queued either way.
    bool DeleteText(std::uint16_t table, std::uint32_t key);
    void QueueSend(std::uint16_t table, std::uint32_t key) { m_sends.Queue(ImportSendList::Kind::Send, table, key); }
    void QueuePriceChange(std::uint32_t plu);
    void Refuse() { m_refused = true; }
    bool HasQueued() const { return !m_sends.IsEmpty(); }

    // The end of the run after `result` (0 or the failure): the transaction committed, what it stored
    // sent, the failure shown when asked. The failure, else the send's result, else 61290 when a
    // record was refused.
    // `afterSend`, when given, runs once the records went to the scales, unless the run rolled back;
    // its failure is the run's when the run had none (and is shown when asked).
    MessageId Finish(MessageId result, bool showErrors, const std::function<MessageId()>& afterSend = {});
    // Its steps. Commit: the held PLU written, then `result`, or 61246 when it cannot be written or the
    // transaction rolls back (nothing is then sent);
    // 61290 for a success that refused a record. Send: the queued records to the scales, the send's
    // result (0 with nothing queued).
    MessageId Commit(MessageId result);
    MessageId Send(bool showErrors);
    // Drops everything the run stored and queued, the PLU it holds among them: its commit then keeps
    // and sends nothing.
    void RollBack();
    const std::string& GetFailureText() const { return m_failureText; }

private:
    // The PLU added or rewritten without a log line or a send entry.
    bool AddPluRow(std::uint32_t plu, std::unique_ptr<CPluDefRec> made);
    bool UpdatePluRow(CPluDefRec& row, const PluChange& change);
    void NotePluStored(std::uint32_t plu, bool added);

    CVrn3Doc& m_document;
    IDocument& m_sendTo;
    IMainFrame& m_frame;
    TextRules m_text;
    CLineFile m_file;
    CPluDefTb* m_plus = nullptr;
    std::unique_ptr<StoreTransaction> m_transaction;
    ImportSendList m_sends;
    std::string m_layout;  // where AppendLine lays a line out
    std::unique_ptr<CPluDefRec> m_held;
    std::uint32_t m_heldKey = 0;
    std::string m_heldDesc;
    enum class HeldChange : std::uint8_t { Added, Updated };
    std::optional<HeldChange> m_heldChange;  // none while the held PLU is as it was taken
    bool m_refused = false;
    bool m_committed = false;
    std::string m_failureText;
};

}  // namespace varnel
