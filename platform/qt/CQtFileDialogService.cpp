#include "CQtFileDialogService.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

namespace {

// Qt's own file dialog sizes the columns of its detail view for English samples ("mp3Folder",
// "128.88 GB"), which cuts Japanese types and dates and may cut headers. Every column but the
// name is kept as wide as its header and its entries, and the name takes the width that is left;
// the places beside the view get the width of their longest name. A desktop's native dialog has
// none of these widgets and is left as it is.
void FitColumnsToTheirTexts(QFileDialog& dialog)
{
    if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
        places->setMinimumWidth(places->sizeHintForColumn(0) + 2 * places->frameWidth());
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr)
        return;
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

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
    QFileDialog dialog(Owner(), QStringLiteral("開く"), ToQt(folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({FilterText(filterName, pattern), QFileDialog::tr("All Files (*)")});
    FitColumnsToTheirTexts(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> CQtFileDialogService::GetSaveFileName(
    const std::string& suggestedPath, const std::string& filterName, const std::string& pattern)
{
    QFileDialog dialog(Owner(), QStringLiteral("名前を付けて保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(FilterText(filterName, pattern));
    dialog.setDefaultSuffix(SuffixOf(pattern));
    FitColumnsToTheirTexts(dialog);
    if (!suggestedPath.empty())
        dialog.selectFile(ToQt(suggestedPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}
