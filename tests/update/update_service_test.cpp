/*
 * Exercises the client that asks the update service about one product, against a local test
 * service whose answer is set per case under a name passed to trustedUrl. Each test starts with
 * the proxy environment cleared and the last recorded request forgotten. It then checks what was
 * sent and how the answer becomes an UpdateInfo with an outcome, a status and version texts, or a
 * failure of a named kind. A fake clock drives the deadlines. The last tests go through
 * checkProduct and checkProducts, which add display names, the local file path and a deadline
 * across products.
 */
#include "update/update_service.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <thread>

#include "platform/atomic_file.h"
#include "test_service.h"
#include "update/update_check.h"

namespace viremo::update {
namespace {

using testing::TestService;

class UpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::clearProxyEnvironment();
        service.forgetRequest();
    }

    // Each client gets the service's trusted URL for the named answer case and the service's
    // authority file.
    UpdateServiceClient clientFor(std::string_view answerCase) const {
        return UpdateServiceClient({service.trustedUrl(answerCase), service.authorityFile()});
    }

    const TestService& service = TestService::instance();
};

// The body is what follows the blank line that ends the headers.
std::string bodyOf(const std::string& request) { return request.substr(request.find("\r\n\r\n") + 4); }

TEST_F(UpdateServiceTest, ReadsTheAnswerAndComparesVersions) {
    struct Case {
        const char* name;
        const char* answer;
        int installed;
        bool hexadecimal;
        const char* sentBody;  // without its zero byte
        int status;
        const char* currentVersionText;
        const char* newVersionText;
    };
    // With hexadecimal set, 0x0102 is sent as version=102 and shown as V0102; decimal 2302 is sent
    // and shown as it is. Firmware's new text is V plus the answer's version, the application's is
    // V plus its version_name. Status 1 marks a newer version and 7 one that is not: 2302 against
    // 2302 gives 7, 2303 gives 1. Read as hexadecimal, 100000000 is 2^32; saturated, it stays
    // above 0x0105 and gives 1.
    const Case cases[] = {
        {"newerFirmware", R"({"version":"0103","name":"MS","version_name":"FW 1.03","path":"p/ms","device_id":5})",
         0x0102, true, "app_key=KEY&version=102", 1, "V0102", "V0103"},
        {"sameApplication", R"({"version":"2302","name":"VR","version_name":"V2.3.0.2"})",
         2302, false, "app_key=KEY&version=2302", 7, "V2302", "V2.3.0.2"},
        {"newerApplication", R"({"version":"2303","name":"VR","version_name":"V2.3.0.3"})",
         2302, false, "app_key=KEY&version=2302", 1, "V2302", "V2.3.0.3"},
        // Beyond 32 bits the version saturates; wrapped round it would read as 0.
        {"hugeVersion", R"({"version":"100000000","name":"KB"})", 0x0105, true, "app_key=KEY&version=105", 1,
         "V0105", "V100000000"},
        // Absent members read as empty.
        {"absent", R"({"name":"KB"})", 0x0105, true, "app_key=KEY&version=105", 7, "V0105", "V"},
    };
    for (const auto& c : cases) {
        service.answer(c.name, c.answer);
        const UpdateInfo info = clientFor(c.name).CheckForUpdate("KEY", c.installed, c.hexadecimal);
        // The zero byte sent after the form fields is part of the body, so it is added to the
        // expected text.
        EXPECT_EQ(bodyOf(service.lastRequest()), std::string(c.sentBody) + std::string(1, '\0')) << c.name;
        EXPECT_EQ(info.outcome, CheckOutcome::Answered) << c.name;
        EXPECT_EQ(info.status, c.status) << c.name;
        EXPECT_EQ(info.currentVersionText, c.currentVersionText) << c.name;
        EXPECT_EQ(info.newVersionText, c.newVersionText) << c.name;
    }
    service.answer("fields", R"({"version":"0103","name":"MS","version_name":"FW 1.03","path":"p/ms","device_id":5})");
    const UpdateInfo info = clientFor("fields").CheckForUpdate("KEY", 0x0102, true);
    EXPECT_EQ(info.name, "MS");
    EXPECT_EQ(info.versionName, "FW 1.03");
    EXPECT_EQ(info.path, "p/ms");
    EXPECT_EQ(info.deviceId, 5);
}

TEST_F(UpdateServiceTest, DeviceIdsBeyond32BitsSaturate) {
    // 4294967296 is 2^32, out of int range, so it is clamped to INT_MAX, and its negative to
    // INT_MIN.
    service.answer("bigId", R"({"name":"MS","device_id":4294967296})");
    EXPECT_EQ(clientFor("bigId").CheckForUpdate("KEY", 1, true).deviceId, INT_MAX);
    service.answer("smallId", R"({"name":"MS","device_id":-4294967296})");
    EXPECT_EQ(clientFor("smallId").CheckForUpdate("KEY", 1, true).deviceId, INT_MIN);
}

// Answers that are no answer count as failed checks, not as "no update",
// and say which failure it was.
TEST_F(UpdateServiceTest, AnswersThatAreNoUsableAnswerFail) {
    struct Case {
        const char* name;
        std::string answer;
        int status;
        CheckOutcome outcome;
        const char* problem;
    };
    // The tooLong answer's name alone fills kAnswerBufferSize, so with its quotes and braces the
    // answer cannot fit, and the check reports NoAnswer.
    const Case cases[] = {
        {"html", "<html>busy</html>", 200, CheckOutcome::BadAnswer, "the answer is not a JSON object"},
        {"array", "[1,2]", 200, CheckOutcome::BadAnswer, "the answer is not a JSON object"},
        {"nothing", "", 200, CheckOutcome::NoAnswer, "an empty answer"},
        {"tooLong", "{\"name\":\"" + std::string(kAnswerBufferSize, 'x') + "\"}", 200, CheckOutcome::NoAnswer, ""},
        // A status other than 200 is a failure, whatever its body says.
        {"error500", R"({"version":"0999","name":"MS"})", 500, CheckOutcome::HttpStatus, "status 500"},
        {"empty404", "", 404, CheckOutcome::HttpStatus, "status 404"},
        // A member of the wrong type is not taken as absent ("up to date").
        {"numberVersion", R"({"version":259,"name":"KB"})", 200, CheckOutcome::BadAnswer,
         "\"version\" is not a string"},
        {"arrayPath", R"({"version":"0103","path":[1]})", 200, CheckOutcome::BadAnswer, "\"path\" is not a string"},
        {"textId", R"({"version":"0103","device_id":"5"})", 200, CheckOutcome::BadAnswer,
         "\"device_id\" is not a whole number"},
    };
    for (const auto& c : cases) {
        service.answer(c.name, c.answer, c.status);
        const UpdateInfo info = clientFor(c.name).CheckForUpdate("KEY", 0x0102, true);
        EXPECT_EQ(info.outcome, c.outcome) << c.name;
        // An empty expected problem only requires that some problem text is given.
        if (*c.problem) {
            EXPECT_EQ(info.problem, c.problem) << c.name;
        } else {
            EXPECT_FALSE(info.problem.empty()) << c.name;
        }
        // Whatever the failure, status stays at no newer version, name stays empty, and failed()
        // is true.
        EXPECT_EQ(info.status, kStatusNoNewerVersion) << c.name;
        EXPECT_EQ(info.name, "") << c.name;
        EXPECT_TRUE(failed(info)) << c.name;
    }
}

// The service's texts reach terminals and the window: control characters
// and direction overrides are replaced.
TEST_F(UpdateServiceTest, TextsFromTheServiceAreMadeSafeToPrint) {
    // The escape character and BEL in version, CR and LF in name, the right-to-left override
    // U+202E and the C1 control U+009B each become one U+FFFD, and the printable text around them
    // is kept.
    service.answer("hostile", R"({"version":"0103\u001b]0;owned\u0007","name":"M\r\nS",)"
                              R"("version_name":"FW\u202E1.03\u001b[2J","path":"p\u009b/ms"})");
    const UpdateInfo info = clientFor("hostile").CheckForUpdate("KEY", 0x0102, true);
    ASSERT_EQ(info.outcome, CheckOutcome::Answered);
    // The status still says newer, as the version still starts with 0103 against an installed
    // 0x0102.
    EXPECT_EQ(info.status, kStatusNewerVersion);
    EXPECT_EQ(info.newVersionText, "V0103\uFFFD]0;owned\uFFFD");
    EXPECT_EQ(info.name, "M\uFFFD\uFFFDS");
    EXPECT_EQ(info.versionName, "FW\uFFFD1.03\uFFFD[2J");
    EXPECT_EQ(info.path, "p\uFFFD/ms");
}

TEST_F(UpdateServiceTest, ACertificateNotTrustedIsATlsFailure) {
    UpdateServiceClient client({service.untrustedUrl("x"), service.authorityFile()});
    const UpdateInfo info = client.CheckForUpdate("KEY", 0x0102, true);
    EXPECT_EQ(info.outcome, CheckOutcome::TlsFailed);
    EXPECT_FALSE(info.problem.empty());
    // The failure comes before any request reaches the service.
    EXPECT_EQ(service.lastRequest(), "");
}

// A service that answers a byte at a time cannot hold a request beyond its
// deadline, though every byte restarts the receive time-out.
TEST_F(UpdateServiceTest, ARequestEndsByItsDeadlineHoweverSlowlyTheAnswerComes) {
    service.answer("trickle", R"({"version":"0103","name":"MS","path":")" + std::string(200, 'p') + "\"}");
    // The client is given the fake clock, so its deadline runs on fake time, which the loop below
    // moves on one second per step.
    FakeClock clock;
    UpdateServiceClient client({service.trustedUrl("trickle"), service.authorityFile()}, clock);
    std::atomic<bool> done = false;
    UpdateInfo info;
    std::jthread check([&] {
        info = client.CheckForUpdate("KEY", 0x0102, true);
        done = true;
    });
    while (service.lastRequest().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // At most 40 steps: 40 fake seconds and about six real ones. The answer is over 200 bytes, so
    // at roughly a byte per step it cannot complete, and only the deadline can end the request.
    for (int step = 0; step < 40 && !done; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // a byte or so arrives each step
        clock.advance(std::chrono::seconds(1));
    }
    // Joining first makes sure the other thread has written info before it is read.
    check.join();
    EXPECT_EQ(info.outcome, CheckOutcome::TimedOut);
}

// Plain http is refused before anything is sent, unless allowed for a
// service on this machine.
TEST_F(UpdateServiceTest, PlainHttpOnlyWhenAllowedAndOnlyOnThisMachine) {
    service.answer("plain", R"({"version":"0103","name":"MS"})");
    UpdateServiceClient refused({service.plainUrl("plain"), {}});
    EXPECT_TRUE(refused.UrlRefusal());
    EXPECT_EQ(refused.CheckForUpdate("KEY", 0x0102, true).outcome, CheckOutcome::UrlRefused);
    EXPECT_EQ(service.lastRequest(), "");

    UpdateServiceClient allowed({service.plainUrl("plain"), {}, true});
    EXPECT_FALSE(allowed.UrlRefusal());
    EXPECT_EQ(allowed.CheckForUpdate("KEY", 0x0102, true).status, kStatusNewerVersion);

    // A host that only begins like a loopback address is refused, as is any scheme other than
    // http, even with plain http allowed.
    for (const char* url : {"http://updates.example/api/", "http://127.0.0.1.example/api/", "ftp://127.0.0.1/api/"})
        EXPECT_TRUE(UpdateServiceClient({url, {}, true}).UrlRefusal()) << url;
    for (const char* url : {"http://localhost:8080/api/", "http://[::1]/api/", "http://127.1.2.3/api/"})
        EXPECT_FALSE(UpdateServiceClient({url, {}, true}).UrlRefusal()) << url;
}

TEST_F(UpdateServiceTest, AnUnreachableServiceIsNoLinkServer) {
    // Port 1 stands for a service that cannot be reached; the failure comes before a request is
    // sent, and name is set to a marker.
    UpdateServiceClient client({"https://127.0.0.1:1/api/", service.authorityFile()});
    const UpdateInfo info = client.CheckForUpdate("KEY", 0x0102, true);
    EXPECT_EQ(info.outcome, CheckOutcome::NotSent);
    EXPECT_EQ(info.name, "NO_LINK_SERVER");
    EXPECT_EQ(info.status, kStatusNoNewerVersion);
}

TEST_F(UpdateServiceTest, WithoutAServiceNothingIsSent) {
    UpdateServiceClient client({"", service.authorityFile()});
    // An empty URL leaves the client unconfigured, so no connection is tried.
    EXPECT_FALSE(client.IsConfigured());
    EXPECT_EQ(client.CheckForUpdate("KEY", 0x0102, true).outcome, CheckOutcome::NoService);
    EXPECT_EQ(service.lastRequest(), "");
}

TEST_F(UpdateServiceTest, AnAuthorityFileWithoutACertificateIsNotUsable) {
    const auto file = service.folder() / "not-a-certificate.pem";
    writeFileAtomically(file, "hello");
    EXPECT_FALSE(UpdateServiceClient({service.trustedUrl("x"), file}).IsAuthorityUsable());
    EXPECT_FALSE(UpdateServiceClient({service.trustedUrl("x"), service.folder() / "missing.pem"}).IsAuthorityUsable());
    EXPECT_TRUE(clientFor("x").IsAuthorityUsable());
}

// What the update list shows: the display name always, and the product as
// it was when the check failed or the answer has no name.
TEST_F(UpdateServiceTest, CheckedProductsShowTheirDisplayNames) {
    // Entry 1 of the model table is the keyboard, whose display code is KB.
    ProductEntry keyboard = devices::kModelTable[1];
    keyboard.installedVersion = 0x0105;
    service.answer("named", R"({"version":"0106","name":"New keyboard firmware"})");
    service.answer("unnamed", R"({"version":"0106"})");
    UpdateServiceClient named = clientFor("named");
    UpdateServiceClient unnamed = clientFor("unnamed");
    UpdateServiceClient unreachable({"https://127.0.0.1:1/api/", service.authorityFile()});

    const UpdateInfo newer = checkProduct(named, keyboard, {});
    // checkProduct sends the key taken from the model entry, with the installed 0x0105 as 105.
    EXPECT_EQ(bodyOf(service.lastRequest()), std::string("app_key=VRAKE_1_VR_K5078_KEYBOARD_7&version=105") + '\0');
    // The name shown is the display code KB, not the answer's name.
    EXPECT_EQ(newer.name, "KB");
    EXPECT_EQ(newer.status, kStatusNewerVersion);
    EXPECT_EQ(newer.newVersionText, "V0106");
    // The local file path is built from the temporary folder, an UpdateData folder and the display
    // code.
    EXPECT_EQ(newer.localFile, (std::filesystem::temp_directory_path() / "UpdateData" / "KB.exe").string());
    // An answer without a name and an unreachable service both show the product as installed: no
    // newer status, its current version and no new version.
    for (UpdateServiceClient* client : {&unnamed, &unreachable}) {
        const UpdateInfo shown = checkProduct(*client, keyboard, {});
        EXPECT_EQ(shown.name, "KB");
        EXPECT_EQ(shown.status, kStatusNoNewerVersion);
        EXPECT_EQ(shown.currentVersionText, "V0105");
        EXPECT_EQ(shown.newVersionText, "");
    }
}

// The whole check has a deadline too: products not asked by then are
// reported as timed out, without a request. Nothing is made in the
// temporary folder, where a package would only be kept once downloaded.
TEST_F(UpdateServiceTest, TheCheckEndsByItsDeadlineAndCreatesNothing) {
    const auto temporary = service.folder() / "tmp";
    std::filesystem::create_directories(temporary);
    // std::filesystem::temp_directory_path reads TMPDIR on POSIX, so pointing TMPDIR at an empty
    // folder lets the test see whether anything was created there.
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);

    service.answer("deadline", R"({"version":"0106","name":"x"})");
    // Three copies of the keyboard entry, each at 0x0105, so every product would be asked in the
    // same way.
    std::vector<ProductEntry> products(3, devices::kModelTable[1]);
    for (auto& product : products) product.installedVersion = 0x0105;
    FakeClock clock;
    UpdateServiceClient client({service.trustedUrl("deadline"), service.authorityFile()}, clock);
    std::vector<UpdateInfo> reported;
    checkProducts(client, products, service.folder() / "updatetime.config", clock, {},
                  [&](size_t, const UpdateInfo& info) {
                      reported.push_back(info);
                      // Each report moves the clock a whole kCheckDeadline on, so once the first
                      // product is answered the deadline has passed for the other two.
                      clock.advance(kCheckDeadline);
                  });
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0].outcome, CheckOutcome::Answered);
    EXPECT_EQ(reported[1].outcome, CheckOutcome::TimedOut);
    EXPECT_EQ(reported[2].outcome, CheckOutcome::TimedOut);
    EXPECT_TRUE(std::filesystem::is_empty(temporary));

    // TMPDIR is restored, or removed if it was not set before, so later tests see the earlier
    // temporary folder.
    if (saved) ::setenv("TMPDIR", previous.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace viremo::update
