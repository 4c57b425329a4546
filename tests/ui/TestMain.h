// SPDX-License-Identifier: MIT
#pragma once

// A main() for a window test: the program's own application object (the classic style, Qt's
// Chinese texts, the filters every window gets) on the offscreen platform unless told otherwise.

#include "ui/app/TApplication.h"

#include <QTest>

#define TOLVANE_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                                         \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        TApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
