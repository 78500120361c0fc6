/*
 * Builds the product list from the device model table, whose last row stands for the application.
 * It also derives each product's service key and the result shown when the service gives no
 * answer.
 */
#include "update/product_list.h"

#include "platform/application_version.h"
#include "platform/text.h"
#include "update/version_number.h"

namespace viremo::update {
namespace {

const ProductEntry& applicationRow() { return devices::kModelTable.back(); }

}  // namespace

std::vector<ProductEntry> productList(std::span<const int> firmwareVersions, int applicationVersion) {
    std::vector<ProductEntry> products;
    for (size_t row = 0; row < devices::kModelTable.size(); ++row) {
        ProductEntry product = devices::kModelTable[row];
        const bool last = row + 1 == devices::kModelTable.size();
        // The last row takes the application's version. Other rows take the firmware version at
        // their own index, or 0 past the span's end. Products with version 0 are left out, so
        // firmware versions {5, 0} keep only row 0, plus the application when its version is
        // nonzero.
        product.installedVersion = last ? applicationVersion
                                        : row < firmwareVersions.size() ? firmwareVersions[row] : 0;
        if (product.installedVersion != 0) products.push_back(product);
    }
    return products;
}

bool isApplication(const ProductEntry& product) {
    return text::equalsIgnoringCase(product.modelCode, applicationRow().modelCode);
}

std::string BuildAppKey(const ProductEntry& product) {
    // A product without an installed version gets the key "NULL"; otherwise the five fields are
    // joined by "_".
    if (product.installedVersion == 0) return "NULL";
    return std::string(product.brand) + "_" + std::to_string(product.firstId) + "_" +
           std::string(product.modelCode) + "_" + std::string(product.productCode) + "_" +
           std::to_string(product.secondId);
}

UpdateInfo unansweredInfo(const ProductEntry& product) {
    UpdateInfo info;
    info.status = kStatusNoNewerVersion;
    info.name = std::string(isApplication(product) ? applicationRow().displayCode : product.displayCode);
    // The application shows its version as the project writes it.
    if (hasHexadecimalVersions(product)) info.currentVersionText = hexadecimalVersionText(product.installedVersion);
    else if (isApplication(product)) info.currentVersionText = "V" + std::string(platform::applicationVersion());
    else info.currentVersionText = product.versionLabel;
    return info;
}

}  // namespace viremo::update
