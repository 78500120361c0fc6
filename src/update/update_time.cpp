/*
 * Stores and reads the date of the last update check as the text of updatelasttime.value, in a
 * small JSON file in the application data folder.
 */
#include "update/update_time.h"

#include <ctime>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/json_file.h"
#include "platform/text.h"

namespace viremo::update {

std::filesystem::path updateTimeFile() { return folders::applicationData() / "updatetime.config"; }

std::string dateText(Clock::Wall when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The fields are not zero-padded: month 3 and day 5 end the text in "-3-5".
    return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
           std::to_string(local.tm_mday);
}

bool writeLastCheckDate(const std::filesystem::path& file, std::string_view date) {
    // A broken file is set aside before being replaced. The whole document is rewritten, so any
    // other member is dropped.
    if (json::readDocument(file).state == json::FileState::Broken) keepAsBad(file);
    Json::Value document(Json::objectValue);
    document["updatelasttime"]["value"] = std::string(date);
    return json::writeFile(file, document);
}

std::string lastCheckDate(const std::filesystem::path& file, const Clock& clock) {
    const json::Document document = json::readDocument(file);
    const Json::Value* lastTime = json::objectMember(document.root, "updatelasttime");
    if (const auto stored = lastTime ? json::stringMember(*lastTime, "value") : std::nullopt)
        return text::displayable(*stored);
    // With nothing stored, today's date is written, so the first read also creates the entry.
    const std::string today = dateText(clock.wallNow());
    writeLastCheckDate(file, today);
    return today;
}

}  // namespace viremo::update
