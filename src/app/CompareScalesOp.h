// The comparison of the current department's scales with the database, as an unattended run makes
// it: the PLUs compared, whether anything differed, and with `synchronise` every compared scale sent
// what differed. The result is the comparison's status; whether every send of the synchronisation
// went out is told apart.
#pragma once

#include "platform/Messages.h"

namespace varnel {

class CVrn3Doc;
class IDocumentHost;

struct CompareScalesOutcome {
    MessageId result = 0;
    bool differences = false;
    bool synchronised = true;  // false when a scale's synchronising send failed
};

CompareScalesOutcome RunCompareScalesOp(CVrn3Doc& document, IDocumentHost& host, bool synchronise);

}  // namespace varnel
