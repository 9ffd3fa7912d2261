#include "platform/window_host_qt.h"

// Access keys: every caption of a menu level, and every button and labelled box of a
// dialog, shows one letter as its access key (Alt+F opens File, then a letter chooses an
// item; Alt+C presses Calculate), as the desktop's menus and dialogs do. The tables and
// templates keep the plain captions; the keys are chosen in order: the first letter of
// one of the caption's words that no earlier caption took, else any other letter of it,
// else a digit. The program reads and sets the plain captions; a caption set later keeps
// its key when it still has that letter.

// The caption without its access-key mark ("&&" stands for a "&" of the text).
QString plain_caption(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        out += text[i];
    }
    return out;
}

// The access key of a shown caption, a null QChar when it has none.
QChar access_key(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toLower();
        ++i;
    }
    return {};
}

// The caption with its access key marked: `wanted` when the caption has that letter,
// else the first free one; the key chosen goes into `taken`.
QString with_access_key(const QString& caption, QSet<QChar>& taken, QChar wanted) {
    const qsizetype label_end = caption.contains('\t') ? caption.indexOf('\t') : caption.size();
    auto free_at = [&](qsizetype i) { return caption[i].isLetterOrNumber() && !taken.contains(caption[i].toLower()); };
    auto word_start = [&](qsizetype i) { return i == 0 || caption[i - 1] == ' '; };
    qsizetype chosen = -1;
    auto choose = [&](auto fits) {
        for (qsizetype i = 0; i < label_end && chosen < 0; ++i) {
            if (free_at(i) && fits(i)) chosen = i;
        }
    };
    if (!wanted.isNull()) choose([&](qsizetype i) { return caption[i].toLower() == wanted; });
    // Letters before digits: a number in a caption may change ("100000 Points").
    choose([&](qsizetype i) { return word_start(i) && caption[i].isLetter(); });
    choose([&](qsizetype i) { return caption[i].isLetter(); });
    choose([&](qsizetype) { return true; });
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (i == chosen) shown += '&';
        if (caption[i] == '&') shown += '&';
        shown += caption[i];
    }
    if (chosen >= 0) taken.insert(caption[chosen].toLower());
    return shown;
}
