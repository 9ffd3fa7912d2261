#ifndef DIALOGS_COPY_SELECTION_H
#define DIALOGS_COPY_SELECTION_H

// Copy (40052, and 40118 in the 3D mode): the pixels strictly inside the selection, as the
// screen shows them, onto the clipboard as a picture, with the main window's progress bar.
// Nothing happens without a selection or without a clipboard.

void copy_selection();

#endif
