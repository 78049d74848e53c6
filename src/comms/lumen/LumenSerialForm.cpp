/*
 * Copies the serial link's settings into a form, turning the parity letter into the word shown,
 * and lets the trace switch and the trace file change. On OK, every field is written back, with
 * parity turned back into its letter. Setup runs the form through the comms dialogs and leaves the
 * link untouched unless the dialog returns true.
 */
#include "comms/lumen/LumenSerialForm.h"

#include "comms/dialogs/CommsDialogs.h"
#include "comms/lumen/LumenRs232Link.h"
#include "db/site/MainFrame.h"
#include "db/text/PathText.h"
#include "platform/UserPrompt.h"
#include "settings/SettingsMessages.h"

namespace varnel {

LumenSerialForm::LumenSerialForm(const CLumenRs232Link& link)
    : port(link.m_port),
      baudRate(link.m_baudRate),
      parity(link.m_parity == "E" ? "EVEN" : link.m_parity == "O" ? "ODD" : "N"),
      dataBits(link.m_dataBits),
      stopBits(link.m_stopBits),
      rtsCts(link.m_useRtsCts != 0),
      m_logging(link.m_logging != 0),
      m_logFile(link.m_logFile)
{
}

void LumenSerialForm::SetLogging(bool on)
{
    m_logging = on;
    // A file dialog the user cancels leaves logging on with no file named.
    if (on && m_logFile.empty()) (void)ChangeFile();
}

bool LumenSerialForm::ChangeFile()
{
    FileRequest request;
    request.kind = FileRequest::Kind::Save;
    request.title = GetMessageText(kMsgSelectLogFile);
    // With no file yet, the dialog opens on "*.txt".
    request.fileName = m_logFile.empty() ? "*.txt" : m_logFile;
    request.filter = "Text files (*.txt) |*.txt|All files (*.*) |*.*||";
    const std::optional<std::string> file = AskFileName(request);
    // A cancelled dialog keeps the previous file and answers false.
    if (!file) return false;
    m_logFile = *file;
    return true;
}

std::string LumenSerialForm::GetShownLogFile() const
{
    return AbbreviatePath(m_logFile, kShownPathLength, CurrentTextRules().chars);
}

void LumenSerialForm::StoreInto(CLumenRs232Link& link) const
{
    link.m_port = port;
    link.m_baudRate = baudRate;
    link.m_parity = parity == "EVEN" ? "E" : parity == "ODD" ? "O" : "N";
    link.m_dataBits = dataBits;
    link.m_stopBits = stopBits;
    link.m_useRtsCts = rtsCts ? 1 : 0;
    link.m_logging = m_logging ? 1 : 0;
    link.m_logFile = m_logFile;
}

bool CLumenRs232Link::Setup()
{
    LumenSerialForm form(*this);
    ICommsDialogs* dialogs = GetCommsDialogs();
    // Without a dialogs service, or when the dialog is not confirmed, the link keeps all its
    // values.
    if (!dialogs || !dialogs->RunLumenSerial(form)) return false;
    form.StoreInto(*this);
    return true;
}

}  // namespace varnel
