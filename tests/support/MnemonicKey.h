#pragma once

#include <QKeySequence>
#include <QString>

// The Alt key of a caption ("&Lire": Qt::Key_L), 0 without one.
inline int MnemonicKey(const QString &caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? 0 : mnemonic[0].key();
}
