/*
 * Reads and writes the recoil gun files as JSON, and lays each bullet out as six macro events.
 * initialise, saveBullet, resetGun and importGun take a FolderLock on the data folder; the readers
 * and exportGun do not. readGun adds a content check (recoilFileProblem) on top of JSON parsing,
 * and saveBullet and loadBlocks refuse a gun that fails it, while showBullet reads the file
 * without that check. loadBlocks packs every gun's events for buildRecoilImage.
 */
#include "macros/recoil_store.h"

#include <string>

#include "macros/macro_event.h"
#include "macros/text.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/json_file.h"

namespace viremo::macros {
namespace {

// These are fixed delays of the pattern; the bullet's own delay goes only on its vertical move.
constexpr int kClickDelay = 10;
constexpr int kMoveDelay = 5;
constexpr uint8_t kLeftButton = 1;

// Sets the four members of an element, keeping any others it has.
void setEvent(Json::Value& element, int type, bool down, int64_t button, int64_t delay) {
    // A null element, such as one created by indexing past the end, becomes an object here; an
    // element of any other non-object type is replaced whole.
    if (!element.isObject()) element = Json::Value(Json::objectValue);
    element["Action"] = std::string(actionText(down));
    element["Button"] = static_cast<Json::Int64>(button);
    element["Delay"] = static_cast<Json::Int64>(delay);
    element["Type"] = type;
}

const Json::Value& elementAt(const Json::Value* events, size_t index) {
    static const Json::Value kNull;
    // A missing array or an index past its end returns a shared static null, so each reader falls
    // back to its own default.
    if (!events || index >= events->size()) return kNull;
    return (*events)[static_cast<Json::ArrayIndex>(index)];
}

bool isDown(const Json::Value& event) {
    // "Action" is compared with "down" ignoring ASCII case; a missing member reads as not down.
    return equalsIgnoringAsciiCase(json::stringMember(event, "Action").value_or(""), "down");
}

}  // namespace

bool isGun(int gun) { return gun >= 0 && gun < RecoilStore::kGuns; }
bool isBullet(int bullet) { return bullet >= 0 && bullet < RecoilStore::kBullets; }

RecoilStore::RecoilStore(std::filesystem::path folder, std::filesystem::path factoryFolder)
    : folder_(std::move(folder)), factoryFolder_(std::move(factoryFolder)) {}

std::filesystem::path RecoilStore::gunFileName(int gun) { return "ShootData_" + std::to_string(gun) + ".Shoot"; }
std::filesystem::path RecoilStore::gunFile(int gun) const { return folder_ / gunFileName(gun); }
std::filesystem::path RecoilStore::factoryFile(int gun) const { return factoryFolder_ / gunFileName(gun); }

bool RecoilStore::initialise(std::vector<std::string>* replaced) const {
    const FolderLock lock(folder_);
    bool complete = true;
    for (int gun = 0; gun < kGuns; ++gun) {
        const json::Document document = json::readDocument(gunFile(gun));
        // Only a file read as JSON is left alone; every other state is reset from the factory
        // copy.
        if (document.state == json::FileState::Read) continue;
        // A broken file is kept before the factory copy replaces it.
        std::optional<std::filesystem::path> kept;
        // The assignment runs only for Broken files. When the bad copy cannot be kept, the gun is
        // left as it is and counted incomplete, so a broken file is never overwritten without a
        // copy.
        if (document.state == json::FileState::Broken && !(kept = keepAsBad(gunFile(gun)))) {
            complete = false;
            continue;
        }
        // resetGun runs on its own line, so an earlier failure recorded in complete cannot
        // short-circuit it.
        const bool reset = resetGun(gun);
        complete = reset && complete;
        // A line is added only for a broken file that was kept; a missing file that is reset adds
        // none.
        if (kept && replaced)
            replaced->push_back(document.problem + "; kept as " + kept->filename().string() +
                                (reset ? ", replaced by the factory pattern" : ", no factory pattern to replace it"));
    }
    return complete;
}

json::Document RecoilStore::readGun(int gun) const {
    if (!isGun(gun)) return {};
    json::Document document = json::readDocument(gunFile(gun));
    // Missing and broken files keep their own state. Only a parsed file gets the content check,
    // which marks it Broken and puts the file path before the problem.
    if (document.state != json::FileState::Read) return document;
    if (const auto problem = recoilFileProblem(document.root))
        return {json::FileState::Broken, Json::Value(), gunFile(gun).string() + ": " + *problem};
    return document;
}

Bullet RecoilStore::showBullet(int gun, int bullet) const {
    if (!isGun(gun) || !isBullet(bullet)) return {};
    // The file is read without readGun's content check; readBullet supplies its defaults for
    // whatever is absent.
    return readBullet(json::readFile(gunFile(gun)), bullet);
}

bool RecoilStore::saveBullet(int gun, int bullet, const Bullet& values) const {
    if (!isGun(gun) || !isBullet(bullet)) return false;
    const FolderLock lock(folder_);
    const auto file = gunFile(gun);
    // The file is read after the lock is taken, so the check and the rewrite both happen under
    // that one lock.
    const json::Document read = readGun(gun);
    // A broken file is kept; the bullet is not written over it.
    if (read.state == json::FileState::Broken) {
        keepAsBad(file);
        return false;
    }
    // Any state other than Read starts from an empty object, so saving a bullet into a missing
    // file creates it.
    Json::Value document = read.state == json::FileState::Read ? read.root : Json::Value(Json::objectValue);
    writeBullet(document, bullet, values);
    return json::writeFile(file, document);
}

bool RecoilStore::resetGun(int gun) const {
    const FolderLock lock(folder_);
    // isGun is tested first, so an out-of-range gun copies nothing.
    return isGun(gun) && copyFileAtomically(factoryFile(gun), gunFile(gun));
}

bool RecoilStore::importGun(int gun, const std::filesystem::path& source) const {
    const FolderLock lock(folder_);
    return isGun(gun) && !source.empty() && copyFileAtomically(source, gunFile(gun));
}

bool RecoilStore::exportGun(int gun, const std::filesystem::path& destination) const {
    return isGun(gun) && !destination.empty() && copyFileAtomically(gunFile(gun), destination);
}

std::optional<std::vector<EventBlock>> RecoilStore::loadBlocks() const {
    std::vector<EventBlock> guns;
    for (int gun = 0; gun < kGuns; ++gun) {
        const json::Document document = readGun(gun);
        // One broken gun discards all four guns; a missing gun's document is still packed.
        if (document.state == json::FileState::Broken) return std::nullopt;
        guns.push_back(packEvents(document.root));
    }
    return guns;
}

std::optional<std::string> recoilFileProblem(const Json::Value& document) {
    if (!document.isObject()) return "not a recoil file";
    const Json::Value* events = json::arrayMember(document, "Events");
    // An object lacking an "Events" array reports no problem.
    return events ? eventsProblem(*events, NullEvents::PlayEmpty) : std::nullopt;
}

Bullet readBullet(const Json::Value& document, int bullet) {
    if (!isBullet(bullet)) return {};
    const Json::Value* events = json::arrayMember(document, "Events");
    // Example: bullet 2 starts at element 12, so its horizontal move is element 14 and its
    // vertical move is element 15.
    const size_t first = static_cast<size_t>(bullet) * RecoilStore::kEventsPerBullet;
    const Json::Value& horizontal = elementAt(events, first + 2);
    const Json::Value& vertical = elementAt(events, first + 3);
    // The delay is taken from the vertical event only; the horizontal move's delay is fixed and is
    // not read back.
    return {isDown(horizontal), readEventNumber(horizontal, "Button"), isDown(vertical),
            readEventNumber(vertical, "Button"), readEventNumber(vertical, "Delay")};
}

void writeBullet(Json::Value& document, int bullet, const Bullet& values) {
    // A non-object document is left unchanged rather than replaced.
    if (!isBullet(bullet) || !document.isObject()) return;
    Json::Value& events = document["Events"];
    // A non-array "Events" member is replaced by an empty array, which drops what it held.
    if (!events.isArray()) events = Json::Value(Json::arrayValue);
    const int64_t horizontal = clampTo(values.horizontal, 0, 255);
    const int64_t vertical = clampTo(values.vertical, 0, 255);
    const int64_t delay = clampTo(values.delay, 0, kMaxDelay);
    // bullet is at most 29 here, so the last element written is 174 + 5 = 179.
    const auto first = static_cast<Json::ArrayIndex>(bullet * RecoilStore::kEventsPerBullet);
    // Indexing past the end creates the elements before as nulls.
    setEvent(events[first], macro_type::kMouseButton, true, kLeftButton, kClickDelay);
    setEvent(events[first + 1], macro_type::kMouseButton, false, kLeftButton, 0);
    setEvent(events[first + 2], macro_type::kHorizontalMove, values.leftward, horizontal, kMoveDelay);
    setEvent(events[first + 3], macro_type::kVerticalMove, values.upward, vertical, delay);
    // The zero moves at 6b+4 and 6b+5 keep the direction flags of the bullet's real moves.
    setEvent(events[first + 4], macro_type::kHorizontalMove, values.leftward, 0, 0);
    setEvent(events[first + 5], macro_type::kVerticalMove, values.upward, 0, 0);
}

std::optional<std::vector<uint8_t>> buildRecoilImage(std::span<const EventBlock> guns) { return buildEventImage(guns); }

}  // namespace viremo::macros
