// SPDX-License-Identifier: MIT
// Prints the IPv6 window's figures (target: a key shown in under 1 ms, median):
//   core    one report of every field of an address, without the window
//   floor   one key into a bare line edit, for the machine's load at the time
//   window  one key into the address, one prefix step by spin box and by slider, and one
//           key into the MAC address, each until the window is repainted

#include "Samples.h"
#include "core/address/Ipv6Report.h"
#include "ui/WindowFeatures.h"
#include "ui/app/TApplication.h"
#include "ui/ipv6/Ipv6Window.h"
#include "ui/main/Unit1.h"

#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void coreFigure()
{
    constexpr int Rounds = 20000;
    const auto read = std::get<Ipv6Text>(readIpv6Text("2001:db8:abcd:12::1%eth0/64"));
    std::size_t sink = 0;
    const auto start = Clock::now();
    for (int i = 0; i < Rounds; ++i)
        sink += ipv6Report(read, i % 129, "00-1A-2B-3C-4D-5E")[0].size();
    std::printf("core      report of every field %.2f us (%zu)\n",
                microseconds(Clock::now() - start) / Rounds, sink % 2);
}

// Times `action` and the repaint it causes, after 200 rounds that warm up.
template <typename Action> void printLatency(const char *what, Action action)
{
    std::vector<double> samples;
    for (int i = -200; i < 2000; ++i) {
        const auto start = Clock::now();
        action(i);
        QCoreApplication::processEvents(); // delivers the update request: paints and flushes
        if (i >= 0)
            samples.push_back(microseconds(Clock::now() - start));
    }
    std::printf("window    %-26s median %.0f us, p99 %.0f us (%zu actions)\n", what,
                percentile(samples, 0.5), percentile(samples, 0.99), samples.size());
}

// The floor on this machine as it is loaded now: a key into a line edit that nothing reads.
void bareLineEditFigure()
{
    QLineEdit edit;
    edit.resize(400, 24);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit))
        std::puts("window    not exposed");
    edit.setFocus();
    printLatency("key into a bare line edit",
                 [&edit](int i) { QTest::keyClick(&edit, i % 2 ? Qt::Key_Backspace : Qt::Key_1); });
}

void windowFigures()
{
    TForm1 form;
    addWindowFeatures(form);
    form.show();
    Ipv6Window *window = Ipv6Window::showFor(form);
    if (!QTest::qWaitForWindowExposed(window))
        std::puts("window    not exposed");

    auto *input = window->findChild<QLineEdit *>(QStringLiteral("address"));
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("2001:db8:abcd:12::"));
    printLatency("key into the address", [input](int i) {
        if (i % 2)
            QTest::keyClick(input, Qt::Key_Backspace);
        else
            QTest::keyClick(input, static_cast<Qt::Key>(Qt::Key_1 + (i / 2) % 9));
    });

    auto *spin = window->findChild<QSpinBox *>(QStringLiteral("prefix"));
    spin->setFocus();
    printLatency("prefix step (spin box)",
                 [spin](int i) { QTest::keyClick(spin, i % 2 ? Qt::Key_Down : Qt::Key_Up); });
    auto *slider = window->findChild<QSlider *>(QStringLiteral("prefixSlider"));
    slider->setFocus();
    printLatency("prefix step (slider)", [slider](int i) {
        QTest::keyClick(slider, i % 2 ? Qt::Key_Left : Qt::Key_Right);
    });

    auto *mac = window->findChild<QLineEdit *>(QStringLiteral("mac"));
    mac->setFocus();
    QTest::keyClicks(mac, QStringLiteral("00-1A-2B-3C-4D-5"));
    printLatency("key into the MAC address", [mac](int i) {
        if (i % 2)
            QTest::keyClick(mac, Qt::Key_Backspace);
        else
            QTest::keyClick(mac, Qt::Key_E);
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    coreFigure();
    bareLineEditFigure();
    windowFigures();
    return 0;
}
