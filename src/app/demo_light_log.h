#pragma once
// With --demo --debug: the light frames the demo devices last received, in
// the debug log whenever they changed ("demo light frame keyboard: " and the
// bytes in hexadecimal), looked at five times a second. Lets a test, or a
// curious user, see what the devices were sent without a device at hand.
#include <QTimer>

#include <map>
#include <string>
#include <vector>

#include "emulator/demo_set.h"

namespace viremo::app {

class DemoLightLog {
public:
    explicit DemoLightLog(const emulator::DemoSet& demo);

private:
    void Look();

    const emulator::DemoSet& demo_;
    std::map<std::string, std::vector<uint8_t>> last_;
    QTimer timer_;
};

}  // namespace viremo::app
