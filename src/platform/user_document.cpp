/*
 * Wraps json::readDocument: a file in the Broken state is passed to keepAsBad, then the document's
 * root is returned.
 */
#include "platform/user_document.h"

#include "platform/atomic_file.h"
#include "platform/json_file.h"

namespace viremo {

Json::Value readUserDocument(const std::filesystem::path& file) {
    json::Document document = json::readDocument(file);
    if (document.state == json::FileState::Broken) keepAsBad(file);
    return std::move(document.root);
}

}  // namespace viremo
