/*
 * Drives UpdateCheckRunner, which checks a list of products on its own thread and reports each
 * product, then a window status, through two callbacks. Reports collects those calls under a mutex
 * and lets the test thread wait for the final status. The fixture points the runner at the local
 * test service or at nothing. It also gives the runner a file for the last-check date, which SetUp
 * removes so each test sees only the date its own run wrote.
 */
#include "update/update_check_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <ctime>
#include <mutex>

#include "platform/json_file.h"
#include "test_service.h"

namespace viremo::update {
namespace {

using namespace std::chrono_literals;
using testing::TestService;

// What the runner reported, from its thread.
struct Reports {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<size_t, UpdateInfo>> products;
    std::optional<WindowStatus> finished;

    // Both callbacks capture this, so a Reports must outlive any runner given them; each takes the
    // lock before writing and wakes every waiter.
    UpdateCheckRunner::Callbacks callbacks() {
        return {[this](size_t index, const UpdateInfo& info) {
                    const std::lock_guard lock(mutex);
                    products.emplace_back(index, info);
                    changed.notify_all();
                },
                [this](WindowStatus status) {
                    const std::lock_guard lock(mutex);
                    finished = status;
                    changed.notify_all();
                }};
    }
    WindowStatus waitForFinish() {
        std::unique_lock lock(mutex);
        // Waits at most 20 seconds. If no status came, Checking is returned, which no test
        // expects, so a lost report fails the test instead of hanging it.
        changed.wait_for(lock, 20s, [this] { return finished.has_value(); });
        return finished.value_or(WindowStatus::Checking);
    }
};

class UpdateCheckRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::clearProxyEnvironment();
        // Forgetting the last request lets a test check that its own run sent none, and removing
        // the date file makes the run write a fresh one.
        service.forgetRequest();
        std::filesystem::remove(updateTime);
    }

    ServiceSettings settingsFor(std::string_view answerCase) const {
        return {service.trustedUrl(answerCase), service.authorityFile()};
    }

    const TestService& service = TestService::instance();
    std::filesystem::path updateTime = service.folder() / "updatetime.config";
    // Mouse and keyboard firmware and the application.
    std::vector<ProductEntry> products = productList(std::vector<int>{0x0103, 0x0105, 0}, 10);
    Reports reports;
};

TEST_F(UpdateCheckRunnerTest, ReportsEveryProductInOrderThenTheWindowStatus) {
    struct Case {
        const char* name;
        std::string answer;  // empty: the service is unreachable
        WindowStatus status;
    } const cases[] = {
        {"allNewer", R"({"name":"x","version":"ffff","version_name":"99999"})", WindowStatus::UpdatesAvailable},
        {"noneNewer", R"({"name":"x","version":"1","version_name":"1"})", WindowStatus::UpToDate},
        {"unreachable", "", WindowStatus::NoConnection},
    };
    for (const auto& c : cases) {
        Reports caseReports;
        ServiceSettings settings = settingsFor(c.name);
        // Port 1 on this machine stands for a service that cannot be reached; every other case
        // gets its answer registered under the case name.
        if (c.answer.empty()) settings.baseUrl = "https://127.0.0.1:1/api/";
        else service.answer(c.name, c.answer);
        // Declared after caseReports, so the runner is destroyed first and its callbacks never
        // reach a destroyed Reports.
        UpdateCheckRunner runner(settings, products, caseReports.callbacks(), updateTime);
        EXPECT_EQ(caseReports.waitForFinish(), c.status) << c.name;
        ASSERT_EQ(caseReports.products.size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(caseReports.products[i].first, i) << c.name;
            EXPECT_EQ(caseReports.products[i].second.name, products[i].displayCode) << c.name;
        }
        // The date is stored whatever the result, the unreachable case included.
        EXPECT_TRUE(json::readFile(updateTime)["updatelasttime"]["value"].isString()) << c.name;
    }
}

// Without a service nothing is sent; the date of the check is kept all the
// same, after every product, as "%d-%d-%d" of today.
TEST_F(UpdateCheckRunnerTest, WithoutAServiceNothingIsSentAndTheDateIsKept) {
    UpdateCheckRunner runner({"", {}}, products, reports.callbacks(), updateTime);
    EXPECT_EQ(reports.waitForFinish(), WindowStatus::NoConnection);
    for (const auto& [index, info] : reports.products) EXPECT_EQ(info.outcome, CheckOutcome::NoService);
    EXPECT_EQ(service.lastRequest(), "");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, and std::to_string pads nothing, so month 3 and
    // day 9 end the text as -3-9.
    const std::string today = std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
                              std::to_string(local.tm_mday);
    EXPECT_EQ(json::readFile(updateTime)["updatelasttime"]["value"].asString(), today);
}

// Closing the window while the service keeps it waiting: the runner ends
// within 100 ms and reports nothing more.
TEST_F(UpdateCheckRunnerTest, DestroyingTheRunnerStopsAStalledCheckWithin100Ms) {
    auto runner = std::make_unique<UpdateCheckRunner>(settingsFor("stall"), products, reports.callbacks(), updateTime);
    while (service.lastRequest().empty()) std::this_thread::sleep_for(10ms);
    // Once the request has arrived, the runner is blocked on the stalled answer, and timing starts
    // from here.
    const auto asked = std::chrono::steady_clock::now();
    runner.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 100ms);
    EXPECT_TRUE(reports.products.empty());
    EXPECT_FALSE(reports.finished.has_value());
}

}  // namespace
}  // namespace viremo::update
