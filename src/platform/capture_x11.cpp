/*
 * Answers questions about X windows and raises or copies them, either over the xcb connection Qt
 * already holds or from a test session's list. The public functions look first at the installed
 * session pointer; while it is set, nothing is sent to the server. Otherwise they fetch the
 * connection, send a request and wait for its reply. Without a connection the queries give 0, an
 * empty title or a null image, and raising does nothing.
 */
#include "platform/capture_x11.h"

#include <xcb/xcb.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QScreen>

namespace capture_x11 {
namespace {

// Only the address is kept here: the session stays the test's own and must live until nullptr is
// installed again.
TestXSession*& Installed() {
    static TestXSession* session = nullptr;
    return session;
}

// Replies of xcb are malloc'ed; this frees them on every path.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
// A failed request gives a null reply, so the holder tests false and callers check it before
// reading any field.
template <typename T>
Reply<T> Wrap(T* reply) {
    return Reply<T>(reply, &std::free);
}

// Null without an application or when Qt runs on another platform than X11. The connection belongs
// to Qt, so nothing here closes it.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The 0 lets the server create an atom it does not know yet, so XCB_ATOM_NONE comes back only when
// the request itself failed.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto reply = Wrap(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The length counts units of four bytes: 256 reads at most 1024 bytes, and 0 reads the type alone.
// A property the window lacks still gives a reply, with the type XCB_ATOM_NONE, so callers test
// both.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                         uint32_t longs) {
    return Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs),
                                       nullptr));
}

// Needs an installed session. The pointer leads into its list and holds only until that list
// changes.
const TestXWindow* TestWindow(uint32_t id) {
    const auto& windows = Installed()->windows;
    auto found = std::find_if(windows.begin(), windows.end(), [id](const TestXWindow& w) { return w.id == id; });
    return found == windows.end() ? nullptr : &*found;
}

// Goes down one level at a time from the root (0), searching from the back because later entries
// lie on top. With windows 1 and 2 on the root and 3 inside 1, a point in all three gives 2: the
// children of the covered window 1 are not looked at.
uint32_t TestWindowAt(QPoint global) {
    uint32_t current = 0;
    for (;;) {
        const auto& windows = Installed()->windows;
        auto top = std::find_if(windows.rbegin(), windows.rend(), [&](const TestXWindow& w) {
            return w.parent == current && w.mapped && w.geometry.contains(global);
        });
        if (top == windows.rend()) return current;
        current = top->id;
    }
}

// The window inside the one given that the window manager manages (it carries
// WM_STATE); the window itself when none does, as without a window manager.
xcb_window_t ClientWindow(xcb_connection_t* c, xcb_window_t window, xcb_atom_t wmState, int depth = 0) {
    // A length of 0 is enough, as only the presence of the property matters.
    if (auto state = Property(c, window, wmState, 0); state && state->type != XCB_ATOM_NONE) return window;
    // The search ends three levels below the starting window, which bounds the round trips to the
    // server.
    if (depth == 3) return XCB_WINDOW_NONE;
    auto tree = Wrap(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (xcb_window_t client = ClientWindow(c, children[i], wmState, depth + 1)) return client;
    // Only the outermost call falls back to the window itself; an inner one must give none, or the
    // loop above would stop at the first child and skip its siblings.
    return depth == 0 ? window : xcb_window_t(XCB_WINDOW_NONE);
}

bool WindowManagerSupports(xcb_connection_t* c, xcb_atom_t feature) {
    auto supported = Property(c, Root(c), Atom(c, "_NET_SUPPORTED"), 1024);
    if (!supported || supported->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

}  // namespace

TestXSession* TestSession() { return Installed(); }

bool Available() { return Installed() ? Installed()->available : Connection() != nullptr; }

uint32_t WindowAt(QPoint global) {
    if (Installed()) return Installed()->available ? TestWindowAt(global) : 0;
    xcb_connection_t* c = Connection();
    if (!c) return 0;
    const xcb_window_t root = Root(c);
    xcb_window_t window = root;
    // Each step names the mapped child of the window that holds the point.
    for (int depth = 0; depth < 64; ++depth) {
        // The point is given relative to the root at each step, so it needs no conversion on the
        // way down. The protocol carries 16-bit coordinates.
        auto step = Wrap(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, root, window, int16_t(global.x()), int16_t(global.y())), nullptr));
        // A failed step also ends the walk, and the deepest window reached so far is the answer.
        if (!step || step->child == XCB_WINDOW_NONE) break;
        window = step->child;
    }
    return window == root ? 0 : window;
}

uint32_t Parent(uint32_t window) {
    if (Installed()) {
        const TestXWindow* w = TestWindow(window);
        return w ? w->parent : 0;
    }
    xcb_connection_t* c = Connection();
    if (!c || !window) return 0;
    auto tree = Wrap(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    // The root's own parent is 0, so asking for the root gives 0 too.
    return tree && tree->parent != tree->root ? tree->parent : 0;
}

uint32_t TransientFor(uint32_t window) {
    if (Installed()) {
        const TestXWindow* w = TestWindow(window);
        return w ? w->transientFor : 0;
    }
    xcb_connection_t* c = Connection();
    if (!c || !window) return 0;
    auto owner = Property(c, window, XCB_ATOM_WM_TRANSIENT_FOR, 1);
    // Type and length are checked before the value is read as a window id; a missing property
    // fails on its type.
    if (!owner || owner->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(owner.get()) < 4) return 0;
    const xcb_window_t id = *static_cast<const xcb_window_t*>(xcb_get_property_value(owner.get()));
    // With the root turned into 0, CaptureTarget::Outermost goes on with the parent instead.
    return id == Root(c) ? 0 : id;
}

QString Title(uint32_t window) {
    if (Installed()) {
        const TestXWindow* w = TestWindow(window);
        return w ? w->title : QString();
    }
    xcb_connection_t* c = Connection();
    if (!c || !window) return {};
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    // The UTF-8 name is preferred and WM_NAME is the fallback. 1024 bytes cover the 254 characters
    // CaptureTarget::Title keeps, even at four bytes each (1016).
    for (xcb_atom_t name : {Atom(c, "_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        auto title = Property(c, window, name, 256);
        // Only an absent property leads to the next name; one that is present but empty gives an
        // empty title.
        if (!title || title->type == XCB_ATOM_NONE) continue;
        const auto* text = static_cast<const char*>(xcb_get_property_value(title.get()));
        const int length = xcb_get_property_value_length(title.get());
        // The value has no terminating zero, so its length must be passed along.
        return title->type == utf8 ? QString::fromUtf8(text, length) : QString::fromLatin1(text, length);
    }
    return {};
}

void BringToFront(uint32_t window) {
    if (Installed()) {
        // Only the order of the calls is recorded; the stacking in the session's list stays as it
        // was.
        Installed()->raised.push_back(window);
        return;
    }
    xcb_connection_t* c = Connection();
    if (!c || !window) return;
    const xcb_atom_t activeWindow = Atom(c, "_NET_ACTIVE_WINDOW");
    if (WindowManagerSupports(c, activeWindow)) {
        // Ask the window manager, which raises and focuses without moving it.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        // The message must name the managed window, while the caller may hold the frame around it,
        // as Outermost can give.
        event.window = ClientWindow(c, window, Atom(c, "WM_STATE"));
        event.type = activeWindow;
        event.data.data32[0] = 2;  // a request on the user's behalf
        event.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with these two masks, the event reaches the window manager, which
        // listens there.
        xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    } else {
        // With no window manager to ask, the window is restacked and focused directly.
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        auto attributes = Wrap(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        // The server refuses the focus to a window that is not viewable.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    }
    // These requests have no reply to wait for, so without the flush they could stay in xcb's
    // buffer.
    xcb_flush(c);
}

QImage Copy(uint32_t window) {
    if (Installed()) {
        const TestXWindow* w = TestWindow(window);
        return w ? w->image : QImage();
    }
    xcb_connection_t* c = Connection();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!c || !window || !screen) return {};
    auto geometry = Wrap(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // The geometry's own position is relative to the parent, so the window's corner is translated
    // to the root.
    auto origin =
        Wrap(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c), 0, 0), nullptr));
    if (!geometry || !origin) return {};
    // Only the part on the screen can be read; the rest stays black, so the
    // picture keeps the window's size and its coordinates.
    const QRect onRoot(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // A window 200 wide at x = -50 keeps x from 0 to 149: the offset is 50 and the width 150.
    const QRect visible = onRoot.intersected(screen->virtualGeometry());
    QImage image(onRoot.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Wholly off the screen is a black picture, not a null one, which stands for a vanished
    // window.
    if (visible.isEmpty()) return image;
    const QPoint offset = visible.topLeft() - onRoot.topLeft();
    // The offset counts from the window's corner, and the part is painted back at the same offset.
    const QPixmap part = screen->grabWindow(window, offset.x(), offset.y(), visible.width(), visible.height());
    if (part.isNull()) return {};
    QPainter painter(&image);
    painter.drawPixmap(offset, part);
    return image;
}

}  // namespace capture_x11

void SetCaptureBackendForTests(TestXSession* session) { capture_x11::Installed() = session; }
