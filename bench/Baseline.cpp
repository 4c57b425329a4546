// SPDX-License-Identifier: MIT
// The start-up baseline: a bare window of the program's size that shows one line of Chinese
// text in the program's font, started the way the program starts. Loading the CJK font is
// the floor of any window showing this text.

#include "ui/app/FirstFrame.h"
#include "ui/app/TApplication.h"
#include "ui/main/Unit1.h"

#include <QLabel>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(502, 462);
    QLabel label(QStringLiteral("Tolvane子网分割器"), &window);
    label.setFont(TForm1::windowFont());
    exitAfterFirstFrameIfAsked(window);
    window.show();
    return TApplication::exec();
}
