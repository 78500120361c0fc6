/*
 * Reads the update-service settings from the store: an absent URL or authority file becomes empty,
 * and plain http is allowed only when the integer is exactly 1.
 */
#include "update/service_settings.h"

#include "platform/settings_store.h"

namespace viremo::update {

ServiceSettings readServiceSettings(const SettingsStore& settings) {
    ServiceSettings service;
    service.baseUrl = settings.text(kServiceUrlSetting).value_or("");
    service.authorityFile = settings.text(kAuthorityFileSetting).value_or("");
    service.allowPlainHttp = settings.integer(kPlainHttpSetting) == 1;
    return service;
}

}  // namespace viremo::update
