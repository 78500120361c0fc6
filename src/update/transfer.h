#pragma once
// One HTTP exchange on libcurl, driven from the calling thread: the request
// is sent, the answer's body is appended to the caller's buffer, and the
// exchange ends early when the caller's stop token is triggered, one of the
// time-outs runs out or its deadline passes (all read from the injectable
// clock). The send and receive time-outs start again with every byte that
// moves; the deadline does not, so a server that answers a byte at a time
// cannot hold the exchange beyond it.
#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "update/proxy_environment.h"

namespace viremo::update {

struct TransferTimeouts {
    std::chrono::milliseconds connect;  // until the request is sent, name resolution included
    std::chrono::milliseconds send;     // without progress while the body goes out
    std::chrono::milliseconds receive;  // without progress while waiting for the answer
};

struct Transfer {
    std::string_view method;  // "GET" or "POST"
    std::string_view url;     // https only, unless plainHttpAllowed
    std::span<const uint8_t> body;
    std::span<const std::string> headers;  // whole lines, "Name:value"
    std::string_view userAgent;
    std::string_view certificates;  // the trusted authorities as PEM text; empty: the system's store
    const UserProxy* proxy = nullptr;  // nullptr: a direct connection
    TransferTimeouts timeouts;
    Clock::Monotonic deadline = Clock::Monotonic::max();  // the whole exchange ends by then
    bool plainHttpAllowed = false;
};

struct TransferOutcome {
    bool opened = false;  // libcurl gave a handle
    bool sent = false;    // the request line and headers went out
    int error = 0;        // libcurl's CURLcode; 0 when the whole answer arrived
    size_t received = 0;  // body bytes written to the response buffer
    long status = 0;      // the answer's HTTP status, 0 when none came
};

// The body is written from offset 0 and never beyond size - 1, so the last
// byte stays as the caller left it; a longer answer fails the exchange.
TransferOutcome perform(const Transfer& transfer, std::span<uint8_t> response, std::stop_token stop,
                        const Clock& clock);

// A CURLcode of the secure connection: the handshake, the server's
// certificate, the trusted authorities.
bool isTlsFailure(int error);
bool isTimeOut(int error);
// libcurl's words for a CURLcode.
std::string errorText(int error);

}  // namespace viremo::update
