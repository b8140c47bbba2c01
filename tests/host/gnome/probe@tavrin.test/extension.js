// The tests' eyes and hands inside GNOME Shell: every window as the shell
// sees it, bottom to top, and what a user's click or drag would do to one.
'use strict';

const {Gio, Meta} = imports.gi;
const AltTab = imports.ui.altTab;
const Main = imports.ui.main;

const INTERFACE = `<node><interface name="test.tavrin.Probe">
  <method name="Windows"><arg type="s" direction="out"/></method>
  <method name="InOverview"><arg type="b" direction="out"/></method>
  <method name="Activate"><arg type="s" direction="in"/></method>
  <method name="Reenable"><arg type="s" direction="in"/></method>
  <method name="Disable"><arg type="s" direction="in"/></method>
  <method name="StartDesktopIcons"><arg type="as" direction="in"/></method>
  <method name="SwitchTo"><arg type="s" direction="in"/></method>
  <method name="Move">
    <arg type="s" direction="in"/><arg type="i" direction="in"/><arg type="i" direction="in"/>
  </method>
</interface></node>`;

class Probe {
    Windows() {
        const windows = global.display.sort_windows_by_stacking(
            global.get_window_actors().map(actor => actor.get_meta_window()));
        // What Alt+Tab offers, as the shell's own switcher lists it.
        const switcher = AltTab.getWindows(null);
        return JSON.stringify(windows.map(window => {
            const frame = window.get_frame_rect();
            return {
                title: window.get_title(), layer: window.get_layer(), type: window.get_window_type(),
                skipTaskbar: window.is_skip_taskbar(), allWorkspaces: window.is_on_all_workspaces(),
                inSwitcher: switcher.includes(window), focused: window.has_focus(),
                x: frame.x, y: frame.y, width: frame.width, height: frame.height,
            };
        }));
    }

    InOverview() {
        return Main.overview.visible;
    }

    _windowsTitled(title) {
        return global.get_window_actors().map(actor => actor.get_meta_window())
            .filter(window => window.get_title() === title);
    }

    Activate(title) {
        for (const window of this._windowsTitled(title))
            window.activate(global.get_current_time());
    }

    // Disables an extension and enables it again, as locking the screen does.
    Reenable(uuid) {
        Main.extensionManager.disableExtension(uuid);
        Main.extensionManager.enableExtension(uuid);
    }

    // Turned off as a user does it, so that enabling it again is real.
    Disable(uuid) {
        Main.extensionManager.disableExtension(uuid);
    }

    // A desktop-icons window as GNOME's own such extension keeps one: started
    // by the shell, out of the window lists, on every workspace, over the
    // whole work area (it asks for the monitor's size), and lowered whenever it is raised or shown.
    StartDesktopIcons(argv) {
        const launcher = new Gio.SubprocessLauncher({flags: Gio.SubprocessFlags.NONE});
        launcher.setenv('GDK_BACKEND', 'wayland', true);
        const client = Meta.WaylandClient.new(launcher);
        client.spawnv(global.display, argv);
        launcher.close();
        const created = global.display.connect('window-created', (display, window) => {
            if (!client.owns_window(window))
                return;
            global.display.disconnect(created);
            const keepDown = () => {
                client.hide_from_window_list(window);
                window.stick();
                const area = window.get_work_area_current_monitor();
                window.move_frame(true, area.x, area.y);
                window.lower();
            };
            window.connect('shown', keepDown);
            window.connect('raised', () => window.lower());
        });
    }

    // Chooses an entry of the Ctrl+Alt+Tab switcher, as its popup does.
    SwitchTo(name) {
        const entry = Main.ctrlAltTabManager._items.find(item => item.name === name);
        if (!entry)
            throw new Error(`no "${name}" in the Ctrl+Alt+Tab switcher`);
        entry.focusCallback(global.get_current_time());
    }

    // Where a drag would leave it: pointer events of a virtual device do
    // not reach clients in the headless shell here.
    Move(title, x, y) {
        for (const window of this._windowsTitled(title))
            window.move_frame(true, x, y);
    }

}

let exported = null;
let name = 0;

function init() {}

function enable() {
    exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, new Probe());
    exported.export(Gio.DBus.session, '/test/tavrin/Probe');
    name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'test.tavrin.Probe',
        Gio.BusNameOwnerFlags.NONE, null, null);
}

function disable() {
    Gio.bus_unown_name(name);
    exported.unexport();
    exported = null;
}
