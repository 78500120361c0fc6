#pragma once
// The request a second start sends the running instance over the single
// instance's socket: one short line, "show". The running instance reads at
// most kMaxLength bytes of it; anything else is refused and the connection
// closed.
#include <string>
#include <string_view>

namespace viremo {

inline constexpr std::string_view kShowRequest = "show\n";

class InstanceRequestReader {
public:
    static constexpr size_t kMaxLength = 64;
    enum class State { Incomplete, Show, Refused };

    // Takes the next bytes of the connection; once the state is no longer
    // Incomplete it stays as it is.
    State Feed(std::string_view bytes);
    State state() const { return state_; }

private:
    std::string line_;
    State state_ = State::Incomplete;
};

}  // namespace viremo
