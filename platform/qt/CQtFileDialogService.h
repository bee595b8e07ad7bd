#pragma once

#include "platform/framework/Services.h"

#include <QPointer>
#include <QWidget>

// Open and save dialogs as QFileDialog. A name saved without an extension gets the filter's
// extension (".gwk" for "*.gwk"), and saving over an existing file asks first.
class CQtFileDialogService : public CFileDialogService {
public:
    CQtFileDialogService() = default;
    ~CQtFileDialogService() override = default;

    std::optional<std::string> GetOpenFileName(
        const std::string& folder, const std::string& filterName, const std::string& pattern) override;
    std::optional<std::string> GetSaveFileName(
        const std::string& suggestedPath, const std::string& filterName, const std::string& pattern) override;
    // Several types: the open dialog lists them in order, then all files; the save dialog lists
    // them in order, and a name without an extension gets the chosen type's.
    std::optional<std::string> GetOpenFileNameOfTypes(
        const std::string& folder, const std::vector<CFileFilter>& filters) override;
    std::optional<std::string> GetSaveFileNameOfTypes(const std::string& suggestedPath,
        const std::vector<CFileFilter>& filters, std::size_t* chosen) override;

    void SetMainWindow(QWidget* window) { m_mainWindow = window; }

private:
    QWidget* Owner() const;

    QPointer<QWidget> m_mainWindow;
};
