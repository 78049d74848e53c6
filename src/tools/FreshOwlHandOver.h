// The hand-over of format 5 (FreshOwl) definitions of PLU files to the FreshOwl host-file importer,
// which lives with the other host-file importers: they register a maker of it at start-up, and each
// run makes a new importer for its file. Until one is registered such a run ends with 61339.
#pragma once

#include "platform/Messages.h"

#include <memory>
#include <string>

namespace varnel {

class CTextImport;
class CVrn3Doc;
struct TextImportContext;

class IFreshOwlImport {
public:
    virtual ~IFreshOwlImport() = default;
    // Reads the definition's file (its file name, never asked for) into the document and sends what
    // changed: 0 or the message of what ended the run.
    virtual MessageId Import(CVrn3Doc& document, const CTextImport& definition, const TextImportContext& context,
                             bool showErrors) = 0;
    // The run's result stamp for automation; empty after a success.
    virtual const std::string& GetResultStamp() const = 0;
};

using FreshOwlImportMaker = std::unique_ptr<IFreshOwlImport> (*)();

// Registers the maker (null removes it) and returns the one it replaces.
FreshOwlImportMaker SetFreshOwlImportMaker(FreshOwlImportMaker maker);
FreshOwlImportMaker GetFreshOwlImportMaker();

}  // namespace varnel
