#pragma once
// Window messages: a number and two parameters, as the program's windows and
// threads exchange them.
#include <cstdint>

namespace viremo::toolkit {

using WindowHandle = std::uint32_t;
inline constexpr WindowHandle kNoWindow = 0;

struct Message {
    unsigned id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Numbers the toolkit itself uses. Program messages start at kMsgUser;
// registered messages at kMsgRegisteredFirst.
inline constexpr unsigned kMsgDestroy = 0x0002;
inline constexpr unsigned kMsgClose = 0x0010;
inline constexpr unsigned kMsgTimer = 0x0113;
inline constexpr unsigned kMsgActivate = 0x0006;
// The window was shown (wParam 1) or hidden (0).
inline constexpr unsigned kMsgShowWindow = 0x0018;
// The window was minimised, maximised or restored; wParam says which.
inline constexpr unsigned kMsgSize = 0x0005;
inline constexpr std::uintptr_t kSizeRestored = 0;
inline constexpr std::uintptr_t kSizeMinimized = 1;
inline constexpr std::uintptr_t kSizeMaximized = 2;
inline constexpr unsigned kMsgUser = 0x0400;
inline constexpr unsigned kMsgRegisteredFirst = 0xC000;

}  // namespace viremo::toolkit
