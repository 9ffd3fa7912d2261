#ifndef TESTS_SUPPORT_PAINT_WARNINGS_H
#define TESTS_SUPPORT_PAINT_WARNINGS_H

// Every GUI test runner installs this before its tests run: a warning Qt prints when a
// paint goes wrong ("QWidget::repaint: Recursive repaint detected", "QPainter::begin: A
// paint device can only be painted by one painter at a time", ...) fails the test that
// caused it. Those warnings mean a paint started inside a paint, which on a real screen
// leaves the window showing an old picture. Other messages pass on as before.

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>

namespace paint_warnings {

inline QtMessageHandler& previous_handler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline bool is_paint_warning(const QString& message) {
    for (const char* sign :
         {"Recursive repaint", "QPainter::", "Paint device returned engine", "paintEngine: Should no longer"})
        if (message.contains(QLatin1String(sign))) return true;
    return false;
}

inline void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && is_paint_warning(message)) ADD_FAILURE() << "Qt warned: " << message.toStdString();
    if (QtMessageHandler previous = previous_handler()) previous(type, context, message);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace paint_warnings

inline void fail_tests_on_paint_warnings() {
    paint_warnings::previous_handler() = qInstallMessageHandler(paint_warnings::handle);
}

#endif
