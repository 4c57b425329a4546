// SPDX-License-Identifier: MIT
#pragma once

// What the window tests share: a fresh, shown window for each test and ways to read its
// fields by name.

#include "reference/SubnetReference.h"
#include "ui/WindowFeatures.h"
#include "ui/main/TLabel.h"
#include "ui/main/TScrollBar.h"
#include "ui/main/TSpinEdit.h"
#include "ui/main/Unit1.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <memory>

// Owns one TForm1 per test and works it through real Qt events, so a test goes through the same
// input handling as a user. openWindow has to run first: the other helpers dereference the window
// pointer, which is null before it and again after closeWindow. The input helpers find their
// widgets by object name and send keys or mouse events to them; the reading helpers take the
// displayed text back by the same names, up to a comparison of whole results with the reference
// model.
class WindowFixture
{
protected:
    void openWindow()
    {
        // Replaces any window still held, so a test cannot inherit the fields of an earlier one.
        m_form = std::make_unique<TForm1>();
        addWindowFeatures(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    // Destroys the window with its child widgets, so pointers obtained from control() must not be
    // kept past this call.
    void closeWindow() { m_form.reset(); }

    TForm1 &form() { return *m_form; }
    template <typename T = QWidget> T *control(const QString &name)
    {
        // The search covers all descendants and needs both the name and the type to match. A miss
        // aborts the test program through qFatal, so callers use the result without a null check.
        auto *widget = m_form->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    TSpinEdit *octet(int k) { return control<TSpinEdit>(QStringLiteral("SpinEdit%1").arg(k)); }
    TScrollBar *prefix() { return control<TScrollBar>(QStringLiteral("ScrollBar1")); }

    // Empties an octet input (one change when it held text) and types `keys` into it.
    void retype(int k, const QString &keys)
    {
        TSpinEdit *input = octet(k);
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Delete);
        QTest::keyClicks(input, keys);
    }

    // Drags the prefix control's thumb by `steps` positions, one mouse move per position.
    void dragPrefix(int steps)
    {
        TScrollBar *bar = prefix();
        QStyleOptionSlider option;
        // initFrom copies only the general widget state such as rectangle and palette. The slider
        // values are filled in by hand, because the style places the thumb from them.
        option.initFrom(bar);
        option.orientation = Qt::Horizontal;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarSlider, bar);
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarGroove, bar);
        // Pixels the thumb travels per position: a groove of 230, a thumb of 30 and a range of 0
        // to 20 give 200 / 20 = 10. The maximum must be above the minimum.
        const double perStep =
            double(groove.width() - handle.width()) / (bar->maximum() - bar->minimum());

        const auto send = [bar](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        const QPointF grab = handle.center();
        // Makes the loop count positive: steps of -3 gives three moves, at -1, -2 and -3 times
        // perStep.
        const int direction = steps < 0 ? -1 : 1;
        send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
        // Each point is measured from the grab point and not from the previous move, so rounding
        // does not add up over a long drag.
        for (int i = 1; i <= steps * direction; ++i)
            send(QEvent::MouseMove, grab + QPointF(direction * i * perStep, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, grab + QPointF(steps * perStep, 0), Qt::NoButton);
    }

    // Opens the window's context menu (as a right click on a heading does), triggers `entry`
    // in it and returns the text of every entry.
    QStringList useWindowMenu(const QString &entry)
    {
        QStringList entries;
        // Queued before the event is sent, because a menu that runs its own event loop holds up
        // sendEvent until it closes. The timer fires inside that loop, which is also why it may
        // write to the local list by reference.
        QTimer::singleShot(0, m_form.get(), [&entries, entry] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Goes on after a match so that the returned list is complete; a separator adds its
            // own text, normally empty.
            for (QAction *action : menu->actions()) {
                entries << action->text();
                if (action->text() == entry)
                    action->trigger();
            }
            menu->close();
        });
        QWidget *heading = control(QStringLiteral("Label9"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                heading->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(heading, &event);
        return entries;
    }

    QString text(const QString &name)
    {
        // Looked up without control(), since a miss here is normal and only means the field is a
        // line edit.
        if (auto *label = m_form->findChild<QLabel *>(name))
            return label->text();
        return control<QLineEdit>(name)->text();
    }
    std::uint64_t refreshes() const { return m_form->calculator().refreshCount(); }

    // Every result field against the integer model; returns a description of the first
    // difference, or an empty string.
    QString differenceFromReference(std::uint32_t address, int prefixLength)
    {
        QString difference;
        reference::forEachField(
            reference::compute(address, prefixLength),
            [&](const char *name, const std::string &expected) {
                // Read for every field, even after a difference is found, so a field without a
                // control aborts the run in any case.
                const QString shown = text(QString::fromLatin1(name));
                if (difference.isEmpty() && shown != QString::fromStdString(expected))
                    difference = QStringLiteral("%1: %2 != %3")
                                     .arg(name, shown, QString::fromStdString(expected));
            });
        return difference;
    }

private:
    std::unique_ptr<TForm1> m_form;
};
