// viremoctl update check: asks the update service about the application and
// the firmware of every connected device, as the settings window does, and
// prints each product's state.
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "device_backend.h"
#include "devices/device_tables.h"
#include "devices/interface_probe.h"
#include "hid/hid_device.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "update/product_list.h"
#include "update/update_check.h"
#include "update/update_service.h"
#include "update/update_time.h"

namespace viremoctl {
namespace {

using namespace viremo::update;
using viremo::devices::kKindCount;

// The firmware version of each kind's device (by kind index, the order of
// the device tabs): the USB version number of its command interface, on its
// cable or else through its receiver, as `viremoctl info` shows it; 0 when
// the device is not connected.
std::array<int, kKindCount> connectedFirmwareVersions(viremo::hid::Backend& backend) {
    // Zero-initialised so that kinds with no command interface, or one that fails to open, keep
    // version 0.
    std::array<int, kKindCount> versions{};
    for (int kind = 0; kind < kKindCount; ++kind) {
        const auto found = viremo::devices::probeCommandInterface(backend, kind);
        viremo::hid::HidDevice device(backend);
        // The version is read only when a command interface was found and opened; a fresh
        // HidDevice is made for each kind.
        if (found && device.Open(found->path, true, false, true, false))
            versions[size_t(kind)] = device.VersionNumber();
    }
    return versions;
}

// An answered check is split by status: kStatusNewerVersion reads "update available", and any
// other status reads "up to date". The final return gives "" for a value outside the listed
// outcomes.
const char* outcomeText(const UpdateInfo& info) {
    switch (info.outcome) {
    case CheckOutcome::Answered:
        return info.status == kStatusNewerVersion ? "update available" : "up to date";
    case CheckOutcome::NoService: return "no update service configured";
    case CheckOutcome::Refused: return "request refused";
    case CheckOutcome::UrlRefused: return "service URL refused";
    case CheckOutcome::NotSent: return "no connection to the update service";
    case CheckOutcome::TlsFailed: return "TLS failure";
    case CheckOutcome::TimedOut: return "timed out";
    case CheckOutcome::NoAnswer: return "no answer from the update service";
    case CheckOutcome::HttpStatus: return "HTTP error from the update service";
    case CheckOutcome::BadAnswer: return "answer not understood";
    }
    return "";
}

// What became of the check, and why when it failed.
std::string stateOf(const UpdateInfo& info) {
    // For example, a timeout with a problem text gives "timed out (<problem>)". The problem passes
    // through displayable first.
    std::string state = outcomeText(info);
    if (!info.problem.empty()) state += " (" + viremo::text::displayable(info.problem) + ")";
    return state;
}

// Every status other than the two named ones reads "everything up to date".
const char* summaryOf(WindowStatus status) {
    switch (status) {
    case WindowStatus::UpdatesAvailable: return "updates available";
    case WindowStatus::NoConnection: return "no connection to the update service";
    default: return "everything up to date";
    }
}

// The new version is shown only when it is newer.
std::string newVersionOf(const UpdateInfo& info) {
    return info.status == kStatusNewerVersion ? info.newVersionText : std::string();
}

struct Checked {
    ProductEntry product;
    UpdateInfo info;
};

// Unlike the text output, state and problem are kept as separate fields. newVersionText is empty
// unless the status is kStatusNewerVersion.
Json::Value jsonOf(const std::vector<Checked>& results, WindowStatus status) {
    Json::Value document(Json::objectValue);
    document["status"] = summaryOf(status);
    Json::Value& products = document["products"] = Json::Value(Json::arrayValue);
    for (const auto& [product, info] : results) {
        Json::Value entry(Json::objectValue);
        entry["name"] = info.name;
        entry["application"] = isApplication(product);
        entry["installedVersion"] = product.installedVersion;
        entry["installedVersionText"] = info.currentVersionText;
        entry["newVersionText"] = newVersionOf(info);
        entry["versionName"] = info.versionName;
        entry["path"] = info.path;
        entry["deviceId"] = info.deviceId;
        entry["status"] = info.status;
        entry["state"] = outcomeText(info);
        entry["problem"] = info.problem;
        products.append(entry);
    }
    return document;
}

// Prints one row per product: name, installed version, new version or "-", and the state with its
// problem.
void printText(const std::vector<Checked>& results) {
    for (const auto& [product, info] : results) {
        const std::string newVersion = newVersionOf(info);
        std::printf("%-3s %-12s %-12s %s\n", info.name.c_str(), info.currentVersionText.c_str(),
                    newVersion.empty() ? "-" : newVersion.c_str(), stateOf(info).c_str());
    }
}

struct CheckArguments {
    ServiceSettings service;
};

// The first word must be "check"; options may follow in any order. --allow-plain-http takes no
// value, while --service and --ca-file each consume the next word, and a repeated option keeps its
// last value. An unknown word, or a value option as the last word, returns nullopt, which the
// caller reports as a usage error.
std::optional<CheckArguments> checkArguments(Arguments arguments) {
    if (arguments.empty() || arguments[0] != "check") return std::nullopt;
    CheckArguments parsed;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--allow-plain-http") {
            parsed.service.allowPlainHttp = true;
            continue;
        }
        if (i + 1 >= arguments.size()) return std::nullopt;
        if (arguments[i] == "--service") parsed.service.baseUrl = arguments[++i];
        else if (arguments[i] == "--ca-file") parsed.service.authorityFile = arguments[++i];
        else return std::nullopt;
    }
    return parsed;
}

}  // namespace

// The service settings are checked before any device is probed, so a missing URL, refused URL or
// unusable certificate file fails without opening devices.
int runUpdate(const Options& options, Arguments arguments) {
    const auto parsed = checkArguments(arguments);
    if (!parsed) return failUsage(options);
    UpdateServiceClient service(parsed->service);
    if (!service.IsConfigured()) return fail("no update service is configured (give --service URL)");
    if (const auto refusal = service.UrlRefusal()) return fail(*refusal);
    if (!service.IsAuthorityUsable())
        return fail("no certificate in " + parsed->service.authorityFile.string());

    const auto firmware = connectedFirmwareVersions(deviceBackend(options));
    const std::vector<ProductEntry> products = productList(firmware, GetInstalledAppVersion());
    std::vector<Checked> results;
    // The callback pairs each reported index with its product entry, so results follow the order
    // in which checkProducts reports them.
    const WindowStatus status =
        checkProducts(service, products, updateTimeFile(), viremo::systemClock(), {},
                      [&](size_t index, const UpdateInfo& info) { results.push_back({products[index], info}); });
    if (options.json) printJson(jsonOf(results, status));
    else printText(results);
    // Flushes the printed results so they are written out before any failure is reported.
    std::fflush(stdout);
    // Only NoConnection makes the exit fail, and the per-product results have already been printed
    // by then.
    if (status == WindowStatus::NoConnection) return fail("no product could be checked with the update service");
    return kSuccess;
}

}  // namespace viremoctl
