#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

// The Alt key of a caption ("&Lire": Qt::Key_L), 0 without one.
inline int MnemonicKey(const QString &caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? 0 : mnemonic[0].key();
}

// The captions of the commands below `root` that can have an Alt key: its buttons and the labels
// that have a buddy.
inline QStringList MnemonicCaptions(const QWidget *root)
{
    QStringList captions;
    for (const QAbstractButton *button : root->findChildren<QAbstractButton *>())
        captions << button->text();
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->buddy())
            captions << label->text();
    return captions;
}

// "A and B" for each caption whose Alt key an earlier one has; empty when each key serves one.
inline QStringList SharedMnemonics(const QStringList &captions)
{
    QMap<int, QString> keys;
    QStringList shared;
    for (const QString &caption : captions) {
        const int key = MnemonicKey(caption);
        if (key == 0)
            continue;
        if (keys.contains(key))
            shared << caption + QStringLiteral(" and ") + keys[key];
        keys[key] = caption;
    }
    return shared;
}
