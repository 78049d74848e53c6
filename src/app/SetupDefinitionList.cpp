/*
 * Stores and reads an unbuilt list under its name through SerializeUnbuiltCollection.
 */
#include "app/SetupDefinitionList.h"

#include "platform/ArchiveCollections.h"

namespace varnel {

void UnbuiltDefinitionList::Serialize(CArchive& ar) { SerializeUnbuiltCollection(ar, m_what); }

}  // namespace varnel
