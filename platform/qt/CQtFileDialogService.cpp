#include "platform/qt/CQtFileDialogService.h"
#include "platform/framework/AfxRes.h"
#include "platform/framework/StringTable.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <filesystem>
#include <system_error>

namespace {

// Qt's file system model gives sizes and dates in the system's locale, which need not be the
// language the program speaks ("621 bytes", "14 Dec 2026" in a Japanese dialog): through this
// model a file's size and every date are given in Qt's default locale, the program's language.
// The types' names follow that locale already.
class CLanguageFormattedModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The file system model's columns.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        if (index.column() == kDateColumn) {
            const QDateTime modified = files->lastModified(source);
            return modified.isValid() ? QLocale().toString(modified, QLocale::ShortFormat) : QString();
        }
        return QIdentityProxyModel::data(index, role);
    }
};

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

// "Gridwick board (*.gwk)" already names its pattern; a bare name gets it appended.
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

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found
        && !error;
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// Qt's file dialog, answering with the file system's bytes of the file chosen. Qt holds names as
// text: a name that is not valid UTF-8 shows with U+FFFD, and Qt's own checks would not find
// that file. In a save dialog Qt also reads a name with double quotes in it as a list of names
// ("a" "b") and would save under one of those. So here: the proposed file, accepted as proposed,
// is that very file; a name with quotes is one name, relative to the folder shown; every other
// answer is Qt's, taken back to the file it shows (PathFromQt).
class CBytesFileDialog : public QFileDialog {
public:
    CBytesFileDialog(QWidget* owner, const QString& title, AcceptMode mode)
        : QFileDialog(owner, title)
    {
        setAcceptMode(mode);
        setFileMode(mode == AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        setProxyModel(new CLanguageFormattedModel(this));
        m_pNameEdit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        m_pSaveButton
            = buttons != nullptr && mode == AcceptSave ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (m_pSaveButton != nullptr)
            m_strSaveLabel = m_pSaveButton->text();
        // Connected after Qt's own handlers, so these run last.
        if (m_pNameEdit != nullptr && mode == AcceptSave)
            connect(m_pNameEdit, &QLineEdit::textChanged, this, [this] { TakeQuotedNameWhole(); });
        if (auto* list = ListView(); list != nullptr && mode == AcceptSave)
            connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { TakeQuotedNameWhole(); });
    }

    // Shows path's folder and name as the proposal. After the filters: Qt changes the extension
    // of the name shown when a filter is chosen.
    void Propose(const std::string& path)
    {
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
        setDirectory(PathToQt(folder));
        m_proposedFolder = directory();
        m_strProposedName = PathToQt(path.substr(slash == std::string::npos ? 0 : slash + 1));
        m_strProposedPath = path;
        if (m_pNameEdit != nullptr)
            m_pNameEdit->setText(m_strProposedName);
    }

    // The name in the name field, and a new one for it.
    QString NameShown() const { return m_pNameEdit != nullptr ? m_pNameEdit->text() : QString(); }
    void ShowName(const QString& name)
    {
        if (m_pNameEdit != nullptr)
            m_pNameEdit->setText(name);
    }

    // The file accepted, as the file system's bytes; empty before the dialog was accepted.
    std::string ChosenPath() const { return m_strChosen; }

    void accept() override
    {
        const QString text = m_pNameEdit != nullptr ? m_pNameEdit->text() : QString();
        if (!m_strProposedPath.empty() && text == m_strProposedName && directory() == m_proposedFolder) {
            // The proposal as it stands: the file it came from, byte for byte.
            Choose(m_strProposedPath);
            return;
        }
        if (acceptMode() == AcceptSave && text.contains(u'"')) {
            const QString shown = WithDefaultSuffix(directory().absoluteFilePath(text));
            if (QFileInfo(shown).isDir()) {
                setDirectory(shown);
                m_pNameEdit->clear();
                return;
            }
            Choose(PathFromQt(shown));
            return;
        }
        // Qt's reading of the name (its folder, a leading "~"), taken back to the file it shows;
        // folders and "..", Qt's own way.
        const QStringList files = selectedFiles();
        std::string path;
        if (files.size() == 1)
            path = PathFromQt(
                acceptMode() == AcceptSave ? WithDefaultSuffix(files.constFirst()) : files.constFirst());
        if (path.empty() || text == QStringLiteral("..") || IsFolder(path)
            || (acceptMode() == AcceptOpen && !Exists(path))) {
            QFileDialog::accept();
            if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
                m_strChosen = PathFromQt(selectedFiles().constFirst());
            return;
        }
        Choose(path);
    }

private:
    // A name without any '.' gets the default extension, as Qt gives it; a folder stays as it is.
    QString WithDefaultSuffix(const QString& path) const
    {
        const QFileInfo info(path);
        if (defaultSuffix().isEmpty() || info.fileName().contains(u'.') || info.isDir())
            return path;
        return path + u'.' + defaultSuffix();
    }

    QListView* ListView() const
    {
        auto* list = findChild<QListView*>(QStringLiteral("listView"));
        return list != nullptr && list->selectionModel() != nullptr ? list : nullptr;
    }

    // Accepts path (the file system's bytes); a save asks first before a file there is replaced.
    void Choose(const std::string& path)
    {
        if (acceptMode() == AcceptSave && Exists(path)) {
            const QString name = PathToQt(std::filesystem::path(path).filename().native());
            const QMessageBox::StandardButton answer = QMessageBox::warning(this, windowTitle(),
                QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(name),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
        m_strChosen = path;
        QDialog::accept();
    }

    // Qt marks the files that a quoted name's parts happen to name, and may refuse to save or
    // offer to open a folder instead; a name with quotes is one name: nothing is marked, and
    // the button saves.
    void TakeQuotedNameWhole()
    {
        if (m_pNameEdit == nullptr || !m_pNameEdit->text().contains(u'"'))
            return;
        if (QListView* list = ListView(); list != nullptr && list->selectionModel()->hasSelection()) {
            const QSignalBlocker blocker(list->selectionModel());
            list->selectionModel()->clearSelection();
            list->viewport()->update();
        }
        if (m_pSaveButton != nullptr) {
            m_pSaveButton->setText(m_strSaveLabel);
            m_pSaveButton->setEnabled(true);
        }
    }

    QLineEdit* m_pNameEdit = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    QString m_strSaveLabel;
    std::string m_strProposedPath;
    QString m_strProposedName;
    QDir m_proposedFolder;
    std::string m_strChosen;
};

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
    CBytesFileDialog dialog(Owner(), ToQt(LoadString(AFX_IDS_OPENFILE)), QFileDialog::AcceptOpen);
    dialog.setDirectory(PathToQt(folder));
    QStringList names;
    for (const CFileFilter& filter : filters)
        names << FilterText(filter.m_strName, filter.m_strPattern);
    names << QFileDialog::tr("All Files (*)");
    dialog.setNameFilters(names);
    FitColumnsToTheirTexts(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().empty())
        return std::nullopt;
    return dialog.ChosenPath();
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
    CBytesFileDialog dialog(Owner(), ToQt(LoadString(AFX_IDS_SAVEFILE)), QFileDialog::AcceptSave);
    QStringList names;
    for (const CFileFilter& filter : filters)
        names << FilterText(filter.m_strName, filter.m_strPattern);
    dialog.setNameFilters(names);
    dialog.setDefaultSuffix(SuffixOf(filters.front().m_strPattern));
    FitColumnsToTheirTexts(dialog);
    // The suffix follows the type the user picks, and so does the name's own suffix when it is
    // another type's: "board.gwk" becomes "board.rle" when RLE is picked.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &names, &filters](const QString& name) {
            const qsizetype index = names.indexOf(name);
            if (index < 0)
                return;
            const QString suffix = SuffixOf(filters[static_cast<std::size_t>(index)].m_strPattern);
            dialog.setDefaultSuffix(suffix);
            const QString shown = dialog.NameShown();
            if (suffix.isEmpty() || shown.isEmpty())
                return;
            for (const CFileFilter& filter : filters) {
                const QString other = SuffixOf(filter.m_strPattern);
                if (!other.isEmpty() && shown.endsWith(u'.' + other)) {
                    dialog.ShowName(shown.chopped(other.size()) + suffix);
                    return;
                }
            }
        });
    if (!suggestedPath.empty())
        dialog.Propose(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenPath().empty())
        return std::nullopt;
    const qsizetype index = names.indexOf(dialog.selectedNameFilter());
    *chosen = index >= 0 ? static_cast<std::size_t>(index) : 0;
    return dialog.ChosenPath();
}
