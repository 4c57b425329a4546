// SPDX-License-Identifier: MIT
#include "ui/WindowFeatures.h"

#include "core/address/DottedAddress.h"
#include "core/summary/Wildcard.h"
#include "ui/ipv6/Ipv6Window.h"
#include "ui/list/SubnetListWindow.h"
#include "ui/main/AddressPaste.h"
#include "ui/main/Unit1.h"
#include "ui/plan/PlanWindow.h"
#include "ui/shared/Manual.h"
#include "ui/shared/WindowMenu.h"
#include "ui/summary/SummaryWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

namespace {

// The windows beside the main one: an entry in every window menu, a key that opens it from
// every window of the program, and the name "--open-window" knows it by.
struct ToolWindow {
    // Compared exactly, including case, with the name given on the command line.
    QLatin1StringView name;
    const char *text;
    QKeyCombination keys;
    // A plain function pointer: the table's lambdas capture nothing and convert to it.
    void (*open)(TForm1 &);
};

// This one table feeds the menu entries, their keys, the accepted "--open-window" names and the
// list of names in error texts. Its order is the order of the menu entries.
const ToolWindow toolWindows[] = {
    {QLatin1StringView("list"), "列出全部子网…", Qt::CTRL | Qt::Key_L,
     [](TForm1 &form) { SubnetListWindow::showFor(form); }},
    // Ctrl+Shift+P and Ctrl+Shift+R: no standard key binds them, on any platform Qt knows.
    {QLatin1StringView("plan"), "子网规划…", Qt::CTRL | Qt::SHIFT | Qt::Key_P,
     [](TForm1 &form) { PlanWindow::showFor(form); }},
    {QLatin1StringView("summary"), "路由汇总…", Qt::CTRL | Qt::SHIFT | Qt::Key_R,
     [](TForm1 &form) { SummaryWindow::showFor(form); }},
    // Ctrl+Shift+6, as "IPv6": no standard key binds it either.
    {QLatin1StringView("ipv6"), "IPv6 子网…", Qt::CTRL | Qt::SHIFT | Qt::Key_6,
     [](TForm1 &form) { Ipv6Window::showFor(form); }},
};

// The form owns the action. Adding it to the form, not just to a menu, is what makes the shortcut
// work while no menu is open.
QAction *addEntry(TForm1 &form, const QString &text, const QKeySequence &keys,
                  Qt::ShortcutContext context, std::function<void()> trigger)
{
    auto *action = new QAction(text, &form);
    action->setShortcut(keys);
    action->setShortcutContext(context);
    QObject::connect(action, &QAction::triggered, &form, std::move(trigger));
    form.addAction(action);
    return action;
}

// Runs a function once, after a window's next paint: on the screen, the window manager has
// framed the window by then, so a window placed beside it knows how much room its frame takes.
class AfterPaint : public QObject
{
public:
    // As a child of the window, the object goes away with it if no paint ever comes. The update()
    // asks for a paint in case the window is already on the screen.
    AfterPaint(QWidget &window, std::function<void()> then)
        : QObject(&window), m_then(std::move(then))
    {
        window.installEventFilter(this);
        window.update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint, so later paints can't run the function again.
            watched->removeEventFilter(this);
            // A filter sees the event before the window does, so the call is put off until control
            // is back in the event loop. With this object as context, it is dropped if the window
            // is destroyed first.
            QTimer::singleShot(0, this, [this] {
                m_then();
                // Comes after the call because m_then, which is running until then, belongs to
                // this object.
                deleteLater();
            });
        }
        // Lets the event go on to the window, which still has to paint itself.
        return false;
    }

private:
    std::function<void()> m_then;
};

QString toolWindowNames()
{
    QStringList names;
    for (const ToolWindow &window : toolWindows)
        names.append(window.name);
    return names.join(u'、');
}

} // namespace

void addWindowFeatures(TForm1 &form)
{
    new AddressPaste(form);

    QList<QAction *> entries;
    // The function pointer is copied out of the table entry; the form is held by reference, which
    // is fine because the actions are its children and don't outlive it.
    for (const ToolWindow &window : toolWindows)
        entries.append(addEntry(form, QString::fromUtf8(window.text), window.keys,
                                Qt::ApplicationShortcut,
                                [&form, open = window.open] { open(form); }));
    setWindowEntries(form, entries);
    // Unlike the tool window keys, F1 works only while the form's own window is active.
    QAction *manual =
        addEntry(form, QStringLiteral("使用说明"), QKeySequence(Qt::Key_F1), Qt::WindowShortcut,
                 [&form] { openManual(form, QStringLiteral("main")); });
    // Runs later, for a menu being built, so it copies the local list and pointer. The form keeps
    // owning these actions; a menu only shows them.
    form.addMenuEntries([&form, entries, manual](QMenu &menu) {
        menu.addActions(entries);
        // Created anew for each menu. The prefix is read when the entry is chosen: 24 gives
        // 0.0.0.255.
        menu.addAction(QStringLiteral("复制反掩码"), &form, [&form] {
            QGuiApplication::clipboard()->setText(
                QString::fromStdString(dottedAddress(summary::wildcardOf(form.prefixLength()))));
        });
        menu.addSeparator();
        menu.addAction(manual);
    });
}

std::optional<QString> openRequestedWindows(TForm1 &form, QStringList &arguments)
{
    const QString option = QStringLiteral("--open-window");
    QList<void (*)(TForm1 &)> requested;
    // Starts after the program name. The loop header has no increment because removing an option
    // moves the next argument into place i: with "app --open-window plan x", x ends up at index 1
    // and is looked at next.
    for (qsizetype i = 1; i < arguments.size();) {
        QString name;
        if (arguments[i] == option) {
            // Returning here opens nothing, even for valid names found earlier, because windows
            // are opened only after the whole list is read. Options already taken out stay out.
            if (i + 1 == arguments.size())
                return QStringLiteral("%1 后缺少窗口名（%2）").arg(option, toolWindowNames());
            name = arguments[i + 1];
            arguments.remove(i, 2);
        } else if (arguments[i].startsWith(option + u'=')) {
            // Skips the option and its equals sign, so "--open-window=plan" yields "plan".
            name = arguments[i].mid(option.size() + 1);
            arguments.remove(i);
        } else {
            ++i;
            continue;
        }
        const auto *window =
            std::find_if(std::begin(toolWindows), std::end(toolWindows),
                         [&name](const ToolWindow &known) { return known.name == name; });
        if (window == std::end(toolWindows))
            return QStringLiteral("未知窗口“%1”：%2 后是 %3 之一")
                .arg(name, option, toolWindowNames());
        requested.append(window->open);
    }
    if (!requested.isEmpty()) {
        // One watcher opens all requested windows in command-line order; a name given twice is
        // called twice. The list is copied, since this function has returned by then.
        new AfterPaint(form, [&form, requested] {
            for (const auto open : requested)
                open(form);
        });
    }
    // No text means no error, also when the option was not given at all.
    return std::nullopt;
}
