// A lighting program's side of the SDK test: the third-party client library
// openrgb-sdk connects to viremo --demo --sdk-server=PORT, checks the four
// demo devices with their zones and modes, lights the keyboard's A key in
// direct mode (every other key dark) and sets the pad to static blue at full
// brightness. It prints "ready" with what the caller checks next, and keeps
// the connection (so the keyboard stays in direct mode) until SIGTERM.
//
//   node client.js PORT
const assert = require("assert");
const { Client } = require("openrgb-sdk");

const kKeyboard = 5, kMouse = 6, kMousemat = 7, kHeadset = 8;

async function main() {
    const client = new Client("viremo test", Number(process.argv[2]), "127.0.0.1");
    await client.connect();
    assert.strictEqual(client.protocolVersion, 4);
    const devices = await client.getAllControllerData();
    assert.deepStrictEqual(devices.map(d => d.type).sort(), [kKeyboard, kMouse, kMousemat, kHeadset]);
    for (const device of devices) {
        assert.strictEqual(device.vendor, "Vendrake");
        assert.strictEqual(device.modes[0].name, "Direct");
        assert.ok(device.modes.length > 5, `${device.name}: ${device.modes.length} modes`);
        assert.strictEqual(device.zones.length, 1);
        assert.strictEqual(device.zones[0].ledsCount, device.leds.length);
        assert.strictEqual(device.colors.length, device.leds.length);
    }
    const keyboard = devices.find(d => d.type == kKeyboard);
    assert.deepStrictEqual([keyboard.zones[0].matrix.height, keyboard.zones[0].matrix.width], [6, 23]);
    for (const key of ["Esc", "A", "Space", "Enter"]) assert.ok(keyboard.leds.some(l => l.name == key), key);
    const pad = devices.find(d => d.type == kMousemat);
    assert.strictEqual(pad.leds.length, 15);
    const padStatic = pad.modes.find(m => m.name == "Static");
    assert.ok(padStatic.flagList.includes("brightness") && padStatic.flagList.includes("modeSpecificColor"));

    const a = keyboard.leds.findIndex(l => l.name == "A");
    await client.updateMode(keyboard.deviceId, "Direct");
    client.updateLeds(keyboard.deviceId, keyboard.leds.map((_, i) => ({ red: i == a ? 200 : 0, green: 0, blue: 0 })));
    await client.updateMode(pad.deviceId, { name: "Static", brightness: 4, colors: [{ red: 0, green: 0, blue: 200 }] });

    const shown = await client.getControllerData(keyboard.deviceId);
    assert.strictEqual(shown.modes[shown.activeMode].name, "Direct");
    assert.deepStrictEqual(shown.colors[a], { red: 200, green: 0, blue: 0 });
    const padNow = await client.getControllerData(pad.deviceId);
    assert.strictEqual(padNow.modes[padNow.activeMode].name, "Static");

    console.log("ready " + JSON.stringify({ keyLight: keyboard.leds[a].value }));
    await new Promise(resolve => process.once("SIGTERM", resolve));
    client.disconnect();
}

main().catch(error => {
    console.error(error);
    process.exit(1);
});
