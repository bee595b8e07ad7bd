#pragma once

#include <QTranslator>

// Qt's own dialogs and buttons in Japanese, like the rest of the program, whatever the user's
// locale: Qt's Japanese catalogue, and after it the program's own texts for what that catalogue
// lacks, which are therefore looked up first. Both are installed while this object lives; it
// needs a QApplication, and whatever Qt names from then on is named in Japanese. Qt's default
// locale becomes Japanese, so that what Qt formats by it (the file types' names in the file
// dialogs) is Japanese too; whoever set it before sets it back.
class CQtJapaneseTexts {
public:
    CQtJapaneseTexts();
    ~CQtJapaneseTexts();
    CQtJapaneseTexts(const CQtJapaneseTexts&) = delete;
    CQtJapaneseTexts& operator=(const CQtJapaneseTexts&) = delete;

    // Whether Qt's catalogue was found and is installed.
    bool IsQtsInstalled() const { return m_bQts; }
    // Whether the program's own texts are installed; they are built into the program.
    bool IsOwnInstalled() const { return m_bOwn; }

private:
    QTranslator m_qts;
    QTranslator m_own;
    bool m_bQts = false;
    bool m_bOwn = false;
};
