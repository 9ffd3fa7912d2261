// The program's dialog templates as they are built: every control in the desktop's
// user-interface font, in its size (a bold title may be bold).

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/dialog.h"

namespace {

TEST(DialogTemplates, EveryDialogUsesTheDesktopsFont) {
    const QFont desktop = QApplication::font();
    const QStringList templates = QDir(":/dialogs").entryList({"*.ui"});
    ASSERT_GE(templates.size(), 8);
    for (const QString& name : templates) {
        SCOPED_TRACE(name.toStdString());
        const int number = name.section('_', 0, 0).toInt();
        Window* dialog = create_dialog(
            number, [](Window&, const Event&) -> std::intptr_t { return 0; }, "Template Test");
        ASSERT_NE(dialog, nullptr);
        auto* top = static_cast<QWidget*>(dialog->native_widget());
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (const QWidget* widget : widgets) {
            SCOPED_TRACE(widget->objectName().toStdString());
            EXPECT_EQ(widget->font().family().toStdString(), desktop.family().toStdString());
            EXPECT_EQ(widget->font().pointSizeF(), desktop.pointSizeF());
        }
        dialog->destroy();
        process_events(1);
    }
}

}  // namespace
