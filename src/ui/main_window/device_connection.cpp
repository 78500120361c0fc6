/*
 * Carries out the steps the main window and a tab's timers take on a device page's driver. Open
 * attaches the command channel through the receiver or the cable, chosen by model; Close and
 * SwitchPath detach it, and notification readers attach or detach per interface record. When a
 * model has no secondary interface, Open and Close also start and stop its notification reader on
 * the command path. StartUp and Resynchronise read the device and refresh the page's panels, and
 * PollStatus reads its power. The class holds only the page and reaches the driver through it on
 * every call.
 */
#include "ui/main_window/device_connection.h"

#include "devices/device_tables.h"
#include "devices/protocol/result_code.h"
#include "ui/pages/device_page.h"

namespace viremo::ui {

using devices::ConnectionMode;

const devices::InterfaceRecord& DeviceConnection::Identity() const { return m_page.Driver().GetIdentity(); }
int DeviceConnection::KindIndex() const { return m_page.Driver().GetKindIndex(); }
bool DeviceConnection::IsOpen() const { return m_page.Driver().Channel().IsOpen(); }
bool DeviceConnection::IsOnReceiver() const { return m_page.Driver().IsOnReceiver(); }

bool DeviceConnection::Open(const devices::InterfaceRecord& entry) {
    auto& driver = m_page.Driver();
    const bool receiver = devices::isReceiverModel(entry.modelId);
    const auto mode = receiver ? ConnectionMode::Receiver : ConnectionMode::Cable;
    // A failed attach returns false before the connection mode or receiver flag is touched.
    if (!driver.Channel().Attach(mode, entry.path)) return false;
    // Only records with hasPartner equal to 1 change the driver's connection mode and receiver
    // flag; any other value leaves both as they were.
    if (entry.hasPartner == 1) {  // keyboards and mice: the others keep their mode
        driver.Channel().SetConnectionMode(mode);
        driver.SetOnReceiver(receiver);
    }
    // Without a secondary interface, events arrive on the command path, so that reader is attached
    // here with the channel.
    if (!devices::hasSecondaryInterface(entry)) driver.AttachNotificationInterface(entry.path, entry.modelId);
    driver.NudgeLighting();
    return true;
}

void DeviceConnection::Close() {
    auto& driver = m_page.Driver();
    driver.Channel().Detach();
    if (!devices::hasSecondaryInterface(Identity())) driver.DetachNotificationInterface(Identity().modelId);
    driver.NudgeLighting();
}

bool DeviceConnection::SwitchPath(const std::string& path, bool toReceiver) {
    auto& driver = m_page.Driver();
    // Detaching first means a failed attach leaves the device closed; mode and receiver flag
    // change only after the new path opened. Notification readers are not touched.
    driver.Channel().Detach();
    driver.NudgeLighting();
    const auto mode = toReceiver ? ConnectionMode::Receiver : ConnectionMode::Cable;
    if (!driver.Channel().Attach(mode, path)) return false;
    driver.Channel().SetConnectionMode(mode);
    driver.SetOnReceiver(toReceiver);
    return true;
}

void DeviceConnection::StartNotifications(const devices::InterfaceRecord& entry) {
    m_page.Driver().AttachNotificationInterface(entry.path, entry.modelId);
}

void DeviceConnection::StopNotifications(const devices::InterfaceRecord& entry) {
    m_page.Driver().DetachNotificationInterface(entry.modelId);
}

void DeviceConnection::StopAllNotifications() { m_page.Driver().DetachNotificationInterfaces(); }

bool DeviceConnection::HasStatusPolling() const { return m_page.Driver().IsBatteryPowered(); }
// True only for the success code; any other result counts as unreachable.
bool DeviceConnection::LinkCheck() { return m_page.Driver().IsReachableThroughReceiver() == devices::kSuccess; }

void DeviceConnection::StartUp() {
    // A read that fails leaves the state the driver holds, which the panels show.
    devices::logFailure(m_page.Driver().ReadAllFromDevice(), "reading the device at start-up");
    m_page.ShowStateOnPanels();
}


void DeviceConnection::PollStatus() {
    // Skipped while the main window has paused polling, for instance while it is hidden in the
    // tray.
    if (!m_page.Driver().IsStatusPollingPaused()) m_page.Driver().PollPower();
}

void DeviceConnection::Resynchronise() {
    // Unlike StartUp, the read's result is not logged; the panels show whatever state the driver
    // then holds.
    m_page.Driver().ReadSettingsFromDevice();
    m_page.ShowStateOnPanels();
}

}  // namespace viremo::ui
