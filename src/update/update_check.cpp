/*
 * Runs the per-product update check. checkProduct asks the client and shapes the result for the
 * update list. checkProducts loops over the list under one overall deadline, storing the check
 * date and reporting each result before the next product is asked.
 */
#include "update/update_check.h"

#include "update/update_time.h"

namespace viremo::update {

UpdateInfo checkProduct(UpdateServiceClient& service, const ProductEntry& product, std::stop_token stop,
                        Clock::Monotonic notAfter) {
    UpdateInfo info = service.CheckForUpdate(BuildAppKey(product), product.installedVersion,
                                             hasHexadecimalVersions(product), stop, notAfter);
    // Clearing the name of a failed check sends it through the branch below. The outcome and
    // problem are kept, so callers still count the failure.
    if (failed(info)) info.name.clear();
    if (info.name.empty()) {
        const UpdateInfo shown = unansweredInfo(product);
        info.currentVersionText = shown.currentVersionText;
        info.status = kStatusNoNewerVersion;
        info.newVersionText.clear();
    }
    info.name = std::string(product.displayCode);
    info.localFile = localFileName(info.name).string();
    return info;
}

std::filesystem::path localFileName(std::string_view name) {
    std::error_code ignored;
    // With an error code, temp_directory_path returns an empty path on failure, which gives the
    // relative path UpdateData/<name>.exe.
    return std::filesystem::temp_directory_path(ignored) / "UpdateData" / (std::string(name) + ".exe");
}

namespace {

UpdateInfo timedOut(const ProductEntry& product) {
    UpdateInfo info = unansweredInfo(product);
    info.outcome = CheckOutcome::TimedOut;
    info.problem = "the check ran out of time before this product";
    info.localFile = localFileName(info.name).string();
    return info;
}

}  // namespace

WindowStatus checkProducts(UpdateServiceClient& service, std::span<const ProductEntry> products,
                           const std::filesystem::path& updateTime, const Clock& clock, std::stop_token stop,
                           const ProductResult& onResult) {
    size_t failures = 0;
    bool newerVersion = false;
    const Clock::Monotonic deadline = clock.now() + kCheckDeadline;
    for (size_t index = 0; index < products.size(); ++index) {
        const bool late = clock.now() >= deadline;
        const UpdateInfo info = late ? timedOut(products[index]) : checkProduct(service, products[index], stop, deadline);
        // The stop is checked after the request, so a stopped product's result is never reported.
        if (stop.stop_requested()) return WindowStatus::Checking;
        if (failed(info)) ++failures;
        if (info.status == kStatusNewerVersion) newerVersion = true;
        writeLastCheckDate(updateTime, dateText(clock.wallNow()));
        onResult(index, info);
    }
    // A newer version outranks failures: one newer product and two failed ones still give
    // UpdatesAvailable.
    if (newerVersion) return WindowStatus::UpdatesAvailable;
    // An empty product list also ends here, since 0 failures equal 0 products.
    if (failures == products.size()) return WindowStatus::NoConnection;
    return WindowStatus::UpToDate;
}

}  // namespace viremo::update
