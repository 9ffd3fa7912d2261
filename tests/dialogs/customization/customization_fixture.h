#ifndef TESTS_DIALOGS_CUSTOMIZATION_CUSTOMIZATION_FIXTURE_H
#define TESTS_DIALOGS_CUSTOMIZATION_CUSTOMIZATION_FIXTURE_H

// The program started past its title page, with the view settings the customization
// dialogs change back at their defaults before and after each test, and a helper that
// runs one of the dialogs with a driver.

#include <cstdint>

#include "platform/dialog.h"
#include "shell/commands.h"
#include "tests/dialogs/two_d_dialogs/dialog_fixture.h"

class CustomizationTest : public EntryDialogTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the dialog through its entry point (or `command` of the main window when given)
    // with `driver`; returns the dialog's result.
    std::intptr_t run(int template_number, DialogDriver driver, std::intptr_t (*open)());
    void command(int template_number, DialogDriver driver, int command);

    // A derivative of the function drawn, as the Math dialog adds it.
    void add_derivative();
};

// Resets the settings the three dialogs change.
void reset_customization_settings();

#endif
