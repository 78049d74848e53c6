// The links stopped and started around the program's steps (a close, the exit, a setup load, the links'
// setup, on-line comms switched on or off), the user told what became of the data waiting for
// off-line scales: the unsent-data file that could not be written or read, and why.
#pragma once

#include "app/StepWithoutData.h"
#include "comms/manager/IdEnqLinkList.h"
#include "db/site/LinkRoles.h"

#include <string>

namespace varnel {

class IDocument;

// After data waiting for scales could not be kept (`failure` says which and why), for a step the user
// may still give up: the user is told (90411) and chooses, OK (true) to take the step without it,
// Cancel to stay.
bool MayGoOnWithoutWaitingData(const std::string& failure, StepWithoutData step);

// After a stop that saved the unsent data, for a step the user may still give up: true to go on.
// When the data could not be saved the user is told and chooses: OK takes the step without it; Cancel
// gives the step up, links that ran running again on `document` with the data waiting. Saved but not
// confirmed by the disk, the user is told so and the step goes on.
bool MayGoOnAfterStop(const LinksStop& stop, CIdEnqLinkList& links, IDocument* document, const LinkRoles& roles,
                      StepWithoutData step);

// After a stop for a step that goes on whatever happens: the user is told when the data could not be
// saved, and that it stays waiting while the program runs, or that the disk did not confirm the save.
void TellIfUnsentDataNotSaved(const LinksStop& stop);

// Starts the links, loading the unsent data of `document`; the user is told when it could not be read.
void StartLinksLoadingUnsentData(CIdEnqLinkList& links, IDocument* document, const LinkRoles& roles);

}  // namespace varnel
