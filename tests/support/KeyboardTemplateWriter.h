// Keyboard templates (".kpt") made from a keyboard, at version 200, in the form ImportTemplate reads
// (keyboards/KeyboardTemplate.h): the files the tests import.
#pragma once

#include "keyboards/Keyboard.h"

#include <cstdint>
#include <vector>

namespace varnel::test {

std::vector<std::uint8_t> WriteTemplate(const CKeyboard& keyboard);

}  // namespace varnel::test
