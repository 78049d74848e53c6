// Specify Keyboard Type.
#include "keyboards/SpecifyKbdTypeForm.h"

namespace varnel {

SpecifyKbdTypeForm::Answer SpecifyKbdTypeForm::GetFirst() const
{
    // Only a proposal of exactly 12 offers the bench pair; any other, 6 or 0 included, gets the
    // older sheets.
    if (ProposesBench()) return {"KB-7100 (Standard - 170 keys)", 6};
    return {"TR-&5300", 2};
}

SpecifyKbdTypeForm::Answer SpecifyKbdTypeForm::GetSecond() const
{
    if (ProposesBench()) return {"KB-7100 (Bench - 88 keys)", 12};
    return {"TR-&5200", 0};
}

}  // namespace varnel
