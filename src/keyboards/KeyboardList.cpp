/*
 * Registers CKeyboardList with the archive framework under schema 1.
 */
#include "keyboards/KeyboardList.h"

namespace varnel {

VARNEL_IMPLEMENT_SERIAL(CKeyboardList, 1)

}  // namespace varnel
