// Start-up of the program. The main window comes with the shell; until then the program
// only sets up the application object as the real start-up will.

#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Qt applies the desktop's locale; the program reads and prints numbers in C formats.
    std::setlocale(LC_NUMERIC, "C");
    return 0;
}
