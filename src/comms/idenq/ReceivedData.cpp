// The packets a receive transaction collected, handed to the document after the transaction on the
// user-interface thread, and the scales that answered it told to the document.
#include "comms/dialogs/LinkMessages.h"
#include "comms/idenq/IdEnqLink.h"

#include "db/plu/Document.h"
#include "db/store/ObjDatabase.h"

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

// A packet the document does not take ends the processing. Whether the database refused it is told as
// a Lumen record's is: by the words the database gives of that write, none being left from before.
bool CIdEnqLink::ProcessReceivedData()
{
    m_storeRefusal.clear();
    if (m_document == nullptr) return m_received.empty();
    CObjDatabase* database = m_document->GetPluDatabase();
    for (ReceivedPacket& packet : m_received) {
        if (database != nullptr) database->SetLastError(Error{Errc::Io, {}});
        if (!m_document->StoreReceivedRecord(m_receiveKind, *packet.from, packet.bytes)) {
            if (database != nullptr) m_storeRefusal = database->GetLastErrorText();
            return false;
        }
    }
    return true;
}

void CIdEnqLink::FreeReceivedData() { m_received.clear(); }

}  // namespace varnel
