/*
 * Sets Qt's default locale to Japanese and installs two translators, recording which ones were
 * installed so that only those are removed again.
 */
#include "app/qt/CQtJapaneseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

CQtJapaneseTexts::CQtJapaneseTexts()
{
    // Numbers as in the program's own texts: without group separators.
    QLocale japanese(QLocale::Japanese, QLocale::Japan);
    japanese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(japanese);
    // The translator is installed only when the catalogue loaded, and m_bQts is true only when
    // both steps succeeded.
    m_bQts = m_qts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(&m_qts);
    // Installed after Qt's catalogue, so Qt consults it first, since it searches the newest
    // translator first.
    m_bOwn = m_own.load(QStringLiteral(":/translations/gridwick_qt_ja.qm"))
        && QCoreApplication::installTranslator(&m_own);
}

CQtJapaneseTexts::~CQtJapaneseTexts()
{
    // Removed in the reverse order of installation.
    if (m_bOwn)
        QCoreApplication::removeTranslator(&m_own);
    if (m_bQts)
        QCoreApplication::removeTranslator(&m_qts);
}
