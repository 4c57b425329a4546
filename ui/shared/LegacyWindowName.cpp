// SPDX-License-Identifier: MIT
#include "ui/shared/LegacyWindowName.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

// After Qt's headers: Xlib defines macros (Bool, None, Status …) that clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

void writeLegacyWindowName(QWidget &window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    // The title as shown: "[*]" replaced by the modified mark or dropped, as Qt does for
    // _NET_WM_NAME.
    const QWindow *handle = window.windowHandle();
    QByteArray title = (handle ? handle->title() : window.windowTitle()).toUtf8();
    char *texts[] = {title.data()};
    XTextProperty name{};
    // On an error, or with characters that no X11 character set holds, Qt's text stays.
    if (Xutf8TextListToTextProperty(display, texts, 1, XStdICCTextStyle, &name) != Success)
        return;
    XSetWMName(display, static_cast<Window>(window.winId()), &name);
    XFree(name.value);
    XFlush(display);
}
