// viremoctl update check against the demo devices and the test service.
#include <gtest/gtest.h>

#include "../viremoctl/run_viremoctl.h"
#include "platform/json_file.h"
#include "test_service.h"

namespace viremo::update {
namespace {

using testing::TestService;
using viremoctl::testing::runViremoctl;

// A static object whose destructor removes the scratch home used by runViremoctl once every test
// in the binary has run; a failure to remove it is ignored.
const struct RemoveScratch {
    ~RemoveScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(viremoctl::testing::scratchHome(), ignored);
    }
} removeScratch;

// The demo set: the mouse through its receiver (0x0103), the keyboard on its
// cable (0x0105), the mouse pad (0x0101, decimal in the update table: 257)
// and the application (0.1.0: 10). The headset has no update row.
constexpr const char* kNewerAnswer = R"({"name":"x","version":"0104","version_name":"1.04 beta","path":"p"})";

class ViremoctlUpdate : public ::testing::Test {
protected:
    void SetUp() override { testing::clearProxyEnvironment(); }
    std::string checkArguments(std::string_view answerCase) const {
        return "--demo update check --service " + service.trustedUrl(answerCase) + " --ca-file " +
               service.authorityFile().string();
    }
    const TestService& service = TestService::instance();
};

TEST_F(ViremoctlUpdate, PrintsOneLinePerProduct) {
    service.answer("cli", kNewerAnswer);
    const auto run = runViremoctl(checkArguments("cli"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Against the answer's 0104: the mouse's 0x0103 is older, so an update; the keyboard's 0x0105
    // and the pad's decimal 257 (above 104) are up to date. The application's 10 is below 0104
    // read either way, and its new version is shown as the answer's version_name.
    EXPECT_EQ(run.out,
              "MS  V0103        V0104        update available\n"
              "KB  V0105        -            up to date\n"
              "MP  V257         -            up to date\n"
              "VR  V10          1.04 beta    update available\n");
}

TEST_F(ViremoctlUpdate, JsonCarriesEachProductsState) {
    service.answer("clijson", kNewerAnswer);
    const auto run = runViremoctl("--json " + checkArguments("clijson"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto document = json::parse(run.out);
    ASSERT_TRUE(document) << run.out;
    // One newer product is enough for the overall status to say updates are available.
    EXPECT_EQ((*document)["status"].asString(), "updates available");
    const Json::Value& products = (*document)["products"];
    // Four rows, matching the four lines of the plain output.
    ASSERT_EQ(products.size(), 4u);
    EXPECT_EQ(products[0]["name"].asString(), "MS");
    EXPECT_EQ(products[0]["installedVersion"].asInt(), 0x0103);
    EXPECT_EQ(products[0]["status"].asInt(), 1);
    EXPECT_EQ(products[3]["application"].asBool(), true);
    EXPECT_EQ(products[3]["newVersionText"].asString(), "1.04 beta");
    EXPECT_EQ(products[3]["path"].asString(), "p");
}

TEST_F(ViremoctlUpdate, FailuresAreReported) {
    // Without --service nothing is checked, and this one line is the whole output.
    const auto unconfigured = runViremoctl("--demo update check");
    EXPECT_EQ(unconfigured.exitCode, 1);
    EXPECT_EQ(unconfigured.out, "viremoctl: no update service is configured (give --service URL)\n");

    const auto untrusted = runViremoctl("--demo update check --service " + service.untrustedUrl("cli") +
                                        " --ca-file " + service.authorityFile().string());
    EXPECT_EQ(untrusted.exitCode, 1);
    // Only the first product's line is compared; the text in parentheses is the transfer library's
    // own wording.
    EXPECT_EQ(untrusted.out.substr(0, untrusted.out.find('\n')),
              "MS  V0103        -            TLS failure (SSL peer certificate or SSH remote key was not OK)");
    // When every product fails, a closing line says so and the exit code is 1.
    EXPECT_TRUE(untrusted.out.ends_with("viremoctl: no product could be checked with the update service\n"));

    service.answer("cli500", kNewerAnswer, 500);
    const auto status = runViremoctl(checkArguments("cli500"));
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_EQ(status.out.substr(0, status.out.find('\n')),
              "MS  V0103        -            HTTP error from the update service (status 500)");

    const auto plain = runViremoctl("--demo update check --service " + service.plainUrl("cli"));
    EXPECT_EQ(plain.exitCode, 1);
    // Plain http is refused before any product is checked, so this line is the whole output.
    EXPECT_EQ(plain.out, "viremoctl: the update service URL uses plain http, which is refused (" +
                             service.plainUrl("cli") + ")\n");
    service.answer("cliplain", kNewerAnswer);
    // The same kind of URL passes with --allow-plain-http, the test service being on this machine.
    EXPECT_EQ(runViremoctl("--demo update check --allow-plain-http --service " + service.plainUrl("cliplain")).exitCode, 0);

    // --service without its URL is a usage error.
    const auto usage = runViremoctl("update check --service");
    EXPECT_EQ(usage.exitCode, 1);
    EXPECT_EQ(usage.out,
              "viremoctl: usage: viremoctl update check [--service URL] [--ca-file FILE] [--allow-plain-http]\n");
}

}  // namespace
}  // namespace viremo::update
