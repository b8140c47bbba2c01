// Keeps the widget's windows like a desktop widget on GNOME, where no client
// may put itself below the others or say where it goes. The shell starts the
// host itself, so these windows are known for sure (a copy with the same
// title or class is not one of them): each is kept below every normal
// window, on every workspace, out of every window list, at the place the
// host asks for, and the host hears where a drag left it.
const SHELL_SERVICE = 'app.tavrin.Tavrin.Widget.Shell';
const SHELL_PATH = '/app/tavrin/Tavrin/Widget/Shell';
const SHELL_INTERFACE = `<node><interface name="${SHELL_SERVICE}">
  <method name="Start"><arg type="as" name="arguments" direction="in"/></method>
  <method name="Place">
    <arg type="s" name="token" direction="in"/>
    <arg type="i" name="x" direction="in"/>
    <arg type="i" name="y" direction="in"/>
  </method>
  <method name="Forward">
    <arg type="s" name="token" direction="in"/>
    <arg type="b" name="keyboard" direction="in"/>
  </method>
  <method name="Back"><arg type="s" name="token" direction="in"/></method>
  <signal name="Moved"><arg type="s" name="token"/><arg type="i" name="x"/><arg type="i" name="y"/></signal>
</interface></node>`;
// Tells a host the shell started that it is one, and which.
const TOKEN_VARIABLE = 'TAVRIN_SHELL_TOKEN';
// The name the Ctrl+Alt+Tab switcher shows the widget by, and its icon.
const SWITCHER_ICON = 'app.tavrin.Tavrin.Widget';
// A drag moves a window many times; the host hears where it came to rest.
const REST_MILLISECONDS = 200;
// More arguments than any start of the host has.
const MAXIMUM_ARGUMENTS = 64;

// The hosts this shell started, by token. They outlive a disable of the
// extension (the lock screen disables it), so that once enabled again it
// finds their windows and keeps them as before.
const startedHosts = new Map();

var WidgetKeeper = class WidgetKeeper {
    constructor(hostProgram) {
        this._hostProgram = hostProgram;
        this._hosts = startedHosts;
        this._exported = Gio.DBusExportedObject.wrapJSObject(SHELL_INTERFACE, this);
        this._exported.export(Gio.DBus.session, SHELL_PATH);
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, SHELL_SERVICE,
            Gio.BusNameOwnerFlags.NONE, null, null);
        this._displaySignals = [
            global.display.connect('window-created', (display, window) => this._windowCreated(window)),
        ];
        for (const actor of global.get_window_actors())
            this._windowCreated(actor.get_meta_window(), {alreadyShown: true});
    }

    destroy() {
        for (const signal of this._displaySignals)
            global.display.disconnect(signal);
        for (const host of this._hosts.values())
            this._release(host);
        Gio.bus_unown_name(this._name);
        this._exported.unexport();
    }

    // The host program is fixed when the extension is built; a caller only
    // chooses its arguments, each handed over as it is, never to a shell.
    Start(args) {
        if (args.length > MAXIMUM_ARGUMENTS)
            throw new Error(`at most ${MAXIMUM_ARGUMENTS} arguments`);
        const token = GLib.uuid_string_random();
        const launcher = new Gio.SubprocessLauncher({flags: Gio.SubprocessFlags.NONE});
        launcher.setenv(TOKEN_VARIABLE, token, true);
        const client = newWaylandClient(launcher);
        const subprocess = client.spawnv(global.display, [this._hostProgram, 'host', ...args]);
        // Left open, the launcher keeps the window alive after the host ends.
        launcher.close();
        const host = {
            token, client, window: null, place: null, previousFocus: null, signals: [], report: 0,
            forward: false, switcherEntry: null,
        };
        this._hosts.set(token, host);
        subprocess.wait_async(null, () => {
            this._release(host);
            this._hosts.delete(token);
        });
    }

    Place(token, x, y) {
        const host = this._hosts.get(token);
        if (!host)
            return;
        if (host.window)
            host.window.move_frame(true, x, y);
        else
            host.place = {x, y};
    }

    // Above the other windows (a user asked for the widget), with the
    // keyboard if `keyboard`; back below once the keyboard leaves it.
    Forward(token, keyboard) {
        const host = this._hosts.get(token);
        if (host && host.window)
            this._bringForward(host, keyboard, global.get_current_time());
    }

    Back(token) {
        const host = this._hosts.get(token);
        if (host && host.window)
            this._sendBack(host);
    }

    _bringForward(host, keyboard, timestamp) {
        host.forward = true;
        if (!keyboard) {
            host.window.raise();
            return;
        }
        // Leaving the overview moves the keyboard off the widget, and only
        // after 'hidden': the overview lets go of its grab once that signal's
        // handlers have run. So the widget takes the keyboard back as soon as
        // that is done, whatever the grab's end did with it; at high priority,
        // before any input or call can send it back meanwhile.
        if (Main.overview.visible) {
            const hidden = Main.overview.connect('hidden', () => {
                Main.overview.disconnect(hidden);
                if (!host.forward)
                    return;
                GLib.idle_add(GLib.PRIORITY_HIGH, () => {
                    if (host.window) {
                        host.forward = true;
                        host.window.activate(global.get_current_time());
                    }
                    return GLib.SOURCE_REMOVE;
                });
            });
        }
        Main.activateWindow(host.window, timestamp);
    }

    _sendBack(host) {
        host.forward = false;
        this._keepDown(host.window);
    }

    // Below every normal window, yet above a desktop-icons window: one that
    // another extension keeps at the bottom, out of the window lists, over
    // its whole monitor. That window wants the bottom anyway, so it goes
    // there again, under the widget.
    _keepDown(window) {
        window.lower();
        for (const other of global.display.list_all_windows()) {
            if (other !== window && this._drawsDesktopIcons(other, window))
                other.lower();
        }
    }

    _drawsDesktopIcons(other, widget) {
        if (other.get_window_type() !== Meta.WindowType.NORMAL || !other.is_skip_taskbar() ||
            other.get_layer() !== widget.get_layer() || other.get_transient_for())
            return false;
        for (const host of this._hosts.values()) {
            if (host.window === other)
                return false;
        }
        const frame = other.get_frame_rect();
        const area = other.get_work_area_current_monitor();
        return frame.x <= area.x && frame.y <= area.y &&
            frame.x + frame.width >= area.x + area.width &&
            frame.y + frame.height >= area.y + area.height;
    }

    _windowCreated(window, {alreadyShown = false} = {}) {
        for (const host of this._hosts.values()) {
            if (host.window || !host.client.owns_window(window))
                continue;
            // The host's menus are its windows too; they stay as they are.
            if (window.get_window_type() !== Meta.WindowType.NORMAL || window.get_transient_for())
                return;
            host.window = window;
            host.previousFocus = alreadyShown ? null : global.display.get_focus_window();
            host.signals = [
                // Lowered as it is raised, no frame shows it above a window.
                window.connect('raised', () => {
                    if (!host.forward)
                        this._keepDown(window);
                }),
                window.connect('notify::appears-focused', () => {
                    if (host.forward && !window.appears_focused)
                        this._sendBack(host);
                }),
                window.connect('shown', () => this._shown(host)),
                window.connect('position-changed', () => this._moved(host)),
                window.connect('unmanaged', () => this._release(host)),
            ];
            if (alreadyShown)
                this._shown(host);
            return;
        }
    }

    _shown(host) {
        const window = host.window;
        host.client.hide_from_window_list(window);
        // Out of every window list, but a keyboard user reaches it here.
        if (!host.switcherEntry) {
            host.switcherEntry = window.get_compositor_private();
            Main.ctrlAltTabManager.addGroup(host.switcherEntry, window.get_title(), SWITCHER_ICON, {
                sortGroup: CtrlAltTab.SortGroup.MIDDLE,
                focusCallback: timestamp => this._bringForward(host, true, timestamp),
            });
        }
        window.stick();
        // Moved before its first frame; moving it as it is created crashes the
        // shell. Only once: where it was dragged since is where it stays.
        if (host.place)
            window.move_frame(true, host.place.x, host.place.y);
        host.place = null;
        this._keepDown(window);
        // A new window takes the keyboard; the widget gives it back.
        if (host.previousFocus && host.previousFocus !== window)
            host.previousFocus.focus(global.get_current_time());
        host.previousFocus = null;
    }

    // Whoever moved it (a drag, the keyboard, the shell), the host hears
    // where it came to rest, once.
    _moved(host) {
        if (host.report)
            GLib.source_remove(host.report);
        host.report = GLib.timeout_add(GLib.PRIORITY_DEFAULT, REST_MILLISECONDS, () => {
            host.report = 0;
            if (host.window) {
                const frame = host.window.get_frame_rect();
                this._exported.emit_signal('Moved',
                    new GLib.Variant('(sii)', [host.token, frame.x, frame.y]));
            }
            return GLib.SOURCE_REMOVE;
        });
    }

    _release(host) {
        if (host.report)
            GLib.source_remove(host.report);
        host.report = 0;
        if (host.switcherEntry)
            Main.ctrlAltTabManager.removeGroup(host.switcherEntry);
        host.switcherEntry = null;
        if (host.window) {
            for (const signal of host.signals)
                host.window.disconnect(signal);
        }
        host.signals = [];
        host.window = null;
    }
};

// GNOME 44 added the compositor's context to the constructor.
function newWaylandClient(launcher) {
    if (Meta.WaylandClient.new.length >= 2)
        return Meta.WaylandClient.new(global.context, launcher);
    return Meta.WaylandClient.new(launcher);
}
