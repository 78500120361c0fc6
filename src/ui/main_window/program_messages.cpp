/*
 * Registers the program's message names once per process and tells which names other programs may
 * send. The numbers are kept in Registered's static for every later call.
 */
#include "ui/main_window/program_messages.h"

#include <array>

#include "toolkit/message_queue.h"

namespace viremo::ui {

namespace {

unsigned Register(std::string_view name) { return toolkit::CMessageQueue::RegisterWindowMessage(name); }

}  // namespace

const RegisteredMessages& Registered() {
    // As a function-local static, this is registered on the first call and initialised only once,
    // even when threads race to it.
    static const RegisteredMessages messages{
        Register(kIdentity),
        Register(kUpdateProgressName),
        Register(kLightingAnnouncementName),
        Register(kLightingRequestName),
        Register(kDeviceTableQueryName),
        Register(kAudioCompanionName),
        Register("Game_Start"),
        Register("Game_End"),
        Register("Game_Kill"),
        Register("Game_Death"),
    };
    return messages;
}

bool IsAcceptedFromOtherPrograms(std::string_view name) {
    // The lighting announcement and audio companion names are left out, and only IsRegisteredName
    // accepts them.
    static constexpr std::array<std::string_view, 8> kAccepted = {
        kIdentity, kUpdateProgressName, kLightingRequestName, kDeviceTableQueryName,
        "Game_Start", "Game_End", "Game_Kill", "Game_Death",
    };
    for (std::string_view accepted : kAccepted)
        if (accepted == name) return true;
    return false;
}

bool IsRegisteredName(std::string_view name) {
    return IsAcceptedFromOtherPrograms(name) || name == kLightingAnnouncementName || name == kAudioCompanionName;
}

}  // namespace viremo::ui
