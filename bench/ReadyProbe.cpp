// Start-up probe: starts a program on an X server without a window manager, times it until its
// main window is mapped and answers _NET_WM_PING, watches the longest freeze for a while, then
// reads its resident memory. With -k N it then goes to the end of the document (Ctrl+End) and
// types N letters through XTEST, timing each until the window is damaged (repainted).
// Prints one line: mapped_ms ready_ms freeze_ms rss_kb pss_kb [jump_ms median_key_ms rss_after_keys_kb].
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

extern char **environ;

namespace {

double nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

pid_t g_child = -1;

// Gives up, ending the started program first so that no editor is left behind.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "ReadyProbe: %s\n", what);
    if (g_child > 0) {
        kill(g_child, SIGKILL);
        waitpid(g_child, nullptr, 0);
    }
    std::exit(2);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (!r)
        fail("cannot intern an atom");
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

struct Probe
{
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t wmProtocols = 0, netWmPing = 0, netWmPid = 0;
    pid_t child = -1;
    xcb_window_t window = 0;
    uint32_t serial = 0;

    // The window's _NET_WM_PID, or -1; Qt sets it on every top-level window it creates.
    long pidOf(xcb_window_t w)
    {
        xcb_get_property_reply_t *r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        if (r && r->format == 32 && xcb_get_property_value_length(r) >= 4)
            pid = *static_cast<uint32_t *>(xcb_get_property_value(r));
        std::free(r);
        return pid;
    }

    void sendPing()
    {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = wmProtocols;
        ev.data.data32[0] = netWmPing;
        ev.data.data32[1] = ++serial; // the timestamp slot carries our own serial, echoed back
        ev.data.data32[2] = window;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
        xcb_flush(c);
    }

    // Waits for the next X event until the deadline; nullptr on timeout. The child's death ends the probe.
    xcb_generic_event_t *next(double deadline)
    {
        for (;;) {
            if (xcb_generic_event_t *e = xcb_poll_for_event(c))
                return e;
            if (xcb_connection_has_error(c))
                fail("X connection lost");
            int status;
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                g_child = -1;
                fail("the program ended");
            }
            const double left = deadline - nowMs();
            if (left <= 0)
                return nullptr;
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&p, 1, left > 20 ? 20 : int(left) + 1);
        }
    }

    // The key code that gives keysym without modifiers.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *r = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
        if (!r)
            fail("cannot read the keyboard mapping");
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            if (syms[i * r->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
        std::free(r);
        if (!found)
            fail("a key is missing from the keyboard mapping");
        return found;
    }

    void key(xcb_keycode_t code, bool press)
    {
        xcb_test_fake_input(c, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    }

    // Drops the events that arrived so far.
    void drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c))
            std::free(e);
    }

    bool isPong(const xcb_generic_event_t *e) const
    {
        if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(e);
        return m->type == wmProtocols && m->data.data32[0] == netWmPing && m->data.data32[1] == serial;
    }

    // Sends a ping and returns the time until its answer, or a negative value after timeoutMs.
    double roundTrip(double timeoutMs)
    {
        const double start = nowMs();
        sendPing();
        for (;;) {
            xcb_generic_event_t *e = next(start + timeoutMs);
            if (!e)
                return -1;
            const bool pong = isPong(e);
            std::free(e);
            if (pong)
                return nowMs() - start;
        }
    }
};

long smapsField(pid_t pid, const std::string &field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value = -1;
    while (in >> key) {
        if (key == field + ":") {
            in >> value;
            return value;
        }
        in.ignore(1 << 20, '\n');
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    int keys = 0;
    if (argc > 2 && std::strcmp(argv[1], "-k") == 0) {
        keys = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: ReadyProbe [-k KEYS] WATCH_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const double watchMs = std::atof(argv[1]);
    Probe probe;
    int screenNumber = 0;
    probe.c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(probe.c))
        fail("cannot connect to the X server");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(probe.c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    probe.root = it.data->root;
    probe.wmProtocols = atom(probe.c, "WM_PROTOCOLS");
    probe.netWmPing = atom(probe.c, "_NET_WM_PING");
    probe.netWmPid = atom(probe.c, "_NET_WM_PID");
    // Map notices of top-level windows, and the pongs, which clients send to the root window:
    // Qt sends them to StructureNotify listeners (and a window manager's redirect), not SubstructureNotify.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(probe.c, probe.root, XCB_CW_EVENT_MASK, &mask);
    // A round trip makes sure the server has taken the mask before the child can map anything.
    std::free(xcb_get_input_focus_reply(probe.c, xcb_get_input_focus(probe.c), nullptr));

    const double t0 = nowMs();
    if (posix_spawn(&probe.child, argv[2], nullptr, nullptr, argv + 2, environ) != 0)
        fail("cannot start the program");
    g_child = probe.child;

    // Mapped: the first mapped top-level window of our child that a window manager would manage.
    const double mapDeadline = t0 + 60000;
    double mapped = -1;
    while (mapped < 0) {
        xcb_generic_event_t *e = probe.next(mapDeadline);
        if (!e)
            fail("no window was mapped within 60 s");
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *m = reinterpret_cast<const xcb_map_notify_event_t *>(e);
            if (!m->override_redirect && probe.pidOf(m->window) == probe.child) {
                probe.window = m->window;
                mapped = nowMs() - t0;
            }
        }
        std::free(e);
    }

    // Ready: the first ping after the map is answered.
    const double pong = probe.roundTrip(60000);
    if (pong < 0)
        fail("the window did not answer a ping within 60 s");
    const double readyAt = nowMs();
    const double ready = readyAt - t0;

    // The longest time a ping waits for its answer after ready is the longest freeze a user meets.
    double freeze = 0;
    while (nowMs() - readyAt < watchMs) {
        const double rt = probe.roundTrip(60000);
        if (rt < 0)
            fail("the window stopped answering pings");
        if (rt > freeze)
            freeze = rt;
        usleep(2000);
    }
    const long rss = smapsField(probe.child, "Rss");
    const long pss = smapsField(probe.child, "Pss");

    std::vector<double> keyTimes;
    double jumpMs = -1;
    long rssAfterKeys = -1;
    if (keys > 0) {
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(probe.c, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        std::free(xcb_damage_query_version_reply(probe.c, xcb_damage_query_version(probe.c, 1, 1), nullptr));
        const xcb_keycode_t control = probe.keycodeOf(0xffe3), end = probe.keycodeOf(0xff57),
                            letter = probe.keycodeOf('x');
        xcb_set_input_focus(probe.c, XCB_INPUT_FOCUS_POINTER_ROOT, probe.window, XCB_CURRENT_TIME);
        probe.key(control, true);
        probe.key(end, true);
        probe.key(end, false);
        probe.key(control, false);
        // The jump styles the document up to its end before it paints: the answer to a ping sent
        // 20 ms later, when the keys are surely delivered, tells how long the window stayed frozen.
        const double jumpStart = nowMs();
        usleep(20000);
        probe.roundTrip(60000);
        jumpMs = nowMs() - jumpStart;
        const char *settle = std::getenv("READYPROBE_SETTLE_MS");
        usleep(1000 * (settle ? std::atoi(settle) : 1000));
        probe.roundTrip(60000);
        const xcb_damage_damage_t watch = xcb_generate_id(probe.c);
        xcb_damage_create(probe.c, watch, probe.window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        for (int i = 0; i < keys; ++i) {
            // Each round starts with no damage pending, so the next notice is this key's paint
            // (or, rarely, a caret blink that happened to fall inside the round).
            xcb_damage_subtract(probe.c, watch, XCB_NONE, XCB_NONE);
            probe.roundTrip(60000);
            probe.drain();
            const double start = nowMs();
            probe.key(letter, true);
            probe.key(letter, false);
            const int damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
            bool painted = false;
            while (!painted) {
                xcb_generic_event_t *e = probe.next(start + 5000);
                if (!e)
                    break;
                painted = (e->response_type & 0x7f) == damageNotify;
                std::free(e);
            }
            // A key whose paint is not seen counts as missing, not as a time.
            if (painted)
                keyTimes.push_back(nowMs() - start);
            else
                std::fprintf(stderr, "ReadyProbe: key %d was not seen painted within 5 s\n", i);
            usleep(100000);
        }
        xcb_damage_destroy(probe.c, watch);
        rssAfterKeys = smapsField(probe.child, "Rss");
    }

    kill(probe.child, SIGTERM);
    int status;
    waitpid(probe.child, &status, 0);
    xcb_disconnect(probe.c);
    std::printf("%.2f %.2f %.2f %ld %ld", mapped, ready, freeze, rss, pss);
    if (keys > 0) {
        std::sort(keyTimes.begin(), keyTimes.end());
        std::printf(" %.2f %.2f %ld", jumpMs, keyTimes.empty() ? -1.0 : keyTimes[keyTimes.size() / 2], rssAfterKeys);
    }
    std::printf("\n");
    return 0;
}
