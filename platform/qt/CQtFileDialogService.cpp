#include "CQtFileDialogService.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// "Gridwick ﾌｧｲﾙ (*.gwk)" already names its pattern; a bare name gets it appended.
QString FilterText(const std::string& filterName, const std::string& pattern)
{
    const QString name = ToQt(filterName);
    if (name.contains(u'('))
        return name;
    return QStringLiteral("%1 (%2)").arg(name, ToQt(pattern));
}

// "*.gwk" gives "gwk"; a pattern without a plain extension gives none.
QString SuffixOf(const std::string& pattern)
{
    const QString text = ToQt(pattern);
    if (!text.startsWith(QStringLiteral("*.")) || text.indexOf(u'*', 2) >= 0 || text.contains(u';'))
        return {};
    return text.mid(2);
}

} // namespace

QWidget* CQtFileDialogService::Owner() const
{
    QWidget* owner = QApplication::activeModalWidget();
    return owner != nullptr ? owner : m_mainWindow.data();
}

std::optional<std::string> CQtFileDialogService::GetOpenFileName(
    const std::string& folder, const std::string& filterName, const std::string& pattern)
{
    return GetOpenFileNameOfTypes(folder, {{filterName, pattern}});
}

std::optional<std::string> CQtFileDialogService::GetOpenFileNameOfTypes(
    const std::string& folder, const std::vector<CFileFilter>& filters)
{
    QFileDialog dialog(Owner(), QStringLiteral("開く"), ToQt(folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList names;
    for (const CFileFilter& filter : filters)
        names << FilterText(filter.m_strName, filter.m_strPattern);
    names << QFileDialog::tr("All Files (*)");
    dialog.setNameFilters(names);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> CQtFileDialogService::GetSaveFileName(
    const std::string& suggestedPath, const std::string& filterName, const std::string& pattern)
{
    std::size_t chosen = 0;
    return GetSaveFileNameOfTypes(suggestedPath, {{filterName, pattern}}, &chosen);
}

std::optional<std::string> CQtFileDialogService::GetSaveFileNameOfTypes(
    const std::string& suggestedPath, const std::vector<CFileFilter>& filters, std::size_t* chosen)
{
    QFileDialog dialog(Owner(), QStringLiteral("名前を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList names;
    for (const CFileFilter& filter : filters)
        names << FilterText(filter.m_strName, filter.m_strPattern);
    dialog.setNameFilters(names);
    dialog.setDefaultSuffix(SuffixOf(filters.front().m_strPattern));
    // The suffix follows the type the user picks, and so does the name's own suffix when it is
    // another type's: "無題.gwk" becomes "無題.rle" when RLE is picked.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &names, &filters](const QString& name) {
            const qsizetype index = names.indexOf(name);
            if (index < 0)
                return;
            const QString suffix = SuffixOf(filters[static_cast<std::size_t>(index)].m_strPattern);
            dialog.setDefaultSuffix(suffix);
            const QStringList files = dialog.selectedFiles();
            if (files.size() != 1 || suffix.isEmpty())
                return;
            const QFileInfo file(files.constFirst());
            for (const CFileFilter& filter : filters) {
                const QString other = SuffixOf(filter.m_strPattern);
                if (!other.isEmpty() && file.suffix() == other) {
                    dialog.selectFile(file.completeBaseName() + u'.' + suffix);
                    return;
                }
            }
        });
    if (!suggestedPath.empty())
        dialog.selectFile(ToQt(suggestedPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype index = names.indexOf(dialog.selectedNameFilter());
    *chosen = index >= 0 ? static_cast<std::size_t>(index) : 0;
    return dialog.selectedFiles().constFirst().toStdString();
}
