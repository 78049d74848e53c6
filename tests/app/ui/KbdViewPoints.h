// Where a test clicks a key of the keyboard layout editor: the centre of the key at a position, in
// the editor's viewport pixels, as the view maps the sheet at its zoom and scroll.
#pragma once

#include "keyboards/ui/KbdView.h"

#include <QPoint>

#include <cstddef>

namespace varnel::test {

inline QPoint KeyCentre(const CKbdView& view, std::size_t position)
{
    return view.Mapping().ToDevice(view.Form().KeyRect(position)).center().toPoint();
}

}  // namespace varnel::test
