/*
 * Gathers a connection's bytes up to the first line end and decides once whether they are exactly
 * the show request; longer input is refused.
 */
#include "platform/instance_request.h"

namespace viremo {

InstanceRequestReader::State InstanceRequestReader::Feed(std::string_view bytes) {
    if (state_ != State::Incomplete) return state_;
    const size_t end = bytes.find('\n');
    const std::string_view part = bytes.substr(0, end == std::string_view::npos ? bytes.size() : end + 1);
    // At most one byte beyond kMaxLength is kept, which is enough to detect an overlong line
    // without growing further.
    line_.append(part.substr(0, kMaxLength + 1 - line_.size()));
    if (line_.size() > kMaxLength) state_ = State::Refused;
    else if (end != std::string_view::npos) state_ = line_ == kShowRequest ? State::Show : State::Refused;
    return state_;
}

}  // namespace viremo
