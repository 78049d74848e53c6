// The pickers that give a caller the number of a record the user chooses, over the frame's lists and
// the open database, each in pick mode on the caller's number; none when the user cancelled or no
// database is open:
//   FramePluPicker           "Select PLU" with the frame's department codes, price zone and text rules
//   FrameTypedPluPicker      the same, giving the number typed (a number to take, as New PLU's)
//   PickMessageNo            the message list of a message kind (IDocument::SelectMessageNo)
//   MakeCommCenterPicker     the Communication Center's "Select..." by data kind: PLUs for 2 and 9, the
//                            POP message list for 37 and 79, the trays for 53, the operators for 61,
//                            the store settings for 71, the storage texts for 80 and 81, the
//                            departments and groups for 82 and 83
//   MakeKeyDataPickers       "Key Template Settings"' "Select...": PLUs, the message lists by message
//                            type, the operators and the stores
#pragma once

#include "keyboards/edit/KeyTemplateSettingsForm.h"
#include "pluedit/SelectPluForm.h"

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace varnel {

class CMainFrame;
class CVrn3Doc;

PluPicker FramePluPicker(CMainFrame& frame, CVrn3Doc& document, QWidget* parent);
// The same for a number to take: the number typed (-1 when it does not read as one).
TypedPluPicker FrameTypedPluPicker(CMainFrame& frame, CVrn3Doc& document, QWidget* parent);

std::optional<std::uint32_t> PickMessageNo(CMainFrame& frame, CVrn3Doc& document, QWidget* parent,
                                           std::uint32_t messageKind, std::uint32_t current);

using RecordPicker = std::function<std::optional<std::uint32_t>(std::uint16_t kind, std::uint32_t current)>;
RecordPicker MakeCommCenterPicker(CMainFrame& frame, CVrn3Doc& document, QWidget* parent);

KeyDataPickers MakeKeyDataPickers(CMainFrame& frame, CVrn3Doc& document, QWidget* parent);

}  // namespace varnel
