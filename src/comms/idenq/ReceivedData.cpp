// The packets a receive transaction collected, handed to the document after the transaction on the
// user-interface thread, and the scales that answered it told to the document.
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqLink.h"

#include "db/plu/Document.h"
#include "db/store/ObjDatabase.h"
#include "db/store/StoreTransaction.h"

#include <optional>
#include <string>

namespace varnel {

MessageId CIdEnqLink::FinishReceive()
{
    MessageId message = GetCommsError();
    if (message == 0) {
        if (!ProcessReceivedData()) message = kMsgReceivedNotStored;
        // Every job scale answered: none ended with an error of its own or of the link.
        if (m_document != nullptr)
            for (CLinkScale* scale : GetJobScales())
                if (scale->IsOnline()) m_document->NoteScaleAnswered(m_receiveKind, *scale);
    }
    FreeReceivedData();
    return message;
}

// The packets go into their database as one batch, or one by one where the document names no database
// for them. The transfer is over when they are handed over, all of them in memory: the batch commits
// once, at its end. A packet the document does not take ends the
// processing; in a batch one that the store refuses goes alone and the others go on. Whether the
// database refused is told as a Lumen record's is: by the words the database gives of that write, none
// being left from before; the first refusal's words are kept for the message.
bool CIdEnqLink::ProcessReceivedData()
{
    m_storeRefusal.clear();
    if (m_document == nullptr) return m_received.empty();
    CObjDatabase* const receiving = m_document->GetReceivingDatabase(m_receiveKind);
    CObjDatabase* const database = receiving != nullptr ? receiving : m_document->GetPluDatabase();
    std::optional<StoreBatch> batch;
    if (receiving != nullptr) batch.emplace(*receiving);
    bool allStored = true;
    for (ReceivedPacket& packet : m_received) {
        if (database != nullptr) database->SetLastError(Error{Errc::Io, {}});
        const auto store = [&] { return m_document->StoreReceivedRecord(m_receiveKind, *packet.from, packet.bytes); };
        if (batch ? batch->Record(store) : store()) continue;
        allStored = false;
        const std::string why = database != nullptr ? database->GetLastErrorText() : std::string();
        if (m_storeRefusal.empty()) m_storeRefusal = why;
        if (!batch || why.empty()) break;
    }
    if (batch && !batch->Commit()) {
        allStored = false;
        if (m_storeRefusal.empty()) m_storeRefusal = database->GetLastErrorText();
    }
    if (!m_document->KeepReceivedLists()) allStored = false;
    // The database's words are those of the refusal told, not of a record taken after it.
    if (database != nullptr && !m_storeRefusal.empty()) database->SetLastError(Error{Errc::Io, m_storeRefusal});
    return allStored;
}

void CIdEnqLink::FreeReceivedData() { m_received.clear(); }

}  // namespace varnel
