// The serial ports a link's settings offer: the on-board ports under the names stored setups carry,
// and the USB and ACM serial adapters plugged in, by their device paths. A link stores the chosen (or
// typed) text as its port name; NativeSerialDeviceName turns it into the device it opens.
#pragma once

#include <string>
#include <vector>

namespace varnel {

// "COM1" to "COM4", then the "ttyUSB<n>" and "ttyACM<n>" devices of `deviceDirectory` as paths, each
// kind in the order of its numbers.
std::vector<std::string> SerialPortChoices(const std::string& deviceDirectory = "/dev");

}  // namespace varnel
