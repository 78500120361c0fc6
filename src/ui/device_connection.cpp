/*
 * Drives a device page's driver connection. It opens and closes the data channel, moves it between
 * cable and receiver paths, and runs a separate notification channel. It also runs the start-up,
 * polling, lighting and resynchronisation steps. Each is forwarded to the driver and, where state
 * is read, followed by showing that state on the page's panels.
 */
#include "ui/device_connection.h"

#include "devices/protocol/result_code.h"
#include "ui/device_page.h"

namespace viremo::ui {

using devices::ConnectionMode;

const devices::InterfaceRecord& DeviceConnection::Identity() const { return m_page.Driver().GetIdentity(); }
int DeviceConnection::KindIndex() const { return m_page.Driver().GetKindIndex(); }
bool DeviceConnection::IsOpen() const { return m_page.Driver().Channel().IsOpen(); }
bool DeviceConnection::IsOnReceiver() const { return m_page.Driver().IsOnReceiver(); }

bool DeviceConnection::Open(const devices::InterfaceRecord& entry) {
    auto& driver = m_page.Driver();
    const bool receiver = devices::isReceiverModel(entry.modelId);
    // Receiver models attach in receiver mode; all others attach by cable.
    const auto mode = receiver ? ConnectionMode::Receiver : ConnectionMode::Cable;
    if (!driver.Channel().Attach(mode, entry.path)) return false;
    if (entry.hasPartner == 1) {  // keyboards and mice: the others keep their mode
        driver.Channel().SetConnectionMode(mode);
        driver.SetOnReceiver(receiver);
    }
    return true;
}

void DeviceConnection::Close() { m_page.Driver().Channel().Detach(); }

bool DeviceConnection::SwitchPath(const std::string& path, bool toReceiver) {
    auto& driver = m_page.Driver();
    // The old path is always detached first. If the new one fails to attach, the channel stays
    // detached and the mode and receiver flag keep their old values.
    driver.Channel().Detach();
    const auto mode = toReceiver ? ConnectionMode::Receiver : ConnectionMode::Cable;
    if (!driver.Channel().Attach(mode, path)) return false;
    driver.Channel().SetConnectionMode(mode);
    driver.SetOnReceiver(toReceiver);
    return true;
}

void DeviceConnection::StartNotifications(const std::string& path) {
    // The notification channel is always attached in cable mode, whatever the data channel's mode.
    m_page.Driver().NotificationChannel().Attach(ConnectionMode::Cable, path);
}

void DeviceConnection::StopNotifications() { m_page.Driver().NotificationChannel().Detach(); }

bool DeviceConnection::HasStatusPolling() const { return m_page.Driver().IsBatteryPowered(); }
bool DeviceConnection::HasLightingControl() const { return m_page.Driver().HasLightingControl(); }
bool DeviceConnection::LinkCheck() { return m_page.Driver().IsReachableThroughReceiver() == devices::kSuccess; }

void DeviceConnection::StartUp() {
    m_page.Driver().ReadAllFromDevice();
    m_page.ShowStateOnPanels();
}

void DeviceConnection::LightTick() { m_page.Driver().LightTick(); }
bool DeviceConnection::LightTickSendsFrames() const { return m_page.Driver().LightTickSendsFrames(); }

void DeviceConnection::PollStatus() {
    // While polling is paused, the tick does nothing.
    if (!m_page.Driver().IsStatusPollingPaused()) m_page.Driver().PollPower();
}

void DeviceConnection::Resynchronise() {
    // Unlike StartUp, this reads only the settings before refreshing the panels.
    m_page.Driver().ReadSettingsFromDevice();
    m_page.ShowStateOnPanels();
}

}  // namespace viremo::ui
