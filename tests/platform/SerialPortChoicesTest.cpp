// The ports a serial link offers: the four on-board ports, then the USB and ACM adapters present.
#include "platform/SerialPortChoices.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace varnel::test {
namespace {

TEST(SerialPortChoices, TheOnBoardPortsComeFirstThenTheAdaptersPresentInNumberOrder)
{
    TempDir dev;
    for (const char* name : {"ttyUSB10", "ttyACM0", "ttyUSB2", "ttyUSB0", "ttyS4", "ttyUSB", "ttyUSBa", "ttyACM1x",
                             "console", "xttyUSB1"})
        WriteWholeFile(dev.File(name), "");
    EXPECT_EQ(SerialPortChoices(dev.Path()),
              (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", dev.File("ttyUSB0"), dev.File("ttyUSB2"),
                                        dev.File("ttyUSB10"), dev.File("ttyACM0")}));
    // No device directory: the on-board ports alone.
    EXPECT_EQ(SerialPortChoices(dev.File("none")), (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4"}));
}

}  // namespace
}  // namespace varnel::test
